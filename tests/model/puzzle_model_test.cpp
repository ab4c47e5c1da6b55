// PuzzleModel operations whose rules are easy to get wrong.
#include "model/puzzle_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace quadrill;

namespace {

// Clues of a line from the grid side outward, as "number:colour" words.
std::string FromGrid(const PuzzleModel &m, bool isRow, int line) {
  std::string s;
  for (int n = 0; n < m.GetClueCount(isRow, line); ++n) {
    const Clue *c = m.GetClue(isRow, line, n);
    s += (n ? " " : "") + std::to_string(c->number) + ":" + std::to_string(c->colour);
  }
  return s;
}

// Clues in reading order (head first).
std::string Reading(const ClueLine &l) {
  std::string s;
  for (size_t i = 0; i < l.clues.size(); ++i)
    s += (i ? " " : "") + std::to_string(l.clues[i].number) + ":" + std::to_string(l.clues[i].colour);
  return s;
}

PuzzleModel WithPicture(const std::vector<std::string> &rows) {
  PuzzleModel m;
  m.Resize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
  m.GetGrid(true);
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c)
      m.Cell(static_cast<int>(r), static_cast<int>(c)) =
          rows[r][c] == '.' ? cell::White : static_cast<uint8_t>(std::stoi(std::string(1, rows[r][c]), nullptr, 16));
  return m;
}

}  // namespace

TEST(PuzzleModel, Construction) {
  PuzzleModel m(false);
  EXPECT_EQ(m.width, 15);
  EXPECT_EQ(m.height, 15);
  EXPECT_EQ(m.rowClueSlots, 5);
  EXPECT_EQ(m.colClueSlots, 5);
  EXPECT_EQ(m.rowLines.size(), 15u);
  EXPECT_EQ(m.colLines.size(), 15u);
  EXPECT_FALSE(m.HasGrid());
  EXPECT_FALSE(m.searchEnabled);
  EXPECT_TRUE(PuzzleModel().searchEnabled);
  EXPECT_EQ(m.variantLimit, 100);
  EXPECT_EQ(m.palette[15], 0xF0F0FAu);
  EXPECT_EQ(m.palette[3], 0x0000B5u);
  EXPECT_EQ(m.palette[9], 0xB5B500u);
  EXPECT_EQ(m.GetGrid(false), nullptr);
  ASSERT_NE(m.GetGrid(true), nullptr);
  EXPECT_EQ(m.grid.size(), 225u);
  EXPECT_TRUE(m.IsPictureEmpty());
}

TEST(PuzzleModel, InsertCluePositionsAndFitting) {
  PuzzleModel m;
  m.Resize(5, 5);
  ASSERT_TRUE(m.InsertClue(true, 0, 0, 1, 0, false));
  ASSERT_TRUE(m.InsertClue(true, 0, 0, 2, 1, false));  // n = 0: next to the grid
  EXPECT_EQ(FromGrid(m, true, 0), "2:1 1:0");
  ASSERT_TRUE(m.InsertClue(true, 0, 2, 1, 2, false));  // n = count: farthest from the grid
  EXPECT_EQ(Reading(m.rowLines[0]), "1:2 1:0 2:1");
  ASSERT_TRUE(m.InsertClue(true, 0, 1, 1, 3, false));  // takes position 1, the rest move out
  EXPECT_EQ(FromGrid(m, true, 0), "2:1 1:3 1:0 1:2");

  // 3 and 2 of one colour need 6 cells; of two colours 5.
  PuzzleModel f;
  f.Resize(5, 5);
  ASSERT_TRUE(f.InsertClue(true, 1, 0, 3, 0, false));
  EXPECT_FALSE(f.InsertClue(true, 1, 0, 2, 0, false));
  EXPECT_EQ(FromGrid(f, true, 1), "3:0");
  EXPECT_TRUE(f.InsertClue(true, 1, 0, 2, 4, false));

  // Refusals change nothing; success discards the grid and the variants.
  f.GetGrid(true);
  f.variants.push_back(f.grid);
  EXPECT_FALSE(f.InsertClue(true, 9, 0, 1, 0, false));
  EXPECT_FALSE(f.InsertClue(true, 2, 0, 0, 0, false));
  EXPECT_FALSE(f.InsertClue(true, 2, 0, 1, 15, false));
  EXPECT_TRUE(f.HasGrid());
  EXPECT_TRUE(f.InsertClue(false, 2, 0, 1, 0, false));
  EXPECT_FALSE(f.HasGrid());
  EXPECT_TRUE(f.variants.empty());
}

