// The search on a pool of threads: the same solutions in the same order and the same
// result as the one search, whatever the number of threads and the limit.
#include "model/parallel_search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "model/brute_force.h"
#include "model/line_solver.h"
#include "model/set_search.h"
#include "model/solver_engine.h"

using namespace quadrill;
using quadrill::testing::AllSolutions;
using quadrill::testing::RandomPicture;
using quadrill::testing::SortInSearchOrder;

namespace {

struct Outcome {
  SolveResult result = SolveResult::NoSolution;
  std::vector<Grid> solutions;  // in the order kept
  long subtrees = 0;
  long parts = 0;
  double share = 0;
};

Grid ToGrid(const PuzzleModel &m, const uint16_t *sets) {
  Grid g(static_cast<size_t>(m.width * m.height));
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < m.width; ++c)
      g[static_cast<size_t>(r * m.width + c)] = static_cast<uint8_t>(
          m.candidateValues[static_cast<size_t>(__builtin_ctz(sets[r * work::Pitch + c]))] & 0x0F);
  return g;
}

// Searches from a working grid with the cells in `decided` fixed, on `threads` threads
// (0: SetSearch::Run alone), keeping at most `limit` solutions as the engine does. The
// sink skips the solutions whose first cell is `skipValue`, as the engine's depth check
// may skip some.
Outcome RunSearch(PuzzleModel m, const std::vector<std::pair<int, uint8_t>> &decided, int limit, int threads,
                  int skipValue = -1, SetSearch::Tuning tuning = {}) {
  for (auto &l : m.rowLines) SolverEngine::PrepareLine(l, m.width);
  for (auto &l : m.colLines) SolverEngine::PrepareLine(l, m.height);
  SolverEngine::BuildCandidateValues(m);
  std::vector<uint8_t> work(static_cast<size_t>(kMaxSide) * work::Pitch, work::Undecided);
  for (auto [i, v] : decided)
    work[static_cast<size_t>(i / m.width * work::Pitch + i % m.width)] = v == 15 ? work::Empty : v;
  const auto order = SolverEngine::ScanOrder(m.width, m.height);
  Outcome out;
  const auto keep = [&](Grid &&g) {
    if (static_cast<int>(out.solutions.size()) >= limit) return SolveResult::LimitReached;
    out.solutions.push_back(std::move(g));
    return SolveResult::Finished;
  };
  const auto skipped = [&](const Grid &g) { return skipValue >= 0 && g[0] == skipValue; };
  SetSearch search(
      m, work.data(), order, kMaxSearchDepth, {},
      [&](const uint16_t *sets) {
        Grid g = ToGrid(m, sets);
        return skipped(g) ? SolveResult::NoSolution : keep(std::move(g));
      },
      tuning);
  EXPECT_TRUE(search.Usable());
  if (threads == 0) {
    out.result = search.Run();
    out.share = search.TreeShare();
    return out;
  }
  if (!search.Prepare()) {
    out.share = search.TreeShare();
    return out;
  }
  ParallelSetSearch parallel(
      search, threads, limit, {},
      [&](const uint16_t *sets, int) -> std::optional<Grid> {
        Grid g = ToGrid(m, sets);
        if (skipped(g)) return std::nullopt;
        return g;
      },
      keep, {}, std::chrono::milliseconds(0));
  bool started = false;
  out.result = parallel.Run(started);
  EXPECT_TRUE(started);
  out.subtrees = parallel.Subtrees();
  out.parts = parallel.Parts();
  out.share = parallel.TreeShare();
  return out;
}

}  // namespace

