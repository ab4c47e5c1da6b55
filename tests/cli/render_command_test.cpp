// quadrill-cli render: every picture extension, the solution, and the refusals with their exit
// codes, the output left untouched.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "formats/puzzle_file.h"
#include "view/export_fixture.h"

using namespace quadrill;

namespace {

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quadrill-render-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    PuzzleFileData d;
    d.model = test::ColourPicture(12, 9);
    FileKind kind;
    ASSERT_TRUE(KindFromExtension("p.jcd", kind));
    std::string error;
    ASSERT_TRUE(SavePuzzleFile(Path("p.jcd"), d, kind, error)) << error;
    d.model.grid.clear();
    ASSERT_TRUE(SavePuzzleFile(Path("clues.jcd"), d, kind, error)) << error;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string &name) const { return (dir_ / name).string(); }
  int Run(const std::string &args) const {
    const int status = std::system((std::string(QUADRILL_CLI) + " " + args + " 2>" + Path("err.txt")).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string &name) const {
    std::ifstream f(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  std::filesystem::path dir_;
};

TEST_F(Render, EachExtensionWritesItsFormat) {
  const std::pair<const char *, std::string> cases[] = {
      {"a.png", "\x89PNG"},          {"a.svg", "<?xml"}, {"a.pdf", "%PDF"},
      {"a.bmp", "BM"},               {"a.emf", std::string("\x01\0\0\0", 4)},
      {"a.wmf", "\xD7\xCD\xC6\x9A"}, {"a.EMF", "\xD7\xCD\xC6\x9A"}};  // upper case: placeable
  for (const auto &[name, magic] : cases) {
#ifndef QUADRILL_CLI_HAS_QT
    // Without Qt the tool draws only our own formats and refuses the others as bad arguments.
    if (magic == "\x89PNG" || magic == "%PDF") {
      EXPECT_EQ(Run("render " + Path("p.jcd") + " " + Path(name)), 2) << name;
      continue;
    }
#endif
    for (const char *extra : {"", " --solution", " --zoom 250"}) {
      EXPECT_EQ(Run("render " + Path("p.jcd") + " " + Path(name) + extra), 0) << name << extra << Read("err.txt");
      EXPECT_EQ(Read(name).substr(0, magic.size()), magic) << name << extra;
    }
  }
  // A larger zoom is a larger picture.
  ASSERT_EQ(Run("render " + Path("p.jcd") + " " + Path("z.bmp") + " --zoom 200"), 0);
  ASSERT_EQ(Run("render " + Path("p.jcd") + " " + Path("o.bmp")), 0);
  EXPECT_GT(Read("z.bmp").size(), 3 * Read("o.bmp").size());
}

// The tool alone, without quadrill-cli-qt beside it, still draws every format of our own writers
// (SVG among them) and refuses those that need Qt as bad arguments.
TEST_F(Render, ThePlainToolWritesSvgWithoutItsQtSide) {
  std::filesystem::create_directories(dir_ / "alone");
  const std::string alone = (dir_ / "alone" / "quadrill-cli").string();
  std::filesystem::copy_file(QUADRILL_CLI, alone);
  const auto run = [&](const std::string &out) {
    const int status = std::system((alone + " render " + Path("p.jcd") + " " + Path(out) + " 2>" + Path("err.txt")).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run("alone.svg"), 0) << Read("err.txt");
  EXPECT_EQ(Read("alone.svg").substr(0, 5), "<?xml");
  EXPECT_NE(Read("alone.svg").find("</svg>"), std::string::npos);
  for (const char *name : {"alone.png", "alone.pdf"}) {
    EXPECT_EQ(run(name), 2) << name;
    EXPECT_FALSE(std::filesystem::exists(Path(name))) << name;
  }
}

TEST_F(Render, TheSolutionDrawsThePictureAndTheBlankPuzzleDoesNot) {
  ASSERT_EQ(Run("render " + Path("p.jcd") + " " + Path("s.bmp") + " --solution"), 0);
  ASSERT_EQ(Run("render " + Path("p.jcd") + " " + Path("b.bmp")), 0);
  EXPECT_NE(Read("s.bmp"), Read("b.bmp"));
  EXPECT_EQ(Read("s.bmp").size(), Read("b.bmp").size());
  // Clues only: no picture to draw.
  EXPECT_EQ(Run("render " + Path("clues.jcd") + " " + Path("c.bmp") + " --solution"), 1);
  EXPECT_FALSE(std::filesystem::exists(Path("c.bmp")));
  EXPECT_EQ(Run("render " + Path("clues.jcd") + " " + Path("c.bmp")), 0);
}

struct Refusal {
  std::string args;
  int code;
};

TEST_F(Render, RefusalsExitWithTheirCodeAndWriteNothing) {
  std::ofstream(Path("kept.bmp")) << "old";
  ::chmod(Path("kept.bmp").c_str(), 0444);
  const Refusal cases[] = {
      {Path("p.jcd") + " " + Path("a.gif"), 2},
      {Path("p.jcd") + " " + Path("a"), 2},
      {Path("p.jcd"), 2},
      {Path("p.jcd") + " " + Path("a.png") + " --zoom", 2},
      {Path("p.jcd") + " " + Path("a.png") + " --zoom 0", 2},
      {Path("p.jcd") + " " + Path("a.png") + " --zoom x", 2},
      {Path("p.jcd") + " " + Path("a.png") + " --frobnicate", 2},
      {Path("missing.jcd") + " " + Path("a.png"), 2},
      {Path("p.jcd") + " " + Path("kept.bmp"), 1},
      {Path("p.jcd") + " " + Path("no/such/folder/a.bmp"), 1},
  };
  for (const Refusal &c : cases) {
    EXPECT_EQ(Run("render " + c.args), c.code) << c.args;
    const std::string err = Read("err.txt");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(Path("a.png"))) << c.args;
  }
  EXPECT_EQ(Read("kept.bmp"), "old");
}

}  // namespace
