// Whole-solver speed on the public and random sample puzzles, with a time budget per run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "formats/puzzle_file.h"
#include "model/solver_engine.h"

using namespace quadrill;

namespace {

constexpr auto kBudget = std::chrono::seconds(60);

// Stops the running solve when its budget is spent.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Loop(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Arm(std::stop_source *stop) {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = stop;
    deadline_ = std::chrono::steady_clock::now() + kBudget;
    wake_.notify_all();
  }
  void Disarm() {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = nullptr;
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
      if (stop_ && std::chrono::steady_clock::now() >= deadline_) {
        stop_->request_stop();
        stop_ = nullptr;
      }
      if (stop_)
        wake_.wait_until(lock, deadline_);
      else
        wake_.wait(lock);
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::stop_source *stop_ = nullptr;
  std::chrono::steady_clock::time_point deadline_;
  bool quit_ = false;
  std::thread thread_;
};

Watchdog &Dog() {
  static Watchdog dog;
  return dog;
}

double MaxRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void SolvePuzzle(benchmark::State &state, const PuzzleModel &puzzle, bool full, int threads = 1) {
  SolverOptions options;
  options.variantLimit = 2;
  options.threads = threads;
  SolveResult result = SolveResult::NoSolution;
  size_t variants = 0;
  bool stopped = false, solved = false;
  for (auto _ : state) {
    state.PauseTiming();
    PuzzleModel m = puzzle;
    m.searchEnabled = full;
    m.FreeGrid();
    m.solvingMode = false;
    std::stop_source stop;
    Dog().Arm(&stop);
    state.ResumeTiming();
    result = SolverEngine(m, options, stop.get_token()).Run(false, false);
    state.PauseTiming();
    Dog().Disarm();
    stopped = stop.stop_requested();
    variants = m.variants.size();
    solved = !m.solvingMode;
    state.ResumeTiming();
    if (stopped) {
      state.SkipWithError("NOT FINISHED: stopped at the 60 s budget");
      break;
    }
  }
  if (stopped) return;
  state.counters["solved"] = solved ? 1 : 0;
  state.counters["variants"] = static_cast<double>(variants);
  state.counters["result"] = static_cast<int>(result);
  state.counters["maxRssMB"] = MaxRssMb();
  state.counters["threads"] = threads;
  if (full) state.SetLabel(variants >= 2 ? "several solutions" : variants == 1 ? "unique" : "no solution");
  else state.SetLabel(solved ? "logic solves it" : "logic stalls");
}

std::string SharedDir() {
  if (const char *env = std::getenv("QUADRILL_SHARED")) return env;
  return QUADRILL_SHARED_DIR;
}

// What a run costs before the engine starts: the worker gets its own copy of the puzzle, and
// the document takes the result back by a move. Compare with logic/ and full2/ of the same puzzle.
void CopyForRun(benchmark::State &state, const PuzzleModel &puzzle) {
  for (auto _ : state) {
    PuzzleModel copy = puzzle;
    benchmark::DoNotOptimize(copy.grid.data());
    PuzzleModel back = std::move(copy);
    benchmark::DoNotOptimize(back.grid.data());
  }
}

}  // namespace

int main(int argc, char **argv) {
  const std::filesystem::path dir = std::filesystem::path(SharedDir()) / "bench";
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  for (const auto &entry : std::filesystem::directory_iterator(dir, ec)) {
    const auto ext = entry.path().extension().string();
    if (ext == ".non" || ext == ".jcross") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) std::cerr << "no sample puzzles in " << dir << "\n";
  static std::vector<PuzzleModel> puzzles;
  puzzles.reserve(files.size());
  for (const auto &f : files) {
    PuzzleFileData data;
    FileKind kind;
    std::string error;
    if (!LoadPuzzleFile(f.string(), data, kind, error)) {
      std::cerr << f.filename().string() << ": " << error << "\n";
      continue;
    }
    puzzles.push_back(std::move(data.model));
    const PuzzleModel *p = &puzzles.back();
    const std::string name = f.stem().string() + "/" + std::to_string(p->width) + "x" + std::to_string(p->height);
    benchmark::RegisterBenchmark(("logic/" + name).c_str(), [p](benchmark::State &s) { SolvePuzzle(s, *p, false); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("full2/" + name).c_str(), [p](benchmark::State &s) { SolvePuzzle(s, *p, true); })
        ->Unit(benchmark::kMillisecond);
    // The same on the threads the program gives a run (wall time is what counts).
    benchmark::RegisterBenchmark(("full2-threads/" + name).c_str(),
                                 [p](benchmark::State &s) { SolvePuzzle(s, *p, true, DefaultSearchThreads()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("copy/" + name).c_str(), [p](benchmark::State &s) { CopyForRun(s, *p); })
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