TEST(ParallelSetSearch, SameSolutionsInTheSameOrderAsOneSearch) {
  std::mt19937 rng(53);
  long subtrees = 0;
  int multi = 0, limited = 0, none = 0;
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 24; ++iter) {
      PuzzleModel m = RandomPicture(rng, iter % 3 == 0 ? 16 : 11, colours, std::uniform_int_distribution<int>(35, 65)(rng));
      // Some runs start from a few cells of the picture, one of them changed, so that
      // some subtrees hold no solution at all.
      std::vector<std::pair<int, uint8_t>> decided;
      if (iter % 4 == 1) {
        for (int i = 0; i < m.width * m.height; ++i)
          if (std::uniform_int_distribution<int>(0, 99)(rng) < 6) decided.emplace_back(i, m.grid[static_cast<size_t>(i)]);
        if (!decided.empty()) decided.back().second = decided.back().second == 15 ? uint8_t{0} : uint8_t{15};
      }
      const int skipValue = iter % 5 == 2 ? 15 : -1;
      for (int limit : {1, 2, 1000}) {
        const Outcome want = RunSearch(m, decided, limit, 0, skipValue);
        multi += want.solutions.size() > 1;
        limited += want.result == SolveResult::LimitReached;
        none += want.result == SolveResult::NoSolution;
        for (int threads : {2, 5}) {
          const std::string what = "colours " + std::to_string(colours) + " iteration " + std::to_string(iter) +
                                   " limit " + std::to_string(limit) + " threads " + std::to_string(threads);
          const Outcome have = RunSearch(m, decided, limit, threads, skipValue);
          ASSERT_EQ(have.result, want.result) << what;
          ASSERT_EQ(have.solutions, want.solutions) << what;
          subtrees += std::max(have.subtrees - 1, 0L);
          if (have.result != SolveResult::LimitReached) {
            EXPECT_NEAR(have.share, 1.0, 1e-9) << what;
          }
        }
        if (want.result != SolveResult::LimitReached) {
          EXPECT_NEAR(want.share, 1.0, 1e-9);
        }
      }
    }
  }
  EXPECT_GT(multi, 10);
  EXPECT_GT(limited, 10);
  EXPECT_GT(none, 3);
  // How much is handed over depends on the threads' timing; some always is.
  EXPECT_GT(subtrees, 0) << "subtrees must be handed between threads";
}

// With the free-order question asked at every node from the start, idle threads answer
// parts of the questions; the answers, so the solutions and their order, stay those of
// the one search without any question, with and without the failed-state cache.
TEST(ParallelSetSearch, QuestionsAnsweredWithHelpKeepTheSolutions) {
  std::mt19937 rng(67);
  long parts = 0;
  int multi = 0, none = 0;
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 16; ++iter) {
      PuzzleModel m = RandomPicture(rng, iter % 2 == 0 ? 18 : 13, colours, std::uniform_int_distribution<int>(40, 60)(rng));
      std::vector<std::pair<int, uint8_t>> decided;
      if (iter % 4 == 3) {
        for (int i = 0; i < m.width * m.height; ++i)
          if (std::uniform_int_distribution<int>(0, 99)(rng) < 4) decided.emplace_back(i, m.grid[static_cast<size_t>(i)]);
        if (!decided.empty()) decided.back().second = decided.back().second == 15 ? uint8_t{0} : uint8_t{15};
      }
      for (int limit : {1, 2, 1000}) {
        const Outcome want = RunSearch(m, decided, limit, 0, -1, SetSearch::Tuning{false, -1});
        multi += want.solutions.size() > 1;
        none += want.result == SolveResult::NoSolution;
        for (const SetSearch::Tuning t : {SetSearch::Tuning{true, 0}, SetSearch::Tuning{false, 0}}) {
          const std::string what = "colours " + std::to_string(colours) + " iteration " + std::to_string(iter) +
                                   " limit " + std::to_string(limit) + " cache " + std::to_string(t.failedCache);
          const Outcome have = RunSearch(m, decided, limit, 6, -1, t);
          ASSERT_EQ(have.result, want.result) << what;
          ASSERT_EQ(have.solutions, want.solutions) << what;
          parts += have.parts;
        }
      }
    }
  }
  EXPECT_GT(multi, 5);
  EXPECT_GT(none, 2);
  // How much is handed over depends on the threads' timing; some always is.
  EXPECT_GT(parts, 0) << "parts of questions must be handed between threads";
}

