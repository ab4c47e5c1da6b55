// Search on candidate sets: the failed-state cache and the free-order question prune
// only what holds no solution, and the line cache gives the line solver's own results,
// so every tuning lists the same solutions in the same order.
#include "model/set_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "model/brute_force.h"
#include "model/line_solver.h"
#include "model/solver_engine.h"

using namespace quadrill;
using quadrill::testing::AllSolutions;
using quadrill::testing::RandomPicture;
using quadrill::testing::SortInSearchOrder;

namespace {

struct Outcome {
  SolveResult result = SolveResult::NoSolution;
  std::vector<Grid> solutions;  // in the order found, palette values 0..15
  long freeNodes = 0, cacheHits = 0, lineHits = 0;
};

// Runs the search from a working grid in which the cells given in `decided` (picture
// values, 15 for empty) are fixed and the rest undecided; stops at the solution after
// `limit` as the engine does.
Outcome RunSearch(PuzzleModel m, const std::vector<std::pair<int, uint8_t>> &decided, int limit,
                  SetSearch::Tuning tuning) {
  for (auto &l : m.rowLines) SolverEngine::PrepareLine(l, m.width);
  for (auto &l : m.colLines) SolverEngine::PrepareLine(l, m.height);
  SolverEngine::BuildCandidateValues(m);
  std::vector<uint8_t> work(static_cast<size_t>(kMaxSide) * work::Pitch, work::Undecided);
  for (auto [i, v] : decided)
    work[static_cast<size_t>(i / m.width * work::Pitch + i % m.width)] = v == 15 ? work::Empty : v;
  const auto order = SolverEngine::ScanOrder(m.width, m.height);
  Outcome out;
  SetSearch search(
      m, work.data(), order, kMaxSearchDepth, {},
      [&](const uint16_t *sets) {
        if (static_cast<int>(out.solutions.size()) >= limit) return SolveResult::LimitReached;
        Grid g(static_cast<size_t>(m.width * m.height));
        for (int r = 0; r < m.height; ++r)
          for (int c = 0; c < m.width; ++c)
            g[static_cast<size_t>(r * m.width + c)] = static_cast<uint8_t>(
                m.candidateValues[static_cast<size_t>(__builtin_ctz(sets[r * work::Pitch + c]))] & 0x0F);
        out.solutions.push_back(std::move(g));
        return SolveResult::Finished;
      },
      tuning);
  EXPECT_TRUE(search.Usable());
  out.result = search.Run();
  out.freeNodes = search.FreeNodes();
  out.cacheHits = search.CacheHits();
  out.lineHits = search.LineCacheHits();
  return out;
}

}  // namespace

TEST(SetSearch, EveryTuningListsTheSameSolutions) {
  std::mt19937 rng(31);
  const SetSearch::Tuning plain{false, -1, false};
  const SetSearch::Tuning tunings[] = {{true, -1}, {false, 0}, {true, 0}, {true, 3}, {false, -1, true}, {true, 0, false}};
  long freeNodes = 0, cacheHits = 0, lineHits = 0;
  int multi = 0, limited = 0;
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 40; ++iter) {
      PuzzleModel m = RandomPicture(rng, iter % 4 == 0 ? 16 : 10, colours, std::uniform_int_distribution<int>(35, 65)(rng));
      // Some runs start from a few cells of the picture, which need not be the only
      // solution's cells, so that some states have no solution at all.
      std::vector<std::pair<int, uint8_t>> decided;
      if (iter % 3 == 0) {
        for (int i = 0; i < m.width * m.height; ++i)
          if (std::uniform_int_distribution<int>(0, 99)(rng) < 8) decided.emplace_back(i, m.grid[static_cast<size_t>(i)]);
        const auto colour = std::find_if(m.grid.begin(), m.grid.end(), [](uint8_t c) { return c != 15; });
        if (!decided.empty() && colour != m.grid.end())
          decided.back().second = decided.back().second == 15 ? *colour : uint8_t{15};
      }
      for (int limit : {1, 2, 1000}) {
        const std::string what = "colours " + std::to_string(colours) + " iteration " + std::to_string(iter) +
                                 " limit " + std::to_string(limit);
        const Outcome want = RunSearch(m, decided, limit, plain);
        multi += want.solutions.size() > 1;
        limited += want.result == SolveResult::LimitReached;
        for (const auto &t : tunings) {
          const Outcome have = RunSearch(m, decided, limit, t);
          const std::string how = " cache " + std::to_string(t.failedCache) + " oracle " +
                                  std::to_string(t.oracleAfterNodes) + " line cache " + std::to_string(t.lineCache);
          ASSERT_EQ(have.result, want.result) << what << how;
          ASSERT_EQ(have.solutions, want.solutions) << what << how;
          freeNodes += have.freeNodes;
          cacheHits += have.cacheHits;
          lineHits += have.lineHits;
        }
      }
    }
  }
  EXPECT_GT(multi, 10);
  EXPECT_GT(limited, 10);
  EXPECT_GT(freeNodes, 0) << "the free-order question must be asked";
  EXPECT_GT(cacheHits, 0) << "the cache must be hit";
  EXPECT_GT(lineHits, 1000) << "the line cache must be hit";
}

TEST(SetSearch, FreeOrderQuestionFromTheStartMatchesBruteForce) {
  std::mt19937 rng(37);
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 60; ++iter) {
      PuzzleModel m = RandomPicture(rng, 6, colours, std::uniform_int_distribution<int>(20, 70)(rng));
      auto want = AllSolutions(m);
      SortInSearchOrder(m, want);
      const Outcome have = RunSearch(m, {}, 1000, {true, 0});
      ASSERT_EQ(have.result, SolveResult::Finished);
      ASSERT_EQ(have.solutions, want) << "colours " << colours << " iteration " << iter;
    }
  }
}

// The free-order question guesses by the trial values' reach and tries the values that
// reached least first, and probing rounds after the first try only the cells on the
// lines the removals changed: on puzzles with many solutions, from the start and from
// fixed cells that may leave none, every solution still comes in search order.
TEST(SetSearch, FreeOrderBranchingAndProbingRoundsMatchBruteForce) {
  std::mt19937 rng(41);
  long freeNodes = 0;
  int multi = 0;
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 40; ++iter) {
      PuzzleModel m = RandomPicture(rng, 8, colours, std::uniform_int_distribution<int>(25, 60)(rng));
      auto want = AllSolutions(m);
      SortInSearchOrder(m, want);
      std::vector<std::pair<int, uint8_t>> decided;
      if (iter % 2 == 1) {
        const int cell = std::uniform_int_distribution<int>(0, m.width * m.height - 1)(rng);
        const uint8_t value = m.grid[static_cast<size_t>(cell)];
        decided.emplace_back(cell, value);
        std::erase_if(want, [&](const Grid &g) { return g[static_cast<size_t>(cell)] != value; });
      }
      multi += want.size() > 1;
      const std::string what = "colours " + std::to_string(colours) + " iteration " + std::to_string(iter);
      for (const SetSearch::Tuning t : {SetSearch::Tuning{true, 0}, SetSearch::Tuning{false, 0}}) {
        const Outcome have = RunSearch(m, decided, 100000, t);
        ASSERT_EQ(have.result, want.empty() ? SolveResult::NoSolution : SolveResult::Finished) << what;
        ASSERT_EQ(have.solutions, want) << what << " cache " << t.failedCache;
        freeNodes += have.freeNodes;
      }
    }
  }
  EXPECT_GT(multi, 10);
  EXPECT_GT(freeNodes, 100);
}
