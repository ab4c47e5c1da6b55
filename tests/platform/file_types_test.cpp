// File-type registration: the written files, Exec quoting, removal, and running the cache tools.
#include "platform/file_types.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace quadrill;
namespace fs = std::filesystem;

namespace {

const std::vector<FileTypeEntry> kTypes = {
    {0, ".jcd", "QDRW.Document", "Японский кроссворд", "application/x-ole-storage"},
    {1, ".jc", "QDRJC.Document", "Японский кроссворд JC", ""},
    {9, ".jcross", "QDRJCROSS.Document", "Японский кроссворд 'JCROSS'", ""},
    {6, ".de", "", "Японский кроссворд DE", ""},
};

std::string Slurp(const fs::path &p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Put(const fs::path &p, const std::string &text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class ScopedEnv {
 public:
  ScopedEnv(const char *name, const char *value) : name_(name) {
    if (const char *old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char *name_;
  std::optional<std::string> old_;
};

class FileTypesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string templ = (fs::temp_directory_path() / "quadrill-ft-XXXXXX").string();
    ASSERT_NE(mkdtemp(templ.data()), nullptr);
    root_ = templ;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path root_;
};

TEST(FileTypes, OnlyEnabledKindsWithATypeIdAreRegistered) {
  const struct {
    std::array<uint8_t, 10> flags;
    std::vector<std::string> want;
  } cases[] = {
      {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {".jcd"}},
      {{0, 1, 0, 0, 0, 0, 1, 0, 0, 1}, {".jc", ".jcross"}},
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
  };
  for (const auto &c : cases) {
    std::vector<std::string> got;
    for (const FileTypeEntry &e : EnabledFileTypes(kTypes, c.flags)) got.push_back(e.extension);
    EXPECT_EQ(got, c.want);
  }
}

TEST(FileTypes, ExecArgumentsAreQuotedThenEscaped) {
  const struct {
    std::string argument, want;
  } cases[] = {
      {"/usr/bin/quadrill", R"("/usr/bin/quadrill")"},
      {"/opt/My Games/quadrill", R"("/opt/My Games/quadrill")"},
      {R"(/opt/"q" 'x')", R"("/opt/\\"q\\" 'x'")"},
      {"/a$HOME`id`", R"("/a\\$HOME\\`id\\`")"},
      {R"(/a\b)", R"("/a\\\\b")"},
      {"/100%/%f", R"("/100%%/%%f")"},
      {"/a\nb\tc", R"("/a\nb\tc")"},
      {"/игры/кроссворд", "\"/игры/кроссворд\""},
      {std::string("/a\0b", 4), ""},
      {"/a\x01", ""},
      {"/bad\xff", ""},
      {"/overlong\xc0\xaf", ""},
  };
  for (const auto &c : cases) EXPECT_EQ(DesktopExecArgument(c.argument), c.want) << c.argument;
}

TEST(FileTypes, TheDataHomeFollowsTheBaseDirectoryRules) {
  const struct {
    const char *xdg, *home, *want;
  } cases[] = {
      {"/data", "/home/u", "/data"},
      {"", "/home/u", "/home/u/.local/share"},
      {"relative/data", "/home/u", "/home/u/.local/share"},
      {nullptr, "/home/u", "/home/u/.local/share"},
      {nullptr, nullptr, ""},
  };
  for (const auto &c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(XdgDataHome(), c.want);
  }
}

TEST_F(FileTypesTest, RegisteringWritesTheMimePackageAndTheDesktopEntry) {
  ScopedEnv xdg("XDG_DATA_HOME", root_.c_str());
  const std::vector<FileTypeEntry> types = EnabledFileTypes(kTypes, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1});
  ASSERT_TRUE(RegisterFileTypes(XdgDataHome(), types, "/opt/Quadrill \"Games\"/quadrill", false));

  EXPECT_EQ(Slurp(root_ / "mime/packages/quadrill.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-quadrill-jcd\">\n"
            "    <comment>Японский кроссворд</comment>\n"
            "    <sub-class-of type=\"application/x-ole-storage\"/>\n"
            "    <glob pattern=\"*.jcd\"/>\n"
            "  </mime-type>\n"
            "  <mime-type type=\"application/x-quadrill-jcross\">\n"
            "    <comment>Японский кроссворд 'JCROSS'</comment>\n"
            "    <glob pattern=\"*.jcross\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  const std::string desktop = Slurp(root_ / "applications/quadrill.desktop");
  EXPECT_EQ(desktop.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(desktop.find("\nExec=\"/opt/Quadrill \\\\\"Games\\\\\"/quadrill\" %F\n"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find("\nMimeType=application/x-quadrill-jcd;application/x-quadrill-jcross;\n"), std::string::npos);
  EXPECT_NE(desktop.find("\nType=Application\n"), std::string::npos);
  // desktop-file-utils (installed with the build's packages) accepts the entry as written.
  if (fs::exists("/usr/bin/desktop-file-validate")) {
    EXPECT_TRUE(RunFromPath("desktop-file-validate", {(root_ / "applications/quadrill.desktop").string()}));
  }
}

TEST_F(FileTypesTest, UnregisteringRemovesOnlyWhatWasWritten) {
  const std::vector<fs::path> others = {root_ / "mime/packages/other.xml", root_ / "applications/other.desktop",
                                        root_ / "applications/quadrill.desktop.bak"};
  for (const fs::path &p : others) Put(p, "keep");
  ASSERT_TRUE(RegisterFileTypes(root_.string(), {kTypes[0]}, "/usr/bin/quadrill", false));
  ASSERT_TRUE(fs::exists(root_ / kMimePackagePath));
  ASSERT_TRUE(fs::exists(root_ / kDesktopEntryPath));

  EXPECT_TRUE(UnregisterFileTypes(root_.string(), false));
  EXPECT_FALSE(fs::exists(root_ / kMimePackagePath));
  EXPECT_FALSE(fs::exists(root_ / kDesktopEntryPath));
  for (const fs::path &p : others) EXPECT_EQ(Slurp(p), "keep") << p;
  size_t count = 0;
  for (const auto &e : fs::recursive_directory_iterator(root_)) count += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(count, others.size());
  EXPECT_TRUE(UnregisterFileTypes(root_.string(), false));
}

TEST_F(FileTypesTest, RegisteringNothingRemovesAnEarlierRegistration) {
  ASSERT_TRUE(RegisterFileTypes(root_.string(), {kTypes[0]}, "/usr/bin/quadrill", false));
  EXPECT_TRUE(RegisterFileTypes(root_.string(), {}, "/usr/bin/quadrill", false));
  EXPECT_FALSE(fs::exists(root_ / kMimePackagePath));
  EXPECT_FALSE(fs::exists(root_ / kDesktopEntryPath));
}

TEST_F(FileTypesTest, FailuresAreReportedAndWriteNothing) {
  Put(root_ / "plain-file", "x");
  const struct {
    std::string home, program;
  } cases[] = {
      {(root_ / "plain-file").string(), "/usr/bin/quadrill"},  // the data home cannot be a folder
      {"relative/home", "/usr/bin/quadrill"},
      {root_.string(), std::string("/usr/bin/qua\0drill", 17)},
  };
  for (const auto &c : cases) EXPECT_FALSE(RegisterFileTypes(c.home, {kTypes[0]}, c.program, false)) << c.home;
  EXPECT_FALSE(fs::exists(root_ / kMimePackagePath));
}

TEST_F(FileTypesTest, CacheToolsRunFromPathWithTheirArgumentsVerbatim) {
  const fs::path bin = root_ / "bin";
  const fs::path log = root_ / "log";
  for (const char *tool : {"update-mime-database", "update-desktop-database"}) {
    Put(bin / tool,
        "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '[%s]' \"$a\"; done >> \"$QUADRILL_TOOL_LOG\"\n"
        "echo >> \"$QUADRILL_TOOL_LOG\"\n");
    fs::permissions(bin / tool, fs::perms::owner_all);
  }
  // A relative entry must not be searched even when it would find the tool.
  ScopedEnv path("PATH", ("bin:" + bin.string()).c_str());
  ScopedEnv logVar("QUADRILL_TOOL_LOG", log.c_str());
  const fs::path home = root_ / "data $(touch pwned)";
  const fs::path previous = fs::current_path();
  fs::current_path(root_);

  EXPECT_FALSE(RunFromPath("no-such-tool", {}));
  EXPECT_FALSE(RunFromPath("../bin/update-mime-database", {}));
  ASSERT_TRUE(RegisterFileTypes(home.string(), {kTypes[0]}, "/usr/bin/quadrill", true));
  EXPECT_EQ(Slurp(log), "[" + (bin / "update-mime-database").string() + "][" + (home / "mime").string() + "]\n[" +
                            (bin / "update-desktop-database").string() + "][" + (home / "applications").string() +
                            "]\n");
  EXPECT_FALSE(fs::exists(root_ / "pwned"));
  fs::current_path(previous);
}

}  // namespace
