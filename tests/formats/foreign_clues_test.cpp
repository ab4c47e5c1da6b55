// The clue formats .jcr and .cwd: exact layouts, round trips, dropped clues, hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "formats/foreign_formats.h"

using namespace quadrill;

namespace {

using Bytes = std::vector<uint8_t>;
using Numbers = std::vector<std::vector<int>>;  // per line, in reading order

Bytes Text(std::string_view s) {
  return Bytes(s.begin(), s.end());
}

// Black clues, in reading order, with clue areas fitting the longest lines.
PuzzleModel CluePuzzle(const Numbers &rows, const Numbers &cols) {
  PuzzleModel m;
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(cols.size());
  m.rowLines.assign(rows.size(), ClueLine{});
  m.colLines.assign(cols.size(), ClueLine{});
  int rowSlots = 1, colSlots = 1;
  for (size_t r = 0; r < rows.size(); ++r) {
    for (int n : rows[r]) m.rowLines[r].clues.push_back(Clue{n, 0, false});
    rowSlots = std::max(rowSlots, static_cast<int>(rows[r].size()));
  }
  for (size_t c = 0; c < cols.size(); ++c) {
    for (int n : cols[c]) m.colLines[c].clues.push_back(Clue{n, 0, false});
    colSlots = std::max(colSlots, static_cast<int>(cols[c].size()));
  }
  m.rowClueSlots = rowSlots;
  m.colClueSlots = colSlots;
  return m;
}

Numbers NumbersOf(const PuzzleModel &m, bool isRow) {
  Numbers out;
  for (const ClueLine &l : isRow ? m.rowLines : m.colLines) {
    out.emplace_back();
    for (const Clue &c : l.clues) {
      EXPECT_EQ(c.colour, 0);
      out.back().push_back(c.number);
    }
  }
  return out;
}

// A black-and-white puzzle from a random picture, without the picture.
PuzzleModel RandomPuzzle(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  PuzzleModel m;
  m.width = width;
  m.height = height;
  m.rowLines.assign(static_cast<size_t>(height), ClueLine{});
  m.colLines.assign(static_cast<size_t>(width), ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.GetGrid(true);
  for (auto &c : m.grid) c = random() % 3 ? 0 : cell::White;
  m.ComputeCluesFromPicture();
  m.FreeGrid();
  return m;
}

void ExpectSameClues(const PuzzleModel &want, const PuzzleModel &have) {
  ASSERT_EQ(have.width, want.width);
  ASSERT_EQ(have.height, want.height);
  EXPECT_EQ(NumbersOf(have, true), NumbersOf(want, true));
  EXPECT_EQ(NumbersOf(have, false), NumbersOf(want, false));
  EXPECT_EQ(have.rowClueSlots, want.rowClueSlots);
  EXPECT_EQ(have.colClueSlots, want.colClueSlots);
  EXPECT_FALSE(have.HasGrid());
}

const std::string kUnknown = "Неизвестный формат файла.";
const std::string kCannotOpen = "Невозможно открыть документ.";

}  // namespace

// --- .jcr ---------------------------------------------------------------------------

// Columns, then rows from the bottom up; each line from the grid outwards, zero-padded.
TEST(ForeignJcr, ExactLayout) {
  const PuzzleModel puzzle = CluePuzzle({{2, 1}, {1}}, {{2}, {1}, {}, {1}});
  const Bytes expected = {4, 2, 2, 1, /*columns*/ 2, 1, 0, 1, /*row 1*/ 1, 0, /*row 0*/ 1, 2};
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(WriteJcr(puzzle, bytes, error)) << error;
  EXPECT_EQ(bytes, expected);
  PuzzleModel read;
  ASSERT_TRUE(ReadJcr(expected, read, error)) << error;
  ExpectSameClues(puzzle, read);
}

TEST(ForeignJcr, RoundTrips) {
  for (auto [w, h] : {std::pair{1, 1}, {5, 3}, {30, 20}, {80, 80}}) {
    PuzzleModel puzzle = RandomPuzzle(w, h, static_cast<unsigned>(w * 100 + h));
    puzzle.SetClueAreaSizes(puzzle.rowClueSlots + 2, puzzle.colClueSlots + 1);  // wider areas stay
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(WriteJcr(puzzle, bytes, error)) << error;
    PuzzleModel read;
    read.GetGrid(true);
    ASSERT_TRUE(ReadJcr(bytes, read, error)) << error;
    ExpectSameClues(puzzle, read);
  }
}

TEST(ForeignJcr, DropsCluesThatDoNotFit) {
  // Width 3: the 2 next to the grid fits, the second 2 (2 + gap + 2 = 5) does not.
  // Height 1: a column value of 200 cannot fit at all.
  const Bytes file = {3, 1, 2, 1, 200, 1, 0, /*row*/ 2, 2};
  PuzzleModel read;
  std::string error;
  ASSERT_TRUE(ReadJcr(file, read, error)) << error;
  EXPECT_EQ(NumbersOf(read, true), (Numbers{{2}}));
  EXPECT_EQ(NumbersOf(read, false), (Numbers{{}, {1}, {}}));
}

TEST(ForeignJcr, AcceptsClueAreasUpTo80) {
  Bytes file = {1, 1, 80, 80};
  file.insert(file.end(), 160, 0);
  file[4] = 1;
  PuzzleModel read;
  std::string error;
  ASSERT_TRUE(ReadJcr(file, read, error)) << error;
  EXPECT_EQ(read.rowClueSlots, 80);
  EXPECT_EQ(read.colClueSlots, 80);
}

TEST(ForeignJcr, RefusesBadFiles) {
  struct Case {
    Bytes bytes;
    const std::string &error;
  };
  const Case cases[] = {
      {{81, 1, 1, 1}, kCannotOpen}, {{1, 81, 1, 1}, kCannotOpen}, {{0, 1, 1, 1}, kCannotOpen},
      {{1, 1, 81, 1}, kCannotOpen}, {{1, 1, 1, 81}, kCannotOpen}, {{255, 255, 255, 255}, kCannotOpen},
  };
  for (const Case &c : cases) {
    PuzzleModel read;
    std::string error;
    EXPECT_FALSE(ReadJcr(c.bytes, read, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(read.width, kDefaultSide);
  }
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(WriteJcr(RandomPuzzle(7, 4, 9), bytes, error));
  for (size_t n = 0; n < bytes.size(); ++n) {
    PuzzleModel read;
    EXPECT_FALSE(ReadJcr(std::span(bytes.data(), n), read, error)) << n;
    EXPECT_EQ(error.rfind(kUnknown, 0), 0u) << error;
  }
}

// --- .cwd ---------------------------------------------------------------------------

TEST(ForeignCwd, ExactLayout) {
  const PuzzleModel puzzle = CluePuzzle({{2, 1}, {}}, {{1}, {1}, {}, {1}});
  const std::string expected = "2\r\n4\r\n2 1 \r\n\r\n\r\n1 \r\n1 \r\n\r\n1 \r\n";
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(WriteCwd(puzzle, bytes, error)) << error;
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);
  PuzzleModel read;
  ASSERT_TRUE(ReadCwd(bytes, read, error)) << error;
  ExpectSameClues(puzzle, read);
}

// How one row line is read, in a puzzle 10 cells wide.
TEST(ForeignCwd, ReadsRowLines) {
  struct Case {
    const char *line;
    std::vector<int> clues;
  };
  const Case cases[] = {
      {"3 1 2 ", {3, 1, 2}},
      {"0 5", {5}},
      {"no digits here", {}},
      {"", {}},
      {"  4   x 2", {4, 2}},             // "x" has no value and is skipped
      {"7x 1", {7, 1}},                  // a token's value is its leading digits
      {"-3 1", {1}},                     // no sign: "-3" has no leading digits
      {"6 4", {6}},                      // 6 + gap + 4 = 11 > 10: the 4 is dropped
      {"1 1 1 1 1 1", {1, 1, 1, 1, 1}},  // the sixth 1 no longer fits
      {"99999999999999999999 2", {2}},
  };
  for (const Case &c : cases) {
    PuzzleModel read;
    std::string error;
    ASSERT_TRUE(ReadCwd(Text("1\r\n10\r\n" + std::string(c.line) + "\r\n"), read, error)) << c.line << error;
    EXPECT_EQ(NumbersOf(read, true)[0], c.clues) << c.line;
    // The clue area grows to the longest row.
    EXPECT_EQ(read.rowClueSlots, std::max<int>(1, static_cast<int>(c.clues.size()))) << c.line;
  }
}

TEST(ForeignCwd, RoundTrips) {
  for (auto [w, h] : {std::pair{1, 1}, {6, 9}, {80, 80}}) {
    const PuzzleModel puzzle = RandomPuzzle(w, h, static_cast<unsigned>(w + h));
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(WriteCwd(puzzle, bytes, error)) << error;
    PuzzleModel read;
    ASSERT_TRUE(ReadCwd(bytes, read, error)) << error;
    ExpectSameClues(puzzle, read);
  }
}

// A file that stops early keeps what it holds; the lines it lacks have no clues. LF line
// ends are read as well as CR LF.
TEST(ForeignCwd, ReadsShortFilesAndBareLineFeeds) {
  PuzzleModel read;
  std::string error;
  ASSERT_TRUE(ReadCwd(Text("2\n3\n1 1\n3\n\n2"), read, error)) << error;
  EXPECT_EQ(NumbersOf(read, true), (Numbers{{1, 1}, {3}}));
  EXPECT_EQ(NumbersOf(read, false), (Numbers{{2}, {}, {}}));
  ASSERT_TRUE(ReadCwd(Text("2\r\n3\r\n1 1\r\n"), read, error)) << error;
  EXPECT_EQ(NumbersOf(read, true), (Numbers{{1, 1}, {}}));
}

TEST(ForeignCwd, RefusesBadSizes) {
  for (const char *file : {"", "5", "81\r\n5\r\n", "5\r\n81\r\n", "0\r\n5\r\n", "5\r\nfive\r\n", "-5\r\n5\r\n"}) {
    PuzzleModel read;
    std::string error;
    EXPECT_FALSE(ReadCwd(Text(file), read, error)) << file;
    EXPECT_EQ(error.rfind(kCannotOpen, 0), 0u) << error;
    EXPECT_EQ(read.width, kDefaultSide);
  }
}