TEST(PuzzleModel, SetAndDeleteClue) {
  PuzzleModel m;
  m.Resize(5, 5);
  m.InsertClue(true, 0, 0, 2, 0, false);
  m.InsertClue(true, 0, 0, 2, 1, false);
  m.GetGrid(true);
  EXPECT_FALSE(m.SetClue(true, 0, 0, 3, 0, false)) << "3 and 2 of one colour need 6 cells";
  EXPECT_EQ(FromGrid(m, true, 0), "2:1 2:0");
  EXPECT_TRUE(m.HasGrid());
  EXPECT_FALSE(m.SetClue(true, 0, 2, 1, 0, false));
  EXPECT_FALSE(m.SetClue(true, 1, 0, 1, 0, false));
  EXPECT_TRUE(m.SetClue(true, 0, 0, 3, 1, true));
  EXPECT_EQ(FromGrid(m, true, 0), "3:1 2:0");
  EXPECT_TRUE(m.GetClue(true, 0, 0)->done);
  EXPECT_FALSE(m.HasGrid());
  EXPECT_FALSE(m.DeleteClue(true, 0, 2));
  EXPECT_TRUE(m.DeleteClue(true, 0, 1));
  EXPECT_EQ(FromGrid(m, true, 0), "3:1");
  EXPECT_EQ(m.GetClueCount(true, 99), 0);
  EXPECT_EQ(m.GetClue(false, 0, 0), nullptr);
}

TEST(PuzzleModel, SetClueAreaSizesTrimsTailClues) {
  PuzzleModel m;
  for (int i = 0; i < 4; ++i) m.InsertClue(true, 0, i, 1, 0, false);  // reading order 1 1 1 1
  m.SetClue(true, 0, 0, 2, 0, false);                                  // tail is 2
  m.InsertClue(false, 3, 0, 4, 0, false);
  m.InsertClue(false, 3, 1, 5, 0, false);
  m.GetGrid(true);
  m.SetClueAreaSizes(2, 1);
  EXPECT_EQ(m.rowClueSlots, 2);
  EXPECT_EQ(m.colClueSlots, 1);
  EXPECT_EQ(Reading(m.rowLines[0]), "1:0 1:0");
  EXPECT_EQ(Reading(m.colLines[3]), "5:0");
  EXPECT_FALSE(m.HasGrid());
  // Nothing to trim: the grid stays.
  m.GetGrid(true);
  m.SetClueAreaSizes(5, 5);
  EXPECT_TRUE(m.HasGrid());
}

TEST(PuzzleModel, ResizeWithoutGridDropsTailsUntilLinesFit) {
  PuzzleModel m;
  m.Resize(10, 10);
  m.InsertClue(true, 0, 0, 3, 0, false);
  m.InsertClue(true, 0, 0, 4, 0, false);  // reading: 3 4 (tail 4); needs 8
  m.rowLines[0].error = true;
  m.InsertClue(false, 9, 0, 5, 0, false);
  m.InsertClue(true, 7, 0, 2, 0, false);
  EXPECT_TRUE(m.Resize(5, 5));
  EXPECT_EQ(m.width, 5);
  EXPECT_EQ(m.rowLines.size(), 5u);
  EXPECT_EQ(m.colLines.size(), 5u);
  EXPECT_EQ(Reading(m.rowLines[0]), "3:0");
  EXPECT_TRUE(m.rowLines[0].error);
  EXPECT_FALSE(m.HasGrid());
  EXPECT_TRUE(m.Resize(8, 8));
  EXPECT_EQ(m.rowLines[7].Count(), 0) << "new lines start empty";
  m.solvingMode = true;
  EXPECT_FALSE(m.Resize(9, 9));
  EXPECT_EQ(m.width, 8);
}

