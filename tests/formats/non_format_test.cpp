// The public .non text format: keys, rules, goal, colours, attribution, hostile input.
#include "formats/non_format.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/strings.h"
#include "format_fixtures.h"

using namespace quadrill;
using quadrill::testing::Bytes;
using quadrill::testing::Line;
using quadrill::testing::LinesOf;
using quadrill::testing::Picture;
using quadrill::testing::Text;

namespace {

// A picture of palette indexes ('#' black, '.' white) with its clues.
bool Read(std::string_view text, PuzzleFileData &data, std::string &error) {
  return ReadNon(Text(text), data, error);
}

std::string Write(const PuzzleFileData &data) {
  Bytes bytes;
  std::string error;
  EXPECT_TRUE(WriteNon(data, bytes, error)) << error;
  return std::string(bytes.begin(), bytes.end());
}

const char kSmall[] =
    "catalogue \"demo #1\"\n"
    "title \"Tom &amp; Jerry &#169;\"\n"
    "by \"Someone\"\n"
    "copyright \"\xC2\xA9 2024 Someone\"\n"
    "license CC0-1.0\n"
    "sizes unknown keys are ignored\n"
    "width 4\n"
    "height 3\n"
    "\n"
    "rows\n"
    "2\n"
    "1,1\n"
    "0\n"
    "\n"
    "columns\n"
    "2\n"
    "1\n"
    "\n"
    "1\n"
    "\n"
    "goal \"110010010000\"\n";

}  // namespace

TEST(NonFormat, ReadsKeysRulesAndGoal) {
  PuzzleFileData data;
  std::string error;
  ASSERT_TRUE(Read(kSmall, data, error)) << error;
  const PuzzleModel want = Picture({"##..", "#..#", "...."});
  EXPECT_EQ(LinesOf(data.model, true), LinesOf(want, true));
  EXPECT_EQ(LinesOf(data.model, false), LinesOf(want, false));
  EXPECT_EQ(data.model.grid, want.grid);
  EXPECT_EQ(data.model.rowClueSlots, 2);
  EXPECT_EQ(data.model.colClueSlots, 1);
  EXPECT_TRUE(data.hasSummary);
  EXPECT_EQ(data.summary.title, "Tom & Jerry \xC2\xA9");
  EXPECT_EQ(data.summary.author, "Someone");
  EXPECT_EQ(data.summary.subject, "demo #1");
  EXPECT_EQ(data.summary.comments, "\xC2\xA9 2024 Someone");
  EXPECT_EQ(data.summary.keywords, "CC0-1.0");
}

TEST(NonFormat, ReadsEveryWayOfWritingTheSameThing) {
  const PuzzleModel want = Picture({"##.", "#.#"});
  const char *files[] = {
      "width 3\nheight 2\nrows\n2\n1,1\ncolumns\n2\n1\n1\n",
      "WIDTH 3\r\nHeight 2\r\n\r\nRows\r\n2\r\n1 1\r\nCOLUMNS\r\n2\r\n1\r\n1\r\n",
      "columns 3\nrows 2\nrows\n 2 \n1 , 1\ncolumns\n2\n1\n1",
      "width 3\nheight 2\ngoal \"110101\"\n",  // clues from the goal alone
      "width 3\nheight 2\nrows\n2\n1,1\ngoal 110101\n",
      "width 3\nheight 2\nrows\n0,2\n1,0,1\ncolumns\n2\n1\n1\n",
      "\xEF\xBB\xBFwidth 3\nheight 2\nrows\n2\n1,1\ncolumns\n2\n1\n1\n",  // a byte-order mark
  };
  for (const char *file : files) {
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(Read(file, data, error)) << file << error;
    EXPECT_EQ(LinesOf(data.model, true), LinesOf(want, true)) << file;
    EXPECT_EQ(LinesOf(data.model, false), LinesOf(want, false)) << file;
    EXPECT_FALSE(data.hasSummary) << file;
  }
}

