// Start-up to a shown main window (empty settings, no start page), on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "bench_puzzles.h"
#include "formats/puzzle_file.h"
#include "library/qt/navigator.h"

namespace {

// What main() does before the QApplication for the pages (qt_bench_main.cpp makes it).
const bool kPageHostPrepared = (quadrill::PreparePageHost(), true);

// Starts the program with `extra` arguments until its window is shown, once per iteration.
void StartToShownWindow(benchmark::State &state, const QString &settings, const QStringList &extra) {
  for (auto _ : state) {
    quadrill::QuadrillApp app(quadrill::ParseCommandLine(
        QStringList{"quadrill", "--no-single-instance", "--no-navigator", "--settings", settings} + extra));
    app.Start();
    QApplication::processEvents();
    benchmark::DoNotOptimize(app.frame()->isVisible());
    state.PauseTiming();
    app.Exit();
    state.ResumeTiming();
  }
}

void BM_StartupToShownWindow(benchmark::State &state) {
  QTemporaryDir dir;
  setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
  StartToShownWindow(state, dir.path() + "/q.conf", {});
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond);

// The same with the 80 x 80 colour puzzle on the command line, opened as a game: every bar of
// a game shows (standard, size, palette, solving tools, statistics, status bar).
void BM_StartupWithEveryBar(benchmark::State &state) {
  QTemporaryDir dir;
  setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
  const QString puzzle = dir.path() + "/bench.jcd";
  quadrill::PuzzleFileData data;
  data.model = quadrill::BenchColourPicture();
  std::string error;
  if (!quadrill::SavePuzzleFile(puzzle.toStdString(), data, quadrill::FileKind::Native, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  StartToShownWindow(state, dir.path() + "/q.conf", {puzzle});
}
BENCHMARK(BM_StartupWithEveryBar)->Unit(benchmark::kMillisecond);

// Start-up with the start page until its page has loaded and been filled. The first iteration
// starts WebEngine's processes, as a real start does; later ones find them running.
void BM_StartupWithNavigatorToFilledPage(benchmark::State &state) {
  QTemporaryDir dir;
  setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
  const QString settings = dir.path() + "/q.conf";
  for (auto _ : state) {
    quadrill::QuadrillApp app(quadrill::ParseCommandLine({"quadrill", "--no-single-instance", "--settings", settings}));
    app.Start();
    quadrill::CNavigatorFrame *navigator = app.frame()->NavigatorFrame();
    if (!navigator) {
      state.SkipWithError("no navigator at start-up");
      break;
    }
    bool loaded = false;
    QObject::connect(navigator->view(), &quadrill::HtmlPageHost::pageLoaded, [&loaded] { loaded = true; });
    QElapsedTimer guard;
    guard.start();
    while (!loaded && guard.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    // The page's first paint follows the fill's scripts.
    bool painted = false;
    navigator->view()->runScript(QStringLiteral("true"), [&painted](const QVariant &) { painted = true; });
    while (!painted && guard.elapsed() < 60000) QApplication::processEvents(QEventLoop::AllEvents, 5);
    state.PauseTiming();
    app.Exit();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupWithNavigatorToFilledPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