TEST(PuzzleModel, ResizeWithGridKeepsTopLeftAndRecomputes) {
  PuzzleModel m = WithPicture({"0..0", ".11.", "2222", "...3"});
  EXPECT_TRUE(m.Resize(3, 2));
  ASSERT_EQ(m.grid.size(), 6u);
  EXPECT_EQ(m.grid, (Grid{0, 15, 15, 15, 1, 1}));
  EXPECT_EQ(Reading(m.rowLines[0]), "1:0");
  EXPECT_EQ(Reading(m.rowLines[1]), "2:1");
  EXPECT_EQ(Reading(m.colLines[1]), "1:1");
  EXPECT_TRUE(m.Resize(4, 3));
  EXPECT_EQ(m.Cell(2, 3), cell::White);
  EXPECT_EQ(m.rowLines[2].Count(), 0);
}

TEST(PuzzleModel, ComputeCluesFromPicture) {
  PuzzleModel m = WithPicture({".00.334.", "........", "00000000"});
  EXPECT_FALSE(m.ComputeCluesFromPicture());
  EXPECT_EQ(Reading(m.rowLines[0]), "2:0 2:3 1:4");
  EXPECT_EQ(m.rowLines[1].Count(), 0);
  EXPECT_EQ(Reading(m.colLines[1]), "1:0 1:0");
  EXPECT_EQ(Reading(m.colLines[4]), "1:3 1:0");
  // 80 alternating cells of colours 1 and 2 give 80 clues and grow the row area.
  PuzzleModel wide;
  wide.Resize(80, 2);
  wide.GetGrid(true);
  for (int c = 0; c < 80; ++c) wide.Cell(0, c) = static_cast<uint8_t>(1 + c % 2);
  EXPECT_TRUE(wide.ComputeCluesFromPicture());
  EXPECT_EQ(wide.rowLines[0].Count(), 80);
  EXPECT_EQ(wide.rowClueSlots, 80);
  EXPECT_EQ(wide.colClueSlots, 5);
  EXPECT_TRUE(wide.rowLines[0].Fits(80));
  PuzzleModel none;
  EXPECT_FALSE(none.ComputeCluesFromPicture());
}

// The runs of one line of cells, read without the model: maximal runs of one colour
// nibble other than white, in reading order.
static std::vector<Clue> RunsOf(const std::vector<uint8_t> &cells) {
  std::vector<Clue> runs;
  for (size_t i = 0; i < cells.size(); ++i) {
    const uint8_t v = cells[i] & 0x0F;
    if (v == cell::White) continue;
    if (i > 0 && (cells[i - 1] & 0x0F) == v)
      ++runs.back().number;
    else
      runs.push_back(Clue{1, v, false});
  }
  return runs;
}

TEST(PuzzleModel, ComputeCluesFromPictureWithLinesLongerThanTheirArea) {
  // A file can bring column clues the column area does not hold yet (here 2 in an area
  // of 1) while a row of the picture makes the row area grow: no line may be trimmed
  // and the grid stays.
  PuzzleModel m = WithPicture({"0.0", "...", "0.0"});
  m.SetClueAreaSizes(1, 1);
  m.colLines[0].clues = {{1, 0, false}, {1, 0, false}};
  m.colLines[2].clues = m.colLines[0].clues;
  EXPECT_TRUE(m.ComputeCluesFromPicture());
  ASSERT_TRUE(m.HasGrid());
  EXPECT_EQ(m.rowClueSlots, 2);
  EXPECT_EQ(m.colClueSlots, 2);
  EXPECT_EQ(Reading(m.colLines[0]), "1:0 1:0");
  EXPECT_EQ(Reading(m.rowLines[2]), "1:0 1:0");

  // A grid that is not of the model's size is no picture of it; missing lines are made.
  PuzzleModel odd = WithPicture({"00", "0."});
  odd.grid.pop_back();
  EXPECT_FALSE(odd.ComputeCluesFromPicture());
  odd.grid.push_back(0);
  odd.rowLines.pop_back();
  odd.colLines.clear();
  odd.ComputeCluesFromPicture();
  EXPECT_EQ(Reading(odd.rowLines[1]), "2:0");
  EXPECT_EQ(Reading(odd.colLines[1]), "2:0");
}