// A goal with only one rule section, whose lines hold several clues: the clues of the
// other side come from the goal and both clue areas grow to hold them.
TEST(NonFormat, ReadsAGoalWithOneSectionOfSeveralClues) {
  const PuzzleModel want = Picture({"#.#", "...", "#.#"});
  for (const char *file : {"width 3\nheight 3\ncolumns\n1,1\n0\n1,1\ngoal \"101000101\"\n",
                           "width 3\nheight 3\nrows\n1,1\n0\n1,1\ngoal \"101000101\"\n"}) {
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(Read(file, data, error)) << file << error;
    EXPECT_EQ(data.model.grid, want.grid) << file;
    EXPECT_EQ(LinesOf(data.model, true), LinesOf(want, true)) << file;
    EXPECT_EQ(LinesOf(data.model, false), LinesOf(want, false)) << file;
    EXPECT_EQ(data.model.rowClueSlots, 2) << file;
    EXPECT_EQ(data.model.colClueSlots, 2) << file;
  }
}

// The clues are the puzzle: a goal that disagrees with them (a colour letter among black
// clues too), or is not of the grid's length, is not taken as the picture.
TEST(NonFormat, IgnoresAGoalThatIsNotThePicture) {
  for (const char *goal : {"goal \"100101\"", "goal \"11010\"", "goal \"1101x1\"", "goal \"11010100\""}) {
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(Read("width 3\nheight 2\nrows\n2\n1,1\ncolumns\n2\n1\n1\n" + std::string(goal), data, error)) << goal;
    EXPECT_FALSE(data.model.HasGrid()) << goal;
    EXPECT_EQ(LinesOf(data.model, true), LinesOf(Picture({"##.", "#.#"}), true)) << goal;
  }
}

TEST(NonFormat, MapsNamedColoursToTheNearestFreeEntries) {
  PuzzleFileData data;
  std::string error;
  // "x" is never used, so it takes no entry from "a"; "r" and "a" are both nearest to red.
  ASSERT_TRUE(
      Read("width 4\nheight 1\ncolor x #ff0000\ncolor a #FF0000\ncolor b 00ff00\ncolor r #fa0000\n"
           "rows\n1a,1b 1 1r\ncolumns\n1a\n1b\n1\n1r\n",
           data, error))
      << error;
  EXPECT_EQ(LinesOf(data.model, true), (std::vector<Line>{{{1, 4}, {1, 8}, {1, 0}, {1, 3}}}));
  EXPECT_EQ(LinesOf(data.model, false), (std::vector<Line>{{{1, 4}}, {{1, 8}}, {{1, 0}}, {{1, 3}}}));
  EXPECT_EQ(data.model.palette, kDefaultPalette);
}

// Distinct colours of a file stay distinct even when one entry is nearest to both: black
// and a dark grey, or plain numbers (black) and a colour named for black.
TEST(NonFormat, DistinctColoursNeverMerge) {
  PuzzleFileData data;
  std::string error;
  ASSERT_TRUE(Read("width 2\nheight 1\ncolor a #000000\ncolor b #202020\nrows\n1a,1b\ncolumns\n1a\n1b\n", data, error))
      << error;
  EXPECT_EQ(LinesOf(data.model, true), (std::vector<Line>{{{1, 0}, {1, 11}}}));
  ASSERT_TRUE(Read("width 2\nheight 1\ncolor k #000000\nrows\n1,1k\ncolumns\n1\n1k\n", data, error)) << error;
  EXPECT_EQ(LinesOf(data.model, true), (std::vector<Line>{{{1, 0}, {1, 11}}}));
  // Sixteen colours cannot be kept apart in fifteen entries.
  std::string file = "width 16\nheight 1\n", row, cols;
  for (int k = 0; k < 16; ++k) {
    file += "color c" + std::to_string(k) + " #0000" + "0123456789abcdef"[k] + "0\n";
    row += (k ? "," : "") + std::string("1c") + std::to_string(k);
    cols += "1c" + std::to_string(k) + "\n";
  }
  EXPECT_FALSE(Read(file + "rows\n" + row + "\ncolumns\n" + cols, data, error));
  EXPECT_NE(error.find(Str(StrId::FmtMoreThan15ClueColours)), std::string::npos) << error;
}

