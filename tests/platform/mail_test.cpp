// The mail hand-off passes the file to xdg-email verbatim, as an absolute path, without a shell.
#include "platform/mail.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;
using namespace quadrill;

namespace {

class ScopedPath {
 public:
  explicit ScopedPath(const std::string &value) {
    if (const char *old = std::getenv("PATH")) old_ = old;
    setenv("PATH", value.c_str(), 1);
  }
  ~ScopedPath() { old_ ? setenv("PATH", old_->c_str(), 1) : unsetenv("PATH"); }

 private:
  std::optional<std::string> old_;
};

}  // namespace

TEST(Mail, HandsTheAbsolutePathToXdgEmail) {
  std::string templ = (fs::temp_directory_path() / "quadrill-mail-XXXXXX").string();
  ASSERT_NE(mkdtemp(templ.data()), nullptr);
  const fs::path root = templ;
  fs::create_directories(root / "bin");
  const fs::path log = root / "args.txt";
  {
    std::ofstream script(root / "bin" / "xdg-email");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log.string() << "'\n";
  }
  fs::permissions(root / "bin" / "xdg-email", fs::perms::owner_all);
  const fs::path puzzle = root / "a $(touch pwned) puzzle.jcd";
  std::ofstream(puzzle) << "x";

  std::string error;
  {
    ScopedPath path((root / "bin").string());
    const fs::path old = fs::current_path();
    fs::current_path(root);
    EXPECT_TRUE(SendFileByMail(puzzle.filename().string(), error)) << error;
    fs::current_path(old);
  }
  std::ifstream in(log);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first, "--attach");
  EXPECT_EQ(second, puzzle.string());
  EXPECT_FALSE(fs::exists(root / "pwned"));

  EXPECT_FALSE(SendFileByMail((root / "missing.jcd").string(), error));
  EXPECT_NE(error.find("missing.jcd"), std::string::npos);
  {
    ScopedPath path((root / "empty").string());
    EXPECT_FALSE(SendFileByMail(puzzle.string(), error));
  }
  fs::remove_all(root);
}