TEST(PuzzleModel, ComputeCluesFromPictureOnRandomPictures) {
  std::mt19937 rng(20261218);
  for (int round = 0; round < 400; ++round) {
    const int w = std::uniform_int_distribution<int>(1, round % 10 == 0 ? 80 : 12)(rng);
    const int h = std::uniform_int_distribution<int>(1, round % 10 == 5 ? 80 : 12)(rng);
    PuzzleModel m;
    m.width = w;
    m.height = h;
    m.rowLines.assign(static_cast<size_t>(h), ClueLine{});
    m.colLines.assign(static_cast<size_t>(w), ClueLine{});
    // Cells of any byte value (colours, white, crosses and flags alike), with some runs.
    const int colours = std::uniform_int_distribution<int>(1, 16)(rng);
    m.grid.resize(static_cast<size_t>(w) * h);
    for (auto &c : m.grid) {
      const int pick = std::uniform_int_distribution<int>(0, 9)(rng);
      c = pick < 4   ? cell::White
          : pick < 8 ? static_cast<uint8_t>(std::uniform_int_distribution<int>(0, colours - 1)(rng))
                     : static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(rng));
    }
    // Stale clues of any count and clue areas of any size.
    for (auto *lines : {&m.rowLines, &m.colLines})
      for (auto &l : *lines)
        l.clues.assign(static_cast<size_t>(std::uniform_int_distribution<int>(0, 6)(rng)), Clue{1, 0, false});
    const int rowSlots = std::uniform_int_distribution<int>(0, 6)(rng);
    const int colSlots = std::uniform_int_distribution<int>(0, 6)(rng);
    m.rowClueSlots = rowSlots;
    m.colClueSlots = colSlots;
    const Grid picture = m.grid;

    const bool grew = m.ComputeCluesFromPicture();
    ASSERT_EQ(m.grid, picture) << "round " << round;
    size_t rowMost = 0, colMost = 0;
    for (int r = 0; r < h; ++r) {
      const std::vector<uint8_t> cells(picture.begin() + r * w, picture.begin() + (r + 1) * w);
      ASSERT_EQ(m.rowLines[static_cast<size_t>(r)].clues, RunsOf(cells)) << "round " << round << " row " << r;
      ASSERT_TRUE(m.rowLines[static_cast<size_t>(r)].Fits(w));
      rowMost = std::max(rowMost, m.rowLines[static_cast<size_t>(r)].clues.size());
    }
    for (int c = 0; c < w; ++c) {
      std::vector<uint8_t> cells;
      for (int r = 0; r < h; ++r) cells.push_back(picture[static_cast<size_t>(r * w + c)]);
      ASSERT_EQ(m.colLines[static_cast<size_t>(c)].clues, RunsOf(cells)) << "round " << round << " column " << c;
      ASSERT_TRUE(m.colLines[static_cast<size_t>(c)].Fits(h));
      colMost = std::max(colMost, m.colLines[static_cast<size_t>(c)].clues.size());
    }
    EXPECT_EQ(m.rowClueSlots, std::max<int>(rowSlots, static_cast<int>(rowMost)));
    EXPECT_EQ(m.colClueSlots, std::max<int>(colSlots, static_cast<int>(colMost)));
    EXPECT_EQ(grew, static_cast<int>(rowMost) > rowSlots || static_cast<int>(colMost) > colSlots);
  }
}

TEST(PuzzleModel, InsertClueRefusesANegativePosition) {
  PuzzleModel m;
  m.Resize(5, 5);
  ASSERT_TRUE(m.InsertClue(true, 0, 0, 1, 0, false));
  m.GetGrid(true);
  for (int n : {-1, -2, -1000}) {
    EXPECT_FALSE(m.InsertClue(true, 0, n, 1, 1, false)) << n;
    EXPECT_FALSE(m.InsertClue(false, 0, n, 1, 1, false)) << n;
  }
  EXPECT_EQ(FromGrid(m, true, 0), "1:0");
  EXPECT_EQ(m.colLines[0].Count(), 0);
  EXPECT_TRUE(m.HasGrid()) << "a refusal changes nothing";
}