// Collections may use colour letters without "color" lines: the letters take the
// palette's colours in turn from entry 1, after the named colours have taken theirs.
TEST(NonFormat, ColourLettersWithoutColorLinesTakeTheDefaultColours) {
  const struct {
    const char *file;
    std::vector<Line> rows;
  } cases[] = {
      {"width 3\nheight 1\nrows\n1a,1b 1\ncolumns\n1a\n1b\n1\n", {{{1, 1}, {1, 2}, {1, 0}}}},
      {"width 3\nheight 1\ncolor r #ff0000\nrows\n1z,1r,1y\ncolumns\n1z\n1r\n1y\n", {{{1, 1}, {1, 4}, {1, 2}}}},
  };
  for (const auto &c : cases) {
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(Read(c.file, data, error)) << c.file << error;
    EXPECT_EQ(LinesOf(data.model, true), c.rows) << c.file;
    EXPECT_EQ(data.model.palette, kDefaultPalette);
  }
}

// A goal may be written with colour letters: '0' and a letter of the background's colour
// are empty cells, a digit is black, any other letter is its colour.
TEST(NonFormat, ReadsAGoalWrittenWithLetters) {
  const struct {
    const char *file;
    Grid grid;
    std::vector<Line> rows;
  } cases[] = {
      // With both clue sections, which the picture matches.
      {"width 3\nheight 2\ncolor a #ff0000\nrows\n1a,1\n2b\ncolumns\n1a\n1b\n1,1b\ngoal \"a010bb\"\n",
       {4, 15, 0, 15, 1, 1},
       {{{1, 4}, {1, 0}}, {{2, 1}}}},
      // The goal alone gives the clues; "w" is the background.
      {"width 3\nheight 1\ncolor w #ffffff\ngoal \"wa1\"\n", {15, 1, 0}, {{{1, 1}, {1, 0}}}},
  };
  for (const auto &c : cases) {
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(Read(c.file, data, error)) << c.file << error;
    EXPECT_EQ(data.model.grid, c.grid) << c.file;
    EXPECT_EQ(LinesOf(data.model, true), c.rows) << c.file;
  }
}

TEST(NonFormat, AcceptsEightyCluesPerLine) {
  std::string row, cols;
  for (int i = 0; i < 80; ++i) {
    row += std::string(i ? "," : "") + (i % 2 ? "1a" : "1b");
    cols += i % 2 ? "1a\n" : "1b\n";
  }
  PuzzleFileData data;
  std::string error;
  ASSERT_TRUE(
      Read("width 80\nheight 1\ncolor a #ff0000\ncolor b #0000ff\nrows\n" + row + "\ncolumns\n" + cols, data, error))
      << error;
  EXPECT_EQ(data.model.rowLines[0].Count(), 80);
  EXPECT_EQ(data.model.rowClueSlots, 80);
}

TEST(NonFormat, DecodesTexts) {
  struct Case {
    const char *raw, *text;
  };
  const Case cases[] = {
      {"\"&lt;b&gt; &quot;q&quot; &apos;s&apos; &copy;&nbsp;&#x41;&#66;\"",
       "<b> \"q\" 's' \xC2\xA9\xC2\xA0"
       "AB"},
      {"caf\xE9", "caf\xC3\xA9"},                                                // not UTF-8: taken as Latin-1
      {"\xD0\xAF\xD0\xBF\xD0\xBE\xD0\xBD", "\xD0\xAF\xD0\xBF\xD0\xBE\xD0\xBD"},  // UTF-8 stays
      {"&unknown; &#xD800; &#; & alone", "&unknown; &#xD800; &#; & alone"},
      {"\"unbalanced", "\"unbalanced"},
  };
  for (const Case &c : cases) {
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(Read("title " + std::string(c.raw) + "\nwidth 1\nheight 1\nrows\n1\ncolumns\n1\n", data, error));
    EXPECT_EQ(data.summary.title, c.text) << c.raw;
  }
}

