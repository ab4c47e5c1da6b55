// Whole-puzzle solver: results, variant order against brute force, stop and progress.
#include "model/solver_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <string>
#include <thread>

#include "model/brute_force.h"
#include "model/line_solver.h"

using namespace quadrill;
using quadrill::testing::AllSolutions;
using quadrill::testing::RandomPicture;
using quadrill::testing::SortInSearchOrder;

namespace {

PuzzleModel FromClues(int w, int h, const std::vector<std::vector<int>> &rows, const std::vector<std::vector<int>> &cols) {
  PuzzleModel m;
  m.Resize(w, h);
  for (int r = 0; r < h; ++r)
    for (int n : rows[static_cast<size_t>(r)]) m.rowLines[static_cast<size_t>(r)].clues.push_back(Clue{n, 0, false});
  for (int c = 0; c < w; ++c)
    for (int n : cols[static_cast<size_t>(c)]) m.colLines[static_cast<size_t>(c)].clues.push_back(Clue{n, 0, false});
  return m;
}

SolveResult Solve(PuzzleModel &m, bool search, int limit = 1000, bool rowsFirst = true, bool reference = false) {
  m.searchEnabled = search;
  SolverOptions o;
  o.variantLimit = limit;
  o.rowsFirst = rowsFirst;
  o.referenceSearch = reference;
  return SolverEngine(m, o).Run(false, false);
}

// Runs the search and the line-logic reference search on copies of m and expects the
// same outcome in every detail the caller can see.
void ExpectSameAsReference(const PuzzleModel &m, int limit, bool rowsFirst, const std::string &what) {
  PuzzleModel fast = m, slow = m;
  const SolveResult a = Solve(fast, true, limit, rowsFirst, false);
  const SolveResult b = Solve(slow, true, limit, rowsFirst, true);
  ASSERT_EQ(a, b) << what;
  ASSERT_EQ(fast.variants, slow.variants) << what;
  ASSERT_EQ(fast.grid, slow.grid) << what;
  ASSERT_EQ(fast.solvingMode, slow.solvingMode) << what;
  ASSERT_EQ(fast.knownCells, slow.knownCells) << what;
  ASSERT_EQ(fast.progressPercent, slow.progressPercent) << what;
  ASSERT_EQ(fast.rowErrors, slow.rowErrors) << what;
  ASSERT_EQ(fast.colErrors, slow.colErrors) << what;
  ASSERT_EQ(fast.solvedPercent, slow.solvedPercent) << what;
}

}  // namespace

TEST(SolverEngine, ScanOrderCoversEveryCellOnce) {
  for (auto [w, h] : {std::pair{5, 2}, {2, 5}, {3, 3}, {1, 1}, {80, 80}}) {
    const auto order = SolverEngine::ScanOrder(w, h);
    ASSERT_EQ(order.size(), static_cast<size_t>(w * h));
    std::vector<int> seen(80 * 80, 0);
    for (uint16_t e : order) {
      const int pos = e & 0x7FFF, r = pos / 80, c = pos % 80;
      ASSERT_LT(r, h);
      ASSERT_LT(c, w);
      ASSERT_EQ((e & 0x8000) != 0, r < c) << "row part holds the cells right of the diagonal";
      ++seen[static_cast<size_t>(pos)];
    }
    for (int v : seen) ASSERT_LE(v, 1);
  }
  // Shell 0 of a 3 x 3 grid: column 0 down, then row 0 from column 1.
  const auto o = SolverEngine::ScanOrder(3, 3);
  EXPECT_EQ(std::vector<uint16_t>(o.begin(), o.begin() + 5), (std::vector<uint16_t>{0, 80, 160, 0x8001, 0x8002}));
}

TEST(SolverEngine, LogicOnlyPuzzle) {
  // A plus sign: line logic alone solves it.
  const auto make = [] { return FromClues(3, 3, {{1}, {3}, {1}}, {{1}, {3}, {1}}); };
  PuzzleModel off = make();
  off.solvingMode = true;
  EXPECT_EQ(Solve(off, false), SolveResult::Finished);
  EXPECT_FALSE(off.solvingMode);
  EXPECT_EQ(off.grid, (Grid{15, 0, 15, 0, 0, 0, 15, 0, 15}));
  EXPECT_TRUE(off.variants.empty());
  EXPECT_EQ(off.progressPercent, 100);
  EXPECT_TRUE(off.rowLines[0].packed.empty()) << "scratch is freed after the run";

  PuzzleModel on = make();
  EXPECT_EQ(Solve(on, true), SolveResult::Finished);
  ASSERT_EQ(on.variants.size(), 1u);
  EXPECT_EQ(on.variants[0], on.grid);
}

