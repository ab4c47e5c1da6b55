// Line step speed on 80-cell lines, and proof that it allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "model/line_solver.h"

namespace {
// Allocations made while the line step runs (the benchmark loop itself is not counted).
std::atomic<long long> gAllocations{0};
bool gCounting = false;
}

// Counts every allocation of the process; GCC cannot see that new and delete pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void *operator new(std::size_t n) {
  if (gCounting) gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void *p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }

using namespace quadrill;

namespace {

struct Sample {
  std::vector<uint16_t> words;
  std::vector<uint8_t> cells;  // working encoding, 80 cells
};

// A random picture line of `clues` blocks in `colours` colours, with about
// `decidedPercent` of its cells revealed.
std::vector<Sample> MakeSamples(int clues, int colours, int decidedPercent) {
  std::mt19937 rng(static_cast<unsigned>(clues * 131 + colours * 7 + decidedPercent));
  std::vector<Sample> out;
  while (out.size() < 64) {
    const int length = 80;
    // Spread the blocks: lengths drawn so that they fit with gaps.
    std::vector<int> len(static_cast<size_t>(clues));
    std::vector<uint8_t> col(static_cast<size_t>(clues));
    int used = 0;
    for (int i = 0; i < clues; ++i) {
      col[static_cast<size_t>(i)] = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, colours - 1)(rng));
      const int room = (length - used) / (clues - i) - 1;
      len[static_cast<size_t>(i)] = std::max(1, std::uniform_int_distribution<int>(1, std::max(1, room))(rng));
      used += len[static_cast<size_t>(i)] + 1;
    }
    std::vector<uint8_t> line(length, work::Empty);
    int pos = std::uniform_int_distribution<int>(0, std::max(0, length - used))(rng);
    bool fits = true;
    for (int i = 0; i < clues; ++i) {
      if (i > 0 && col[static_cast<size_t>(i)] == col[static_cast<size_t>(i - 1)]) ++pos;
      if (pos + len[static_cast<size_t>(i)] > length) fits = false;
      for (int k = 0; k < len[static_cast<size_t>(i)] && pos < length; ++k) line[static_cast<size_t>(pos++)] = col[static_cast<size_t>(i)];
      if (i + 1 < clues && std::uniform_int_distribution<int>(0, 3)(rng) == 0) ++pos;
    }
    if (!fits) continue;
    Sample s;
    for (int i = 0; i < clues; ++i)
      s.words.push_back(static_cast<uint16_t>(col[static_cast<size_t>(i)] << 8 | len[static_cast<size_t>(i)]));
    s.cells.resize(length);
    for (int p = 0; p < length; ++p)
      s.cells[static_cast<size_t>(p)] =
          std::uniform_int_distribution<int>(0, 99)(rng) < decidedPercent ? line[static_cast<size_t>(p)] : work::Undecided;
    out.push_back(std::move(s));
  }
  return out;
}

void BM_SolveLine(benchmark::State &state) {
  const int clues = static_cast<int>(state.range(0));
  const int colours = static_cast<int>(state.range(1));
  const int decided = static_cast<int>(state.range(2));
  const auto samples = MakeSamples(clues, colours, decided);
  std::vector<ClueLine> crossing(80);
  uint8_t work[80];
  size_t i = 0;
  const long long before = gAllocations.load();
  for (auto _ : state) {
    const Sample &s = samples[i++ & 63];
    std::copy(s.cells.begin(), s.cells.end(), work);
    gCounting = true;
    auto r = LineSolver::SolveWords(work, 1, 80, s.words.data(), static_cast<int>(s.words.size()), crossing.data());
    gCounting = false;
    benchmark::DoNotOptimize(r);
    benchmark::DoNotOptimize(work);
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["allocations"] = static_cast<double>(gAllocations.load() - before);
}

}  // namespace

// Arguments: clues, colours, percent of decided cells.
BENCHMARK(BM_SolveLine)
    ->ArgNames({"clues", "colours", "decided"})
    ->Args({1, 1, 0})
    ->Args({1, 1, 30})
    ->Args({10, 1, 0})
    ->Args({10, 1, 30})
    ->Args({10, 3, 0})
    ->Args({10, 3, 30})
    ->Args({40, 1, 30})
    ->Args({40, 3, 30});

BENCHMARK_MAIN();