// Attribution texts are kept to 64 KiB, cut between characters.
TEST(NonFormat, CutsOverlongTexts) {
  std::string euros;
  for (int i = 0; i < 30000; ++i) euros += "\xE2\x82\xAC";
  PuzzleFileData data;
  std::string error;
  ASSERT_TRUE(Read("by " + euros + "\nwidth 1\nheight 1\nrows\n1\ncolumns\n1\n", data, error)) << error;
  EXPECT_EQ(data.summary.author, euros.substr(0, 65535));
}

TEST(NonFormat, RefusesBadFiles) {
  std::string tooMany;
  for (int i = 0; i < 81; ++i) tooMany += i % 2 ? "1a," : "1b,";
  const std::string colours = "color a #ff0000\ncolor b #0000ff\n";
  std::string zeros;
  for (int i = 0; i < 80; ++i) zeros += "0\n";
  const std::string cases[] = {
      "",
      "height 2\nrows\n1\n1\n",
      "width 81\nheight 1\n",
      "width 0\nheight 1\n",
      "width x\nheight 1\n",
      "width 2\nheight -1\n",
      "width 2\nrows\n1\n1\n",  // rows before height
      "width 2\nheight 3\nrows\n1\n1\n",
      "width 2\nheight 1\nrows\n1,x\ncolumns\n1\n0\n",
      "width 2\nheight 1\nrows\n81\ncolumns\n1\n0\n",
      "width 3\nheight 1\nrows\n2,2\ncolumns\n1\n1\n1\n",
      "width 80\nheight 1\n" + colours + "rows\n" + tooMany + "\ncolumns\n" + zeros,
      "width 2\nheight 1\nrows\n1\n",  // no columns and no goal
      "width 2\nheight 1\ncolumns\n1\n0\nwidth 3\nrows\n1\n",
      "width 2\nheight 1\ncolor a #12345\nrows\n1a\ncolumns\n1a\n0\n",
      "width 2\nheight 1\ncolor a\n",
      "width 2\nheight 1\nrows\n2\ngoal 10\n",  // the rows contradict the only picture
  };
  for (const std::string &file : cases) {
    PuzzleFileData data;
    data.model.SetClueAreaSizes(7, 7);
    std::string error;
    EXPECT_FALSE(Read(file, data, error)) << file;
    EXPECT_EQ(error.rfind("Невозможно открыть документ. (", 0), 0u) << file << " -> " << error;
    EXPECT_EQ(data.model.rowClueSlots, 7) << file;
    EXPECT_FALSE(data.hasSummary);
  }
}

// A reason names a line of the file as "строка файла" and a row of the puzzle as
// "строка кроссворда", so that the two never read alike.
TEST(NonFormat, ReasonsSayWhetherALineOfTheFileOrARowOfThePuzzle) {
  const struct {
    const char *file, *error;
  } cases[] = {
      {"width 2\nheight 1\nrows\n1,x\ncolumns\n1\n0\n",
       "Невозможно открыть документ. (строка файла 4: ожидались числа)"},
      {"width 3\nheight 2\nrows\n1\n2,2\ncolumns\n1\n1\n1\n",
       "Невозможно открыть документ. (строка кроссворда 2: числа не помещаются)"},
  };
  for (const auto &c : cases) {
    PuzzleFileData data;
    std::string error;
    EXPECT_FALSE(Read(c.file, data, error)) << c.file;
    EXPECT_EQ(error, c.error);
  }
}