TEST(SolverEngine, TwoByTwoWithTwoSolutions) {
  const auto make = [] { return FromClues(2, 2, {{1}, {1}}, {{1}, {1}}); };
  PuzzleModel m = make();
  EXPECT_EQ(Solve(m, true), SolveResult::Finished);
  ASSERT_EQ(m.variants.size(), 2u);
  // Empty is tried first: the solution with the upper-left cell empty is found first
  // and so ends up last.
  EXPECT_EQ(m.variants[1], (Grid{15, 0, 0, 15}));
  EXPECT_EQ(m.variants[0], (Grid{0, 15, 15, 0}));
  EXPECT_FALSE(m.solvingMode);

  PuzzleModel limited = make();
  EXPECT_EQ(Solve(limited, true, 1), SolveResult::LimitReached);
  ASSERT_EQ(limited.variants.size(), 1u);
  EXPECT_EQ(limited.variants[0], (Grid{15, 0, 0, 15}));

  PuzzleModel logic = make();
  EXPECT_EQ(Solve(logic, false), SolveResult::Finished);
  EXPECT_TRUE(logic.solvingMode);
  EXPECT_EQ(logic.grid, (Grid{15, 15, 15, 15}));
  EXPECT_TRUE(logic.variants.empty());
}

TEST(SolverEngine, ContradictionsAndDegenerateRuns) {
  PuzzleModel bad = FromClues(2, 2, {{2}, {2}}, {{1}, {1}});
  EXPECT_EQ(Solve(bad, true), SolveResult::NoSolution);
  EXPECT_TRUE(bad.solvingMode);
  EXPECT_GT(bad.rowErrors + bad.colErrors, 0);

  PuzzleModel zero;
  zero.width = zero.height = 0;
  EXPECT_EQ(Solve(zero, true), SolveResult::NoSolution);

  PuzzleModel setup = FromClues(2, 2, {{1}, {1}}, {{1}, {1}});
  setup.GetGrid(true);
  setup.grid = {0, 31, 15, 0};
  EXPECT_EQ(SolverEngine(setup, {}).Run(false, true), SolveResult::Finished);
  EXPECT_TRUE(setup.solvingMode);
  EXPECT_EQ(setup.grid, (Grid{15, 15, 15, 15}));
}

TEST(SolverEngine, ContinueKeepsDecidedCells) {
  PuzzleModel m = FromClues(2, 2, {{1}, {1}}, {{1}, {1}});
  m.GetGrid(true);
  m.grid = {0, 15, 15, 15};
  m.searchEnabled = true;
  EXPECT_EQ(SolverEngine(m, {}).Run(true, false), SolveResult::Finished);
  ASSERT_EQ(m.variants.size(), 1u);
  EXPECT_EQ(m.variants[0], (Grid{0, 15, 15, 0}));

  PuzzleModel wrong = FromClues(2, 2, {{1}, {1}}, {{1}, {1}});
  wrong.GetGrid(true);
  wrong.grid = {0, 0, 15, 15};
  EXPECT_EQ(SolverEngine(wrong, {}).Run(true, false), SolveResult::NoSolution);
}

TEST(SolverEngine, VariantsMatchBruteForceInSearchOrder) {
  std::mt19937 rng(5);
  int multi = 0;
  for (int colours : {1, 2, 3, 4}) {
    for (int iter = 0; iter < 150; ++iter) {
      PuzzleModel m = RandomPicture(rng, 6, colours, std::uniform_int_distribution<int>(20, 70)(rng));
      auto want = AllSolutions(m);
      SortInSearchOrder(m, want);
      std::reverse(want.begin(), want.end());  // newest first
      multi += want.size() > 1;
      for (bool rowsFirst : {true, false}) {
        PuzzleModel s = m;
        ASSERT_EQ(Solve(s, true, 1000, rowsFirst), SolveResult::Finished);
        ASSERT_EQ(std::vector<Grid>(s.variants.begin(), s.variants.end()), want)
            << "colours " << colours << " iteration " << iter << " rowsFirst " << rowsFirst;
      }
    }
  }
  EXPECT_GT(multi, 30) << "the sample must include puzzles with several solutions";
}

TEST(SolverEngine, SearchMatchesLineLogicSearch) {
  std::mt19937 rng(11);
  int multi = 0, limited = 0;
  for (int colours : {1, 2, 3, 4}) {
    for (int iter = 0; iter < 60; ++iter) {
      PuzzleModel m = RandomPicture(rng, 15, colours, std::uniform_int_distribution<int>(15, 75)(rng));
      for (int limit : {1, 2, 1000}) {
        const std::string what = "colours " + std::to_string(colours) + " iteration " + std::to_string(iter) +
                                 " limit " + std::to_string(limit);
        ExpectSameAsReference(m, limit, iter % 2 == 0, what);
        PuzzleModel probe = m;
        const SolveResult r = Solve(probe, true, limit);
        multi += probe.variants.size() > 1;
        limited += r == SolveResult::LimitReached;
      }
    }
  }
  EXPECT_GT(multi, 20) << "the sample must include puzzles with several solutions";
  EXPECT_GT(limited, 20) << "the sample must reach the variant limit";
}