TEST(PuzzleModel, CheckColourSumsOrderAndContent) {
  PuzzleModel m;
  m.Resize(6, 6);
  m.InsertClue(true, 0, 0, 2, 4, false);  // red: rows 2+1, columns 3 -> equal
  m.InsertClue(true, 1, 0, 1, 4, false);
  m.InsertClue(true, 1, 1, 1, 0, false);  // black first seen in row 1: rows 1, columns 2
  m.InsertClue(true, 2, 0, 3, 7, false);  // green: rows 3, columns 1
  m.InsertClue(false, 0, 0, 3, 4, false);
  m.InsertClue(false, 1, 0, 2, 0, false);
  m.InsertClue(false, 2, 0, 1, 7, false);
  m.InsertClue(false, 3, 0, 4, 12, false);  // blue only in columns
  m.InsertClue(false, 4, 0, 1, 13, false);  // purple only in columns
  std::vector<ColourSumError> out{{1, 1, 1}};
  m.CheckColourSums(out);
  // Row colours in order of first appearance (red, black, green), each put in front
  // when unequal; then the colours found only in columns.
  const std::vector<ColourSumError> want = {{13, 0, 1}, {12, 0, 4}, {7, 3, 1}, {0, 1, 2}};
  EXPECT_EQ(out, want);
}

TEST(PuzzleModel, GridOperations) {
  PuzzleModel m;
  m.Resize(3, 2);
  m.grid = {0 | cell::GuessFlag, 31 | cell::GuessFlag, 3 | cell::HintFlag, 15, 31, 5};
  EXPECT_TRUE(m.HasGuesses());
  int r = -1, c = -1;
  EXPECT_TRUE(m.FindFirstHint(r, c));
  EXPECT_EQ(r, 0);
  EXPECT_EQ(c, 2);
  PuzzleModel cancel = m;
  cancel.CancelGuesses();
  EXPECT_EQ(cancel.grid, (Grid{15, 15, 3, 15, 31, 5}));
  PuzzleModel strip = m;
  strip.StripFlags();
  EXPECT_EQ(strip.grid, (Grid{0, 31, 3, 15, 31, 5}));
  PuzzleModel pic = m;
  pic.ToPicture();
  EXPECT_EQ(pic.grid, (Grid{0, 15, 3, 15, 15, 5}));
  PuzzleModel cross = m;
  cross.CrossOutUnknown();
  EXPECT_EQ(cross.grid[3], 31);
  EXPECT_FALSE(m.IsComplete());
  EXPECT_TRUE(cross.IsComplete());
  m.ClearHints();
  EXPECT_FALSE(m.FindFirstHint(r, c));
  PuzzleModel fresh;
  fresh.CrossOutUnknown();
  EXPECT_EQ(fresh.grid.size(), 225u);
  EXPECT_EQ(fresh.grid[0], 31);
  EXPECT_FALSE(PuzzleModel().IsComplete());
}

TEST(PuzzleModel, ComputeFillPercent) {
  struct Probe : PuzzleModel, ProgressListener {
    std::vector<int> calls;
    Probe() { SetProgressListener(this); }
    void ProgressSet(int p) override { calls.push_back(p); }
  };
  Probe m;
  EXPECT_EQ(m.ComputeFillPercent(false), 0);
  EXPECT_EQ(m.calls, std::vector<int>{0}) << "without a grid it always notifies 0";
  m.Resize(3, 3);
  m.GetGrid(true);
  m.Cell(0, 0) = 31;  // crosses count as known
  m.Cell(1, 1) = 2;
  EXPECT_EQ(m.ComputeFillPercent(false), 22);
  EXPECT_EQ(m.knownCells, 2);
  EXPECT_EQ(m.progressPercent, 22);
  EXPECT_EQ(m.calls.size(), 1u);
  EXPECT_EQ(m.ComputeFillPercent(true), 22);
  EXPECT_EQ(m.calls.back(), 22);
  m.RefreshProgress();
  EXPECT_EQ(m.calls.size(), 2u) << "outside solving mode nothing happens";
  m.solvingMode = true;
  m.RefreshProgress();
  EXPECT_EQ(m.calls.back(), 22);
  m.SetProgress(250);
  EXPECT_EQ(m.Progress(), 100);
  EXPECT_EQ(m.calls.back(), 100) << "the listener hears the capped value";
  PuzzleModel copy = m;
  copy.SetProgress(5);
  EXPECT_EQ(m.calls.back(), 100) << "a copy of the model does not carry the listener";
  const size_t heard = m.calls.size();
  static_cast<PuzzleModel &>(m) = copy;
  m.SetProgress(7);
  EXPECT_EQ(m.calls.size(), heard + 1) << "assigning a model keeps the target's listener";
}

