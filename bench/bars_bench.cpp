// A full redraw of the window of an 80 x 80 colour puzzle (the view's whole picture dropped and
// the puzzle's window repainted at once), and the same with the whole main window repainted
// (the floating bars too), with no bar shown and with every bar shown, the main window at
// 1280 x 900 on the offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <cstdlib>
#include <memory>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "bench_puzzles.h"
#include "formats/puzzle_file.h"
#include "view/qt/puzzle_view_widget.h"

using namespace quadrill;

namespace {

void Redraw(benchmark::State &state, bool wholeMainWindow) {
  const bool everyBar = state.range(0) != 0;
  QTemporaryDir dir;
  setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
  PuzzleFileData data;
  data.model = BenchColourPicture();
  const QString path = dir.path() + "/bars.jcd";
  std::string error;
  if (!SavePuzzleFile(path.toStdString(), data, FileKind::Native, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  QuadrillApp app(
      ParseCommandLine({"quadrill", "--no-single-instance", "--no-navigator", "--settings", dir.path() + "/q.conf", path}));
  app.Start();
  CMainFrame *frame = app.frame();
  frame->OnCommand(Command::EditPicture);
  frame->showNormal();
  frame->resize(1280, 900);
  const auto bars = frame->findChildren<QToolBar *>();
  for (QToolBar *bar : bars) bar->setVisible(everyBar);
  frame->statusBar()->setVisible(everyBar);
  QApplication::processEvents();
  // Again, after the context bars had their say on the puzzle's mode.
  for (QToolBar *bar : bars) bar->setVisible(everyBar);
  QApplication::processEvents();
  CPuzzleView *view = frame->ActiveView();
  if (!view) {
    state.SkipWithError("no view");
    return;
  }
  // The puzzle's window in the workspace: its frame and the splitter's panes.
  QWidget *window = frame->ActiveChildFrame();
  if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) window = sub;
  const int tilesBefore = view->pictureRedraws();
  for (auto _ : state) {
    view->RedrawWholePicture();
    if (!wholeMainWindow) {
      window->repaint();
      continue;
    }
    frame->repaint();
    for (QToolBar *bar : bars)
      if (bar->isVisible() && bar->isWindow()) bar->repaint();
  }
  // The bars that showed through the runs (as many as there are, or none).
  int shown = 0;
  for (QToolBar *bar : bars) shown += bar->isVisible() ? 1 : 0;
  state.counters["bars"] = shown;
  // Tiles drawn per redraw: the whole visible picture each time.
  state.counters["tiles"] = benchmark::Counter(view->pictureRedraws() - tilesBefore, benchmark::Counter::kAvgIterations);
  state.counters["view_px"] = view->viewport()->width() * view->viewport()->height();
  frame->ActiveChildFrame()->document().setModified(false);
  app.Exit();
}
void BM_RedrawPuzzleWindow(benchmark::State &state) {
  Redraw(state, false);
}
void BM_RepaintMainWindow(benchmark::State &state) {
  Redraw(state, true);
}
BENCHMARK(BM_RedrawPuzzleWindow)->Arg(0)->Arg(1)->ArgNames({"every_bar"})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintMainWindow)->Arg(0)->Arg(1)->ArgNames({"every_bar"})->Unit(benchmark::kMillisecond);

}  // namespace