TEST(ParallelSetSearch, EveryOrderedSolutionAgainstBruteForce) {
  std::mt19937 rng(59);
  for (int colours : {1, 2}) {
    for (int iter = 0; iter < 30; ++iter) {
      PuzzleModel m = RandomPicture(rng, 7, colours, std::uniform_int_distribution<int>(25, 60)(rng));
      auto want = AllSolutions(m);
      SortInSearchOrder(m, want);
      const Outcome have = RunSearch(m, {}, 100000, 4);
      ASSERT_EQ(have.result, want.empty() ? SolveResult::NoSolution : SolveResult::Finished);
      ASSERT_EQ(have.solutions, want) << "colours " << colours << " iteration " << iter;
    }
  }
}

TEST(ParallelSetSearch, EngineGivesTheSameOutcomeOnAnyNumberOfThreads) {
  std::mt19937 rng(61);
  for (int iter = 0; iter < 40; ++iter) {
    PuzzleModel m = RandomPicture(rng, 14, 1 + iter % 3, std::uniform_int_distribution<int>(25, 70)(rng));
    m.searchEnabled = true;
    for (int limit : {1, 2, 1000}) {
      PuzzleModel one = m, many = m;
      SolverOptions o;
      o.variantLimit = limit;
      o.threads = 1;
      const SolveResult a = SolverEngine(one, o).Run(false, false);
      o.threads = 4;
      o.aloneMs = iter % 2 == 0 ? 0 : 1;  // the pool takes over at once, or nearly
      const SolveResult b = SolverEngine(many, o).Run(false, false);
      const std::string what = "iteration " + std::to_string(iter) + " limit " + std::to_string(limit);
      ASSERT_EQ(a, b) << what;
      ASSERT_EQ(one.variants, many.variants) << what;
      ASSERT_EQ(one.grid, many.grid) << what;
      ASSERT_EQ(one.solvingMode, many.solvingMode) << what;
      ASSERT_EQ(one.knownCells, many.knownCells) << what;
      ASSERT_EQ(one.progressPercent, many.progressPercent) << what;
    }
  }
}

TEST(ParallelSetSearch, StopsPromptlyWithAnOrderedPrefix) {
  // Permutation matrices: 11! solutions, far more than the run will list before the stop.
  PuzzleModel m;
  m.Resize(11, 11);
  for (auto &l : m.rowLines) l.clues = {Clue{1, 0, false}};
  for (auto &l : m.colLines) l.clues = {Clue{1, 0, false}};
  m.searchEnabled = true;
  SolverOptions o;
  o.variantLimit = 1 << 30;
  o.threads = 4;
  o.aloneMs = 20;
  std::atomic<int> reports{0};
  std::atomic<bool> shareSeen{false};
  std::stop_source stop;
  SolveResult result = SolveResult::NoSolution;
  std::thread worker([&] {
    result = SolverEngine(m, o, stop.get_token(), [&](const SolverProgress &p) {
                 EXPECT_GE(p.ShownPercent(), 0);
                 EXPECT_LE(p.ShownPercent(), 100);
                 if (p.searching && p.treeShare > 0) shareSeen.store(true);
                 reports.fetch_add(1);
               }).Run(false, false);
  });
  // Long enough for the pool to take over from the run's own thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  while (reports.load() < 100 || !shareSeen.load()) std::this_thread::yield();
  stop.request_stop();
  worker.join();
  EXPECT_EQ(result, SolveResult::Finished);
  ASSERT_FALSE(m.variants.empty());
  EXPECT_TRUE(shareSeen.load());
  // The variants are the first ones of the one search, newest first.
  PuzzleModel few = m;
  few.variants.clear();
  o.threads = 1;
  o.variantLimit = static_cast<int>(m.variants.size());
  SolverEngine(few, o).Run(false, false);
  EXPECT_EQ(few.variants, m.variants);
}
