// The .jcross text format: the written sections, colour mapping, round trips, hostile input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/strings.h"
#include "format_fixtures.h"
#include "formats/foreign_formats.h"

using namespace quadrill;
using quadrill::testing::Bytes;
using quadrill::testing::Line;
using quadrill::testing::LinesOf;
using quadrill::testing::Picture;
using quadrill::testing::Text;

namespace {

// A file around the given sections, with a header of the given size.
std::string File(const std::string &sections,
                 const std::string &header = "Col=3\nRow=2\nFixCol=3\nFixRow=2\nColor=1\n") {
  return "[main]\nformat=3\n" + header + "\n" + sections + "\n[End]\n";
}

const std::string kUnknown = "Неизвестный формат файла.";
const std::string kCannotOpen = "Невозможно открыть документ.";

}  // namespace

TEST(ForeignJcross, WritesEverySection) {
  // Red, black, yellow in the top row; yellow below the yellow: clue areas 3 wide, 2 high.
  PuzzleModel puzzle = Picture({"406", "..6"}, false);
  puzzle.SetClueAreaSizes(3, 2);
  const std::string expected =
      "[main]\r\nformat=3\r\nCol=3\r\nRow=2\r\nFixCol=3\r\nFixRow=2\r\nColor=1\r\n"
      "\r\n[HText]\r\nHText[1,0]=1\r\nHText[1,1]=1\r\nHText[1,2]=2\r\n"
      "\r\n[VText]\r\nVText[0,0]=1\r\nVText[0,1]=1\r\nVText[0,2]=1\r\nVText[1,2]=1\r\n"
      "\r\n[Palitra]\r\nPColor[2]=0\r\nPColor[3]=255\r\nPColor[4]=65535\r\n"
      "FontColor[2]=1\r\nFontColor[3]=1\r\nFontColor[4]=0\r\n"
      "\r\n[HColor]\r\nHColor[1,0]=3\r\nHColor[1,1]=2\r\nHColor[1,2]=4\r\n"
      "\r\n[VColor]\r\nVColor[0,0]=3\r\nVColor[0,1]=2\r\nVColor[0,2]=4\r\nVColor[1,2]=4\r\n"
      "\r\n[Solution]\r\n\r\n[HLink]\r\n\r\n[VLink]\r\n\r\n[End]\r\n";
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(WriteJcross(puzzle, bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  PuzzleModel read;
  ASSERT_TRUE(ReadJcross(bytes, read, error)) << error;
  EXPECT_EQ(LinesOf(read, true), LinesOf(puzzle, true));
  EXPECT_EQ(LinesOf(read, false), LinesOf(puzzle, false));
  EXPECT_EQ(read.rowClueSlots, 3);
  EXPECT_EQ(read.colClueSlots, 2);
  EXPECT_FALSE(read.HasGrid());
}

TEST(ForeignJcross, RoundTripsColourPuzzles) {
  std::mt19937 random(5);
  for (auto [w, h] : {std::pair{1, 1}, {12, 7}, {80, 80}}) {
    std::vector<std::string> rows(h, std::string(w, '.'));
    for (auto &row : rows)
      for (char &c : row) c = "0123456789abcde.."[random() % 17];
    const PuzzleModel puzzle = Picture(rows, false);
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(WriteJcross(puzzle, bytes, error)) << error;
    PuzzleModel read;
    ASSERT_TRUE(ReadJcross(bytes, read, error)) << error;
    EXPECT_EQ(LinesOf(read, true), LinesOf(puzzle, true));
    EXPECT_EQ(LinesOf(read, false), LinesOf(puzzle, false));
    EXPECT_EQ(read.rowClueSlots, puzzle.rowClueSlots);
    EXPECT_EQ(read.colClueSlots, puzzle.colClueSlots);
  }
}

// An 80-cell row of alternating colours has 80 clues, and the clue area follows.
TEST(ForeignJcross, KeepsEightyCluesPerLine) {
  std::string row;
  for (int i = 0; i < 80; ++i) row += i % 2 ? '1' : '2';
  const PuzzleModel puzzle = Picture({row, row}, false);
  ASSERT_EQ(puzzle.rowClueSlots, 80);
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(WriteJcross(puzzle, bytes, error)) << error;
  PuzzleModel read;
  ASSERT_TRUE(ReadJcross(bytes, read, error)) << error;
  EXPECT_EQ(read.rowLines[1].Count(), 80);
  EXPECT_EQ(LinesOf(read, true), LinesOf(puzzle, true));
}

// Each colour goes to the nearest palette entry not taken by an earlier colour of the
// same palette section; entry 0 always stays a candidate.
TEST(ForeignJcross, MapsColoursToTheNearestFreeEntry) {
  struct Case {
    std::vector<uint32_t> colours;
    std::vector<int> entries;
  };
  const Case cases[] = {
      {{Rgb(255, 0, 0), Rgb(250, 0, 0)}, {4, 3}},          // both nearest to red
      {{Rgb(0, 0, 0), Rgb(0, 0, 0)}, {0, 0}},              // black is never taken away
      {{Rgb(255, 255, 255), Rgb(255, 255, 255)}, {6, 2}},  // white is not an entry: yellow, then silver
      {{Rgb(0, 181, 181), Rgb(0, 0, 255), Rgb(255, 0, 0)}, {9, 12, 4}},
      {{Rgb(10, 10, 10), Rgb(20, 20, 20)}, {0, 0}},
  };
  for (const Case &c : cases) {
    NearestColourMapper mapper(kDefaultPalette);
    std::vector<int> entries;
    for (uint32_t colour : c.colours) entries.push_back(mapper.Map(colour));
    EXPECT_EQ(entries, c.entries);
  }

  // The same through a file: numbers 2 and 3 are both red. A new [Palitra] frees the
  // entries, so 3 is mapped to red as well; as the clues use both numbers, 3 then moves
  // to the nearest entry no used number has, and the clues keep two colours.
  const std::string twoReds = "[Palitra]\nPColor[2]=255\nPColor[3]=250\nFontColor[2]=1\n";
  const std::string clues = "[VText]\nVText[0,2]=1\nVText[1,2]=1\n[VColor]\nVColor[0,2]=2\nVColor[1,2]=3\n";
  for (auto [sections, second] : {std::pair{twoReds + clues, 3}, {twoReds + "[Palitra]\nPColor[3]=250\n" + clues, 3}}) {
    PuzzleModel read;
    std::string error;
    ASSERT_TRUE(ReadJcross(Text(File(sections)), read, error)) << error;
    EXPECT_EQ(LinesOf(read, true), (std::vector<Line>{{{1, 4}}, {{1, second}}}));
    EXPECT_EQ(read.palette, kDefaultPalette);
  }
}

// Black and a dark grey are both nearest to black, which never stops being a candidate:
// the clues that use both keep two colours, the grey going to the entry nearest to it
// that no used number has; the other numbers keep their nearest entries.
TEST(ForeignJcross, ColoursTheCluesUseNeverMerge) {
  const std::string file = File(
      "[VText]\nVText[0,1]=1\nVText[0,2]=1\nVText[1,2]=1\n[VColor]\nVColor[0,1]=2\nVColor[0,2]=3\nVColor[1,2]=5\n"
      "[Palitra]\nPColor[2]=0\nPColor[3]=" +
      std::to_string(Rgb(32, 32, 32)) + "\nPColor[4]=255\nPColor[5]=250\n");
  PuzzleModel read;
  std::string error;
  ASSERT_TRUE(ReadJcross(Text(file), read, error)) << error;
  // 2 is black, 4 (unused) takes red, so 5 goes to cherry as the plain mapping has it;
  // 3 moves to navy, the free entry nearest to dark grey.
  EXPECT_EQ(LinesOf(read, true), (std::vector<Line>{{{1, 0}, {1, 11}}, {{1, 3}}}));
  EXPECT_TRUE(read.rowLines[0].Fits(3));

  // Sixteen colours cannot be kept apart in fifteen entries.
  std::string many = "[VText]\n", colours = "[VColor]\n", palette = "[Palitra]\n";
  for (int k = 0; k < 16; ++k) {
    many += "VText[" + std::to_string(k) + ",0]=1\n";
    colours += "VColor[" + std::to_string(k) + ",0]=" + std::to_string(k + 2) + "\n";
    palette += "PColor[" + std::to_string(k + 2) + "]=" + std::to_string(Rgb(k * 16, 0, 0)) + "\n";
  }
  PuzzleModel before = read;
  EXPECT_FALSE(
      ReadJcross(Text(File(many + colours + palette, "Col=1\nRow=16\nFixCol=1\nFixRow=1\nColor=1\n")), read, error));
  EXPECT_NE(error.find(Str(StrId::FmtMoreThan15ClueColours)), std::string::npos) << error;
  EXPECT_EQ(LinesOf(read, true), LinesOf(before, true));
}

// Files without colours, and the liberties other writers take.
TEST(ForeignJcross, ReadsWhatOtherFilesHold) {
  struct Case {
    const char *what;
    std::string file;
    std::vector<Line> rows;
  };
  const std::string colourless = "Col=3\nRow=2\nFixCol=3\nFixRow=2\nColor=0\n";
  const Case cases[] = {
      {"no colour sections", File("[VText]\nVText[0,1]=2\n", colourless), {{{2, 0}}, {}}},
      {"colour sections of a colourless file are ignored",
       File("[VText]\nVText[0,1]=2\n[VColor]\nVColor[0,1]=3\nVColor[9,9]=99\n[Palitra]\nPColor[3]=255\n", colourless),
       {{{2, 0}}, {}}},
      {"a colour number without PColor is black",
       File("[VText]\nVText[1,0]=1\n[VColor]\nVColor[1,0]=7\n"),
       {{}, {{1, 0}}}},
      {"entries after an unknown section are skipped",
       File("[Other]\nVText[9,9]=1\n[VText]\nVText[0,0]=1\n"),
       {{{1, 0}}, {}}},
      {"no [End]",
       "[main]\r\nCol=3\r\nRow=2\r\nFixCol=3\r\nFixRow=2\r\nColor=0\r\n[VText]\r\nVText[1,2]=3",
       {{}, {{3, 0}}}},
      {"comments and odd keys in the header",
       "[main]\nCol=3 ; width\nRow=2\nFixCol=3\nFixRow=2\ncol=70\nColor=0\nRow\n[VText]\nVText[0,0]=1\n[End]\n",
       {{{1, 0}}, {}}},
      {"zero values are no clues", File("[VText]\nVText[0,0]=0\nVText[0,1]=3\n", colourless), {{{3, 0}}, {}}},
      {"later sections overwrite", File("[VText]\nVText[0,0]=1\n[VText]\nVText[0,0]=2\n", colourless), {{{2, 0}}, {}}},
  };
  for (const Case &c : cases) {
    PuzzleModel read;
    std::string error;
    ASSERT_TRUE(ReadJcross(Text(c.file), read, error)) << c.what << ": " << error;
    EXPECT_EQ(LinesOf(read, true), c.rows) << c.what;
    EXPECT_EQ(read.width, 3) << c.what;
  }
}

TEST(ForeignJcross, RefusesBadFiles) {
  struct Case {
    std::string file;
    const std::string &error;
  };
  const Case cases[] = {
      {"", kUnknown},
      {"[Main]\nCol=3\n", kUnknown},
      {" [main]\n", kUnknown},
      {"[main]\nRow=2\nFixCol=3\nFixRow=2\nColor=1\n[End]\n", kCannotOpen},  // no Col
      {"[main]\nCol=3\nRow=2\nFixCol=3\nFixRow=2\n[End]\n", kCannotOpen},    // no Color
      {File("", "Col=81\nRow=2\nFixCol=3\nFixRow=2\nColor=1\n"), kCannotOpen},
      {File("", "Col=0\nRow=2\nFixCol=3\nFixRow=2\nColor=1\n"), kCannotOpen},
      {File("", "Col=3\nRow=-2\nFixCol=3\nFixRow=2\nColor=1\n"), kCannotOpen},
      {File("", "Col=3\nRow=2\nFixCol=81\nFixRow=2\nColor=1\n"), kCannotOpen},
      {File("", "Col=3\nRow=2\nFixCol=3\nFixRow=-1\nColor=1\n"), kCannotOpen},
      {File("", "Col=3\nRow=2\nFixCol=3\nFixRow=99999999999999999999\nColor=1\n"), kCannotOpen},
      {File("[HText]\nHText[1;0]=1\n"), kCannotOpen},
      {File("[HText]\nHText1,0]=1\n"), kCannotOpen},
      {File("[HText]\nHText[1,0=1\n"), kCannotOpen},
      {File("[HText]\nHText[1,0]1=\n"), kCannotOpen},
      {File("[HText]\nHText[2,0]=1\n"), kCannotOpen},  // row 2 of a 2-row area
      {File("[HText]\nHText[0,3]=1\n"), kCannotOpen},  // column 3 of 3
      {File("[HText]\nHText[-1,0]=1\n"), kCannotOpen},
      {File("[VText]\nVText[0,-1]=1\n"), kCannotOpen},
      {File("[VText]\nVText[a,0]=1\n"), kCannotOpen},
      {File("[VText]\nVText[0,0]=x\n"), kCannotOpen},
      {File("[VText]\nVText[0,0]=81\n"), kCannotOpen},
      {File("[VText]\nVText[0,0]=-1\n"), kCannotOpen},
      {File("[VText]\nVText[0,0]=257\n"), kCannotOpen},  // would be 1 in a byte
      {File("[VColor]\nVColor[0,0]=80\n"), kCannotOpen},
      {File("[Palitra]\nPColor=5\n"), kCannotOpen},
      {File("[Palitra]\nPColor[80]=5\n"), kCannotOpen},
      {File("[Palitra]\nPColor[-1]=5\n"), kCannotOpen},
      {File("[Palitra]\nPColor[2=5]\n"), kCannotOpen},
      {File("[Palitra]\nPColor[x]=5\n"), kCannotOpen},
  };
  for (const Case &c : cases) {
    PuzzleModel read;
    std::string error;
    EXPECT_FALSE(ReadJcross(Text(c.file), read, error)) << c.file;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.file << " -> " << error;
    EXPECT_EQ(read.width, kDefaultSide);
  }
}

// The public colour samples: they read into the right size and colours, and this writer
// gives back the very bytes (the samples use the default palette).
TEST(ForeignJcross, ReadsAndRewritesThePublicSamples) {
  const auto samples = quadrill::testing::SampleFiles({".jcross"});
  if (!samples) GTEST_SKIP() << "the public sample puzzles are not there (QUADRILL_SHARED)";
  int count = 0;
  for (const auto &sample : *samples) {
    SCOPED_TRACE(sample.filename().string());
    std::ifstream in(sample, std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PuzzleModel read;
    std::string error;
    ASSERT_TRUE(ReadJcross(file, read, error)) << error;
    EXPECT_GT(read.ColourCount(), 2);
    std::vector<ColourSumError> sums;
    read.CheckColourSums(sums);
    EXPECT_TRUE(sums.empty());
    Bytes written;
    ASSERT_TRUE(WriteJcross(read, written, error)) << error;
    EXPECT_EQ(std::string(written.begin(), written.end()), std::string(file.begin(), file.end()));
    ++count;
  }
  EXPECT_GT(count, 0);
}