TEST(PuzzleModel, SnapshotAndLeaveSolvingMode) {
  PuzzleModel one = WithPicture({"0.", ".0"});
  one.SaveSnapshot();
  ASSERT_EQ(one.snapshot.size(), 1u);
  one.solvingMode = true;
  one.grid = {31, 15, 0 | cell::GuessFlag, 0};
  one.variants.push_back(Grid{0, 0, 0, 0});
  one.rowLines[0].clues = {{1, 0, true}};
  one.rowLines[0].error = true;
  PuzzleModel keep = one;
  keep.LeaveSolvingMode(true);
  EXPECT_FALSE(keep.solvingMode);
  EXPECT_EQ(keep.grid, (Grid{15, 15, 0, 0}));
  EXPECT_TRUE(keep.snapshot.empty());
  EXPECT_FALSE(keep.rowLines[0].clues[0].done);
  EXPECT_FALSE(keep.rowLines[0].error);
  one.LeaveSolvingMode(false);
  EXPECT_EQ(one.grid, (Grid{0, 15, 15, 0}));
  EXPECT_TRUE(one.variants.empty());
  EXPECT_TRUE(one.snapshot.empty());
  one.LeaveSolvingMode(false);  // not in solving mode: nothing happens
  EXPECT_EQ(one.grid, (Grid{0, 15, 15, 0}));

  // Several variants: the snapshot keeps their order and comes back as the variants.
  PuzzleModel many = WithPicture({"..", ".."});
  many.variants = {Grid{0, 15, 15, 0}, Grid{15, 0, 0, 15}};
  many.SaveSnapshot();
  ASSERT_EQ(many.snapshot.size(), 2u);
  EXPECT_EQ(many.snapshot[0], (Grid{0, 15, 15, 0}));
  many.solvingMode = true;
  many.variants.clear();
  many.grid = {0, 31, 15, 15};
  many.LeaveSolvingMode(false);
  ASSERT_EQ(many.variants.size(), 2u);
  EXPECT_EQ(many.variants[0], (Grid{0, 15, 15, 0}));
  EXPECT_EQ(many.variants[1], (Grid{15, 0, 0, 15}));
  EXPECT_EQ(many.grid, (Grid{0, 31, 15, 15})) << "the grid keeps its solving state";

  // No snapshot: the puzzle had no picture.
  PuzzleModel bare;
  bare.GetGrid(true);
  bare.solvingMode = true;
  bare.LeaveSolvingMode(false);
  EXPECT_FALSE(bare.HasGrid());
}

TEST(PuzzleModel, ColourQueries) {
  PuzzleModel m;
  EXPECT_FALSE(m.IsMultiColour());
  EXPECT_EQ(m.ColourCount(), 1);
  m.InsertClue(true, 0, 0, 1, 0, false);
  m.InsertClue(false, 0, 0, 1, 0, false);
  EXPECT_FALSE(m.IsMultiColour());
  EXPECT_EQ(m.ColourCount(), 2);
  m.InsertClue(false, 4, 0, 1, 9, false);
  EXPECT_TRUE(m.IsMultiColour());
  EXPECT_TRUE(m.UsesColour(9));
  EXPECT_FALSE(m.UsesColour(3));
  EXPECT_EQ(m.ColourCount(), 3);
  m.rowLines[0].clues[0].done = true;
  m.rowLines[0].error = true;
  m.ClearMarks();
  EXPECT_FALSE(m.rowLines[0].clues[0].done);
  EXPECT_FALSE(m.rowLines[0].error);
}
