// quadrill-cli import: a picture becomes a puzzle whose solution is the converted picture, in
// black and white and in colour; bad arguments and bad pictures write nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A 24-bit BMP of rows given as text: '#' black, 'r' red, anything else white.
std::string Bmp(const std::vector<std::string> &rows) {
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  const int stride = (w * 3 + 3) / 4 * 4;
  std::string b;
  const auto put16 = [&b](uint32_t v) { b += char(v & 0xFF), b += char(v >> 8 & 0xFF); };
  const auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
  b += "BM";
  put32(static_cast<uint32_t>(54 + stride * h)), put32(0), put32(54);
  put32(40), put32(static_cast<uint32_t>(w)), put32(static_cast<uint32_t>(h)), put16(1), put16(24), put32(0);
  put32(static_cast<uint32_t>(stride * h)), put32(2835), put32(2835), put32(0), put32(0);
  for (int y = h - 1; y >= 0; --y) {
    std::string line;
    for (const char c : rows[static_cast<size_t>(y)]) {
      if (c == '#') line += "\0\0\0"s;
      else if (c == 'r') line += "\0\0\xFF"s;  // blue, green, red
      else line += "\xFF\xFF\xFF"s;
    }
    line.resize(static_cast<size_t>(stride), '\0');
    b += line;
  }
  return b;
}

class Import : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quadrill-import-test-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string &name) const { return (dir_ / name).string(); }
  void Write(const std::string &name, const std::string &bytes) const {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  int Run(const std::string &args, const std::string &out = "out.txt") const {
    const int status =
        std::system((std::string(QUADRILL_CLI) + " " + args + " >" + Path(out) + " 2>" + Path("err.txt")).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const std::string &name) const {
    std::ifstream f(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
  }
  std::filesystem::path dir_;
};

const std::vector<std::string> kPicture = {
    "##....##",  //
    "#.#..#.#",  //
    "..####..",  //
    "..#rr#..",  //
    "#.####.#",  //
    "##....##",
};

TEST_F(Import, BlackAndWhiteSolvesToThePicture) {
  Write("p.bmp", Bmp(kPicture));
  ASSERT_EQ(Run("import " + Path("p.bmp") + " " + Path("p.jcd")), 0) << Read("err.txt");
  EXPECT_EQ(Read("out.txt"), "8x6\n");
  ASSERT_EQ(Run("solve " + Path("p.jcd") + " --all"), 0) << Read("err.txt");
  // Red (luminance 76) is light at the default brightness 192.
  const std::string expected = "##....##\n#.#..#.#\n..####..\n..#..#..\n#.####.#\n##....##\n";
  EXPECT_NE(Read("out.txt").find(expected), std::string::npos) << Read("out.txt");
  // A low brightness makes red black.
  ASSERT_EQ(Run("import " + Path("p.bmp") + " " + Path("dark.jcd") + " --brightness 100"), 0);
  ASSERT_EQ(Run("solve " + Path("dark.jcd") + " --all"), 0);
  EXPECT_NE(Read("out.txt").find("..####..\n..####..\n"), std::string::npos) << Read("out.txt");
}

TEST_F(Import, ColourAndSizes) {
  Write("p.bmp", Bmp(kPicture));
  ASSERT_EQ(Run("import " + Path("p.bmp") + " " + Path("c.jcd") + " --colour"), 0) << Read("err.txt");
  ASSERT_EQ(Run("solve " + Path("c.jcd") + " --all"), 0) << Read("err.txt");
  // Black is colour 0, the default palette's red is 4.
  EXPECT_NE(Read("out.txt").find("..0440..\n"), std::string::npos) << Read("out.txt");
  // 160 x 120 of white with a black square: the default 80 x 60; one side given, the other follows.
  std::vector<std::string> big(120, std::string(160, '.'));
  for (int y = 0; y < 60; ++y) big[static_cast<size_t>(y)].replace(0, 80, std::string(80, '#'));
  Write("big.bmp", Bmp(big));
  const std::pair<std::string, std::string> cases[] = {
      {"", "80x60\n"}, {" --width 40", "40x30\n"}, {" --height 30", "40x30\n"}, {" --width 40 --height 60", "40x60\n"}};
  for (const auto &[options, size] : cases) {
    ASSERT_EQ(Run("import " + Path("big.bmp") + " " + Path("big.jcd") + options), 0) << options << Read("err.txt");
    EXPECT_EQ(Read("out.txt"), size) << options;
  }
}

TEST_F(Import, RefusalsWriteNothing) {
  Write("p.bmp", Bmp(kPicture));
  Write("junk.png", "not a picture at all");
  const std::pair<std::string, int> cases[] = {
      {Path("junk.png") + " " + Path("o.jcd"), 2},
      {Path("missing.png") + " " + Path("o.jcd"), 2},
      {Path("p.bmp") + " " + Path("o.jcd") + " --width 81", 2},
      {Path("p.bmp") + " " + Path("o.jcd") + " --brightness x", 2},
      {Path("p.bmp") + " " + Path("o.jcd") + " --shiny", 2},
      {Path("p.bmp"), 2},
      {Path("p.bmp") + " " + Path("o.txt"), 2},
  };
  for (const auto &[args, code] : cases) {
    EXPECT_EQ(Run("import " + args), code) << args;
    EXPECT_FALSE(std::filesystem::exists(Path("o.jcd"))) << args;
    EXPECT_FALSE(Read("err.txt").empty()) << args;
  }
  EXPECT_NE(Read("err.txt").find("o.txt"), std::string::npos);
}

}  // namespace