TEST(NonFormat, WritesCluesAttributionAndGoal) {
  PuzzleFileData data;
  data.model = Picture({"##..", "#..#", "...."});
  data.summary.subject = "demo #1";
  data.summary.title = "Tom & \"Jerry\"";
  data.summary.author = "Some\nOne";
  EXPECT_EQ(Write(data),
            "catalogue \"demo #1\"\ntitle \"Tom &amp; &quot;Jerry&quot;\"\nby \"Some One\"\nwidth 4\nheight 3\n"
            "\nrows\n2\n1,1\n0\n\ncolumns\n2\n1\n0\n1\n\ngoal \"110010010000\"\n");

  // Colours get letters in palette order, in the clues and in the goal.
  data.model = Picture({"48#."});
  data.summary = SummaryInfo{};
  EXPECT_EQ(Write(data),
            "width 4\nheight 1\ncolor a #000000\ncolor b #ff0000\ncolor c #00ff00\n"
            "\nrows\n1b,1c,1a\n\ncolumns\n1b\n1c\n1a\n0\n\ngoal \"bca0\"\n");
}

// Only a real picture becomes the goal.
TEST(NonFormat, WritesNoGoalForASolvingState) {
  PuzzleFileData data;
  data.model = Picture({"##.", "#.#"});
  data.model.grid[2] = cell::Cross;  // the grid no longer matches the clues
  EXPECT_EQ(Write(data).find("goal"), std::string::npos);
  data.model = Picture({"##.", "#.#"});
  data.model.solvingMode = true;
  EXPECT_EQ(Write(data).find("goal"), std::string::npos);
}

TEST(NonFormat, RoundTrips) {
  std::mt19937 random(11);
  for (const char *alphabet : {"#.", "#..", "0123456789abcde."}) {
    for (auto [w, h] : {std::pair{1, 1}, {9, 4}, {80, 80}}) {
      std::vector<std::string> rows(h, std::string(w, '.'));
      for (auto &row : rows)
        for (char &c : row) c = alphabet[random() % std::strlen(alphabet)];
      PuzzleFileData data;
      data.model = Picture(rows);
      data.summary.title = "Заголовок";
      data.summary.author = "Автор";
      data.summary.comments = "© 2024 <a&b>";
      data.summary.keywords = "CC-BY-4.0";
      data.summary.subject = "№ 5";
      Bytes bytes;
      std::string error;
      ASSERT_TRUE(WriteNon(data, bytes, error)) << error;
      PuzzleFileData read;
      ASSERT_TRUE(ReadNon(bytes, read, error)) << error;
      EXPECT_EQ(LinesOf(read.model, true), LinesOf(data.model, true));
      EXPECT_EQ(LinesOf(read.model, false), LinesOf(data.model, false));
      EXPECT_EQ(read.model.rowClueSlots, data.model.rowClueSlots);
      EXPECT_EQ(read.model.colClueSlots, data.model.colClueSlots);
      EXPECT_EQ(read.model.grid, data.model.grid) << alphabet;
      EXPECT_EQ(read.summary, data.summary);
    }
  }
}

// The public collections: every file reads, its clues add up, a goal becomes the
// picture, and what this writer makes of it reads back the same.
TEST(NonFormat, ReadsThePublicSamples) {
  const auto samples = quadrill::testing::SampleFiles({".non"});
  if (!samples) GTEST_SKIP() << "the public sample puzzles are not there (QUADRILL_SHARED)";
  int count = 0;
  for (const auto &sample : *samples) {
    SCOPED_TRACE(sample.filename().string());
    std::ifstream in(sample, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PuzzleFileData data;
    std::string error;
    ASSERT_TRUE(ReadNon(Text(file), data, error)) << error;
    EXPECT_EQ(data.model.HasGrid(), file.find("\ngoal") != std::string::npos);
    EXPECT_EQ(data.hasSummary, file.find("title") != std::string::npos);
    std::vector<ColourSumError> sums;
    data.model.CheckColourSums(sums);
    EXPECT_TRUE(sums.empty());
    PuzzleFileData again;
    ASSERT_TRUE(ReadNon(Text(Write(data)), again, error)) << error;
    EXPECT_EQ(LinesOf(again.model, true), LinesOf(data.model, true));
    EXPECT_EQ(LinesOf(again.model, false), LinesOf(data.model, false));
    EXPECT_EQ(again.model.grid, data.model.grid);
    EXPECT_EQ(again.summary, data.summary);
    ++count;
  }
  EXPECT_GT(count, 0);
}
