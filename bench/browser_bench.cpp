// The puzzle browser's listing worker: the information pass over 1000 generated puzzle files
// with the cache cold and warm, and how soon the first rows of a 10 000-file folder are out.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "formats/puzzle_file.h"
#include "library/browser_listing.h"

using namespace quadrill;

namespace {

namespace fs = std::filesystem;

// A folder made once per run and removed at exit.
class Folder {
 public:
  explicit Folder(const std::string &name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string path() const { return path_.string(); }

 private:
  fs::path path_;
};

// 1000 .jcd puzzles from 5 x 5 to 80 x 80, black and white and in colour, some saved mid-solve.
const Folder &Puzzles() {
  static const Folder folder = [] {
    Folder f("quadrill-bench-puzzles");
    std::mt19937 rng(7);
    for (int i = 0; i < 1000; ++i) {
      PuzzleFileData data;
      PuzzleModel &m = data.model;
      const int w = 5 + static_cast<int>(rng() % 76), h = 5 + static_cast<int>(rng() % 76);
      const int colours = rng() % 3 == 0 ? 4 : 1;
      m.Resize(w, h);
      m.grid.assign(static_cast<size_t>(w) * h, 15);
      for (auto &c : m.grid) c = rng() % 2 ? static_cast<uint8_t>(rng() % colours) : uint8_t{15};
      m.ComputeCluesFromPicture();
      std::string error;
      SavePuzzleFile(f.path() + "/p" + std::to_string(i) + ".jcd", data, FileKind::Native, error);
    }
    return f;
  }();
  return folder;
}

// 10 000 small files, a tenth of them puzzles by name.
const Folder &ManyFiles() {
  static const Folder folder = [] {
    Folder f("quadrill-bench-many");
    for (int i = 0; i < 10000; ++i)
      std::ofstream(f.path() + "/f" + std::to_string(i) + (i % 10 == 0 ? ".jcd" : ".txt")) << "x";
    return f;
  }();
  return folder;
}

// Counts what arrives and notes when the first rows came.
class CountingSink : public ListingSink {
 public:
  void rowsFound(uint64_t, std::vector<BrowserRow> rows) override {
    if (rowsSeen == 0) firstRows = std::chrono::steady_clock::now();
    rowsSeen += rows.size();
    if (stopAtFirstRows) sync->stopAll();
  }
  void listingDone(uint64_t, int, bool) override {}
  void rowInfo(uint64_t, int, BrowserRow row) override { withInfo += row.hasInfo; }
  void progress(uint64_t, int) override {}
  void infoDone(uint64_t) override { done = true; }
  std::shared_ptr<BrowserSync> sync;
  bool stopAtFirstRows = false;
  size_t rowsSeen = 0, withInfo = 0;
  bool done = false;
  std::chrono::steady_clock::time_point firstRows;
};

ListingTask Task(const std::string &folder, std::shared_ptr<SharedPuzzleIndex> index,
                 std::shared_ptr<CountingSink> sink, const std::string &pattern) {
  ListingTask t;
  t.folder = folder;
  t.pattern = pattern;
  t.sync = std::make_shared<BrowserSync>();
  t.generation = t.sync->startGeneration();
  t.index = std::move(index);
  sink->sync = t.sync;
  t.sink = sink;
  return t;
}

void BM_InfoPassCold(benchmark::State &state) {
  const std::string folder = Puzzles().path();
  for (auto _ : state) {
    auto sink = std::make_shared<CountingSink>();
    RunListing(Task(folder, std::make_shared<SharedPuzzleIndex>(), sink, ".jcd"));
    if (sink->withInfo != 1000) state.SkipWithError("not every puzzle was read");
  }
  state.counters["files/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InfoPassCold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InfoPassWarm(benchmark::State &state) {
  const std::string folder = Puzzles().path();
  auto index = std::make_shared<SharedPuzzleIndex>();
  RunListing(Task(folder, index, std::make_shared<CountingSink>(), ".jcd"));
  for (auto _ : state) {
    auto sink = std::make_shared<CountingSink>();
    RunListing(Task(folder, index, sink, ".jcd"));
    if (sink->withInfo != 1000) state.SkipWithError("not every puzzle was found");
  }
  state.counters["files/s"] = benchmark::Counter(1000.0 * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InfoPassWarm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirstRowsOf10000Files(benchmark::State &state) {
  const std::string folder = ManyFiles().path();
  for (auto _ : state) {
    auto sink = std::make_shared<CountingSink>();
    sink->stopAtFirstRows = true;
    const auto start = std::chrono::steady_clock::now();
    RunListing(Task(folder, nullptr, sink, ".*"));
    if (sink->rowsSeen == 0) state.SkipWithError("no rows");
    state.SetIterationTime(std::chrono::duration<double>(sink->firstRows - start).count());
  }
}
BENCHMARK(BM_FirstRowsOf10000Files)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WholeListingOf10000Files(benchmark::State &state) {
  const std::string folder = ManyFiles().path();
  for (auto _ : state) {
    auto sink = std::make_shared<CountingSink>();
    RunListing(Task(folder, std::make_shared<SharedPuzzleIndex>(), sink, ".*"));
    if (!sink->done) state.SkipWithError("the pass did not finish");
  }
}
BENCHMARK(BM_WholeListingOf10000Files)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
