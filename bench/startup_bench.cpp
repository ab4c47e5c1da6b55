// Start-up to a shown main window (empty settings, no start page), on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <cstdlib>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"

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

}  // namespace
