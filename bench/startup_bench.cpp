// Start-up to a shown main window (empty settings, no start page), on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "bench_puzzles.h"
#include "formats/puzzle_file.h"

namespace {

void BM_StartupToShownWindow(benchmark::State &state) {
  QTemporaryDir dir;
  setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
  const QString settings = dir.path() + "/q.conf";
  for (auto _ : state) {
    quadrill::QuadrillApp app(quadrill::ParseCommandLine({"quadrill", "--no-single-instance", "--settings", settings}));
    app.Start();
    QApplication::processEvents();
    benchmark::DoNotOptimize(app.frame()->isVisible());
    state.PauseTiming();
    app.Exit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

// The same with the 80 x 80 colour puzzle on the command line, opened as a game: every bar of
// a game shows (standard, size, palette, solving tools, statistics, status bar).
void BM_StartupWithEveryBar(benchmark::State &state) {
  QTemporaryDir dir;
  setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
  const QString settings = dir.path() + "/q.conf";
  const QString puzzle = dir.path() + "/bench.jcd";
  quadrill::PuzzleFileData data;
  data.model = quadrill::BenchColourPicture();
  std::string error;
  if (!quadrill::SavePuzzleFile(puzzle.toStdString(), data, quadrill::FileKind::Native, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    quadrill::QuadrillApp app(
        quadrill::ParseCommandLine({"quadrill", "--no-single-instance", "--settings", settings, puzzle}));
    app.Start();
    QApplication::processEvents();
    benchmark::DoNotOptimize(app.frame()->isVisible());
    state.PauseTiming();
    app.Exit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupWithEveryBar)->Unit(benchmark::kMillisecond);

}  // namespace
