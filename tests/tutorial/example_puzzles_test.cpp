// The example puzzles: their clues as the pictures give them, clue areas that hold them, one solution each.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/brute_force.h"
#include "model/solver_engine.h"
#include "tutorial/example_puzzles.h"

namespace quadrill {
namespace {

// The runs of a line of the picture, in reading order, as "number colour" pairs: the clue
// rule as a newcomer reads it off the picture (a change of colour ends a run too).
std::vector<std::pair<int, int>> Runs(const std::string &line) {
  std::vector<std::pair<int, int>> runs;
  for (size_t i = 0; i < line.size();) {
    const uint8_t c = ExampleCellColour(line[i]);
    size_t j = i;
    while (j < line.size() && ExampleCellColour(line[j]) == c) ++j;
    if (c != 15) runs.emplace_back(static_cast<int>(j - i), c);
    i = j;
  }
  return runs;
}

std::vector<std::pair<int, int>> Clues(const ClueLine &line) {
  std::vector<std::pair<int, int>> out;
  for (const Clue &c : line.clues) out.emplace_back(c.number, c.colour);
  return out;
}

Grid Picture(const ExamplePuzzle &p) {
  Grid g;
  for (std::string_view row : p.rows)
    for (char ch : row) g.push_back(ExampleCellColour(ch));
  return g;
}

TEST(ExamplePuzzles, TheFiveInOrderWithTheirSizes) {
  struct Want {
    const char *name;
    int w, h, rowSlots, colSlots;
    bool colour;
  };
  const Want want[] = {{"T1", 3, 3, 2, 1, false}, {"T2", 7, 6, 3, 2, false}, {"T3", 7, 7, 2, 2, false},
                       {"C1", 4, 4, 3, 2, true},  {"C2", 8, 6, 5, 4, true}};
  ASSERT_EQ(ExamplePuzzles().size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    const ExamplePuzzle &p = ExamplePuzzles()[i];
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(p.name, want[i].name);
    EXPECT_EQ(&GetExamplePuzzle(p.id), &p);
    PuzzleModel m;
    SetUpExampleModel(m, p);
    EXPECT_EQ(m.width, want[i].w);
    EXPECT_EQ(m.height, want[i].h);
    EXPECT_EQ(m.rowClueSlots, want[i].rowSlots);
    EXPECT_EQ(m.colClueSlots, want[i].colSlots);
    EXPECT_EQ(m.IsMultiColour(), want[i].colour);
    EXPECT_FALSE(m.solvingMode);
    EXPECT_EQ(m.grid, Picture(p));
  }
}

TEST(ExamplePuzzles, CluesAreTheRunsOfThePictureAndFillTheirAreas) {
  for (const ExamplePuzzle &p : ExamplePuzzles()) {
    SCOPED_TRACE(std::string(p.name));
    PuzzleModel m;
    SetUpExampleModel(m, p);
    size_t longestRow = 0, longestCol = 0;
    for (int r = 0; r < p.height; ++r) {
      const auto runs = Runs(std::string(p.rows[static_cast<size_t>(r)]));
      EXPECT_EQ(Clues(m.rowLines[static_cast<size_t>(r)]), runs) << "row " << r;
      longestRow = std::max(longestRow, runs.size());
    }
    for (int c = 0; c < p.width; ++c) {
      std::string column;
      for (std::string_view row : p.rows) column += row[static_cast<size_t>(c)];
      const auto runs = Runs(column);
      EXPECT_EQ(Clues(m.colLines[static_cast<size_t>(c)]), runs) << "column " << c;
      longestCol = std::max(longestCol, runs.size());
    }
    // The clue areas are as deep as the longest clue lists: nothing hidden, no empty slot.
    EXPECT_EQ(static_cast<size_t>(p.rowClueSlots), longestRow);
    EXPECT_EQ(static_cast<size_t>(p.colClueSlots), longestCol);
  }
}

TEST(ExamplePuzzles, EachHasOneSolutionThatLineLogicAloneFinds) {
  for (const ExamplePuzzle &p : ExamplePuzzles()) {
    SCOPED_TRACE(std::string(p.name));
    PuzzleModel m;
    SetUpExampleModel(m, p);
    // The enumeration knows nothing of the solver.
    const std::vector<Grid> all = testing::AllSolutions(m);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front(), Picture(p));

    // Line by line, without guessing: what the step hint and a newcomer can do.
    PuzzleModel logic = m;
    logic.searchEnabled = false;
    EXPECT_EQ(SolverEngine(logic, SolverOptions{}).Run(false, false), SolveResult::Finished);
    EXPECT_EQ(logic.knownCells, p.width * p.height) << "every cell decided";
    EXPECT_FALSE(logic.solvingMode) << "a run that decides every cell leaves the solution as the picture";
    EXPECT_EQ(logic.grid, Picture(p));
  }
}

}  // namespace
}  // namespace quadrill