TEST(SolverEngine, SearchMatchesLineLogicSearchFromPlayersCells) {
  // Continuing from cells the player decided, right or wrong, and with contradictory
  // lines ignored at the top level.
  std::mt19937 rng(23);
  int solved = 0, failed = 0;
  for (int iter = 0; iter < 200; ++iter) {
    PuzzleModel m = RandomPicture(rng, 12, 1 + iter % 3, std::uniform_int_distribution<int>(20, 70)(rng));
    for (auto &c : m.grid) {
      const int roll = std::uniform_int_distribution<int>(0, 99)(rng);
      c = roll < 90 ? cell::Unknown : roll < 99 ? c : (c == cell::White ? uint8_t{0} : cell::Cross);
      if (c == cell::White) c = cell::Cross;
    }
    for (bool ignore : {false, true}) {
      PuzzleModel fast = m, slow = m;
      fast.searchEnabled = slow.searchEnabled = true;
      SolverOptions o;
      o.variantLimit = 50;
      o.ignoreErrors = ignore;
      const SolveResult a = SolverEngine(fast, o).Run(true, false);
      o.referenceSearch = true;
      const SolveResult b = SolverEngine(slow, o).Run(true, false);
      ASSERT_EQ(a, b) << iter;
      ASSERT_EQ(fast.variants, slow.variants) << iter;
      ASSERT_EQ(fast.grid, slow.grid) << iter;
      ASSERT_EQ(fast.solvingMode, slow.solvingMode) << iter;
      solved += !fast.variants.empty();
      failed += a == SolveResult::NoSolution;
    }
  }
  EXPECT_GT(solved, 20);
  EXPECT_GT(failed, 20);
}

TEST(SolverEngine, StopFromAnotherThreadAndProgress) {
  // Permutation matrices: 12! solutions, far more than the run will ever list.
  PuzzleModel m;
  std::atomic<int> calls{0};
  std::atomic<int> lastVariants{0};
  m.Resize(12, 12);
  for (auto &l : m.rowLines) l.clues = {Clue{1, 0, false}};
  for (auto &l : m.colLines) l.clues = {Clue{1, 0, false}};
  m.searchEnabled = true;
  SolverOptions o;
  o.variantLimit = 1 << 30;
  SolveResult result = SolveResult::NoSolution;
  std::stop_source stop;
  const auto progress = [&](const SolverProgress &p) {
    const int percent = p.percent, variants = p.variants;
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
    lastVariants.store(variants);
    calls.fetch_add(1);
  };
  std::thread worker([&] { result = SolverEngine(m, o, stop.get_token(), progress).Run(false, false); });
  while (calls.load() < 50) std::this_thread::yield();
  stop.request_stop();
  worker.join();
  EXPECT_EQ(result, SolveResult::Finished);
  EXPECT_FALSE(m.variants.empty());
  EXPECT_GE(static_cast<int>(m.variants.size()), lastVariants.load()) << "progress counts the variants found so far";
  EXPECT_FALSE(m.solvingMode) << "a run that found variants counts as solved";
}

TEST(SolverEngine, StepHintScansRememberedDirectionFirst) {
  PuzzleModel m = FromClues(5, 5, {{5}, {1}, {1}, {1}, {1}}, {{1}, {1}, {1}, {1}, {5}});
  SolverEngine(m, {}).Run(false, true);
  bool row = false;
  int line = -1;
  ASSERT_TRUE(FindStepHint(m, true, false, true, row, line));
  EXPECT_TRUE(row);
  EXPECT_EQ(line, 0);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(m.Cell(0, c), 0 | cell::HintFlag);
  ASSERT_TRUE(FindStepHint(m, false, false, true, row, line));
  EXPECT_FALSE(row);
  EXPECT_EQ(line, 0) << "column 0 now has its cell and the rest becomes crosses";

  PuzzleModel stuck = FromClues(2, 2, {{1}, {1}}, {{1}, {1}});
  SolverEngine(stuck, {}).Run(false, true);
  EXPECT_FALSE(FindStepHint(stuck, true, false, true, row, line));
}

TEST(SolverEngine, CandidateValues) {
  PuzzleModel m;
  m.rowLines[0].clues = {Clue{1, 4, false}, Clue{1, 0, false}};
  m.colLines[2].clues = {Clue{1, 9, false}, Clue{1, 4, false}};
  EXPECT_EQ(SolverEngine::BuildCandidateValues(m), 4);
  EXPECT_EQ(m.candidateValues[0], 31);
  EXPECT_EQ(m.candidateValues[1], 4);
  EXPECT_EQ(m.candidateValues[2], 0);
  EXPECT_EQ(m.candidateValues[3], 9);
}
