// The puzzle browser window on the offscreen platform: how soon a 10 000-file folder shows its
// first rows after it is chosen, all its rows, and every row's information.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "library/qt/puzzle_browser.h"

using namespace quadrill;

namespace {

namespace fs = std::filesystem;

// 10 000 files, a fifth of them small puzzles; made once and removed at exit.
struct ManyFiles {
  ManyFiles() : path(fs::temp_directory_path() / ("quadrill-bench-dialog-" + std::to_string(::getpid()))) {
    fs::create_directories(path);
    PuzzleFileData data;
    data.model.Resize(10, 10);
    data.model.grid.assign(100, 15);
    for (int i = 0; i < 100; i += 3) data.model.grid[static_cast<size_t>(i)] = 0;
    data.model.ComputeCluesFromPicture();
    std::string error;
    SavePuzzleFile((path / "p0.jcd").string(), data, FileKind::Native, error);
    for (int i = 0; i < 10000; ++i) {
      if (i % 5 == 0) {
        if (i) fs::copy_file(path / "p0.jcd", path / ("p" + std::to_string(i) + ".jcd"));
      } else {
        std::ofstream(path / ("f" + std::to_string(i) + ".txt")) << "x";
      }
    }
  }
  ~ManyFiles() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  fs::path path;
};

const ManyFiles &Files() {
  static const ManyFiles files;
  return files;
}

void BM_BrowserShowsAFolderOf10000Files(benchmark::State &state) {
  const QString folder = QString::fromStdString(Files().path.string());
  FilePromptDialog prompt;
  prompt.open = true;
  prompt.initialFolder = "/";
  prompt.filter = "All|.*||";
  double first = 0, all = 0, info = 0;
  for (auto _ : state) {
    auto index = std::make_shared<SharedPuzzleIndex>();
    PuzzleBrowser browser(prompt, index);
    browser.show();
    QElapsedTimer t;
    t.start();
    browser.showFolder(folder);
    qint64 firstMs = -1, allMs = -1;
    while (!browser.infoComplete()) {
      QApplication::processEvents(QEventLoop::AllEvents, 5);
      const int rows = browser.fileList()->topLevelItemCount();
      if (firstMs < 0 && rows > 0) firstMs = t.elapsed();
      if (allMs < 0 && rows == 10000) allMs = t.elapsed();
    }
    first += static_cast<double>(firstMs);
    all += static_cast<double>(allMs);
    info += static_cast<double>(t.elapsed());
    state.SetIterationTime(static_cast<double>(firstMs) / 1000.0);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["first_rows_ms"] = first / n;
  state.counters["all_rows_ms"] = all / n;
  state.counters["info_done_ms"] = info / n;
}
BENCHMARK(BM_BrowserShowsAFolderOf10000Files)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace
