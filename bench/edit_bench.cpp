// The workshop's speed on an 80 x 80 colour puzzle: one mouse move of a line or ellipse drag at
// 300 % in the real view (the preview's changed cells redrawn and shown), a fill of the whole grid
// with its clue recompute, and ComputeCluesFromPicture alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "formats/puzzle_file.h"
#include "view/qt/child_frame.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/tools/picture_tools.h"
#include "view/tools/tool_driver.h"

using namespace quadrill;

namespace {

// Overlapping colour bands and rings, as a drawn colour picture has them.
void ColourPicture(PuzzleModel &m) {
  m.Resize(80, 80);
  m.GetGrid(true);
  for (int r = 0; r < 80; ++r)
    for (int c = 0; c < 80; ++c) {
      const int dx = c - 40, dy = r - 40;
      const int v = ((dx * dx + dy * dy) / 90 + (r + 2 * c) / 13) % 9;
      m.Cell(r, c) = v < 6 ? static_cast<uint8_t>(v + 1 + (v > 2 ? 3 : 0)) : cell::White;
    }
  m.ComputeCluesFromPicture();
}

// The program with the picture open in picture editing at 300 %.
struct Window {
  QTemporaryDir dir;
  std::unique_ptr<QuadrillApp> app;
  CPuzzleView *view = nullptr;

  Window() {
    setenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8().constData(), 1);
    PuzzleFileData data;
    ColourPicture(data.model);
    const QString path = dir.path() + "/colour.jcd";
    std::string error;
    SavePuzzleFile(path.toStdString(), data, FileKind::Native, error);
    app = std::make_unique<QuadrillApp>(
        ParseCommandLine({"quadrill", "--no-single-instance", "--no-navigator", "--settings", dir.path() + "/q.conf", path}));
    app->Start();
    app->frame()->OnCommand(Command::EditPicture);
    view = app->frame()->ActiveView();
    view->ApplyZoom(300);
    view->grab();
  }
  ~Window() {
    app->frame()->ActiveChildFrame()->document().setModified(false);
    app->Exit();
  }
  void Send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, at, view->viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &e);
  }
};

void DragMoves(benchmark::State &state, Command tool) {
  Window w;
  w.app->frame()->OnCommand(tool);
  // Near the top-left corner, which the window shows.
  const QPoint anchor = w.view->CellCenter(1, 1);
  w.Send(QEvent::MouseMove, anchor, Qt::NoButton, Qt::NoButton);
  w.Send(QEvent::MouseButtonPress, anchor, Qt::LeftButton, Qt::LeftButton);
  int i = 0;
  for (auto _ : state) {
    // The shape's far corner moves by one cell, back and forth.
    const QPoint at = w.view->CellCenter(8 + i % 2, 12 + i % 2);
    ++i;
    w.Send(QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
  }
  w.Send(QEvent::MouseButtonRelease, w.view->CellCenter(8, 12), Qt::LeftButton, Qt::NoButton);
  state.counters["cellPx"] = w.view->CellCenter(0, 1).x() - w.view->CellCenter(0, 0).x();
}

void BM_LineDragMove(benchmark::State &state) {
  DragMoves(state, Command::DrawLine);
}
BENCHMARK(BM_LineDragMove)->Unit(benchmark::kMicrosecond);

void BM_EllipseDragMove(benchmark::State &state) {
  DragMoves(state, Command::DrawEllipse);
}
BENCHMARK(BM_EllipseDragMove)->Unit(benchmark::kMicrosecond);

// A host that draws nothing: the fill's own work and the clue recompute.
class QuietHost : public ToolHost {
 public:
  PuzzleModel model;
  PuzzleModel &Model() override { return model; }
  ToolOptions Options() const override { return ToolOptions{false, false, false, false, false}; }
  void RedrawCell(int, int) override {}
  void RedrawCellHatched(int, int) override {}
  void RedrawGridLines() override {}
  void RedrawAll() override {}
  void Repaint() override {}
  void UpdateViews() override {}
  void RefreshSizeBar() override {}
  void MoveCrossHair(int, int) override {}
  void SetStatusPane(StatusPane, int, int, int, int) override {}
  void ClearStatusPane(StatusPane) override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  void SetCursor(ToolCursor) override {}
  void ShowTooltip(std::string_view) override {}
  void HideTooltip() override {}
  void PushUndoState() override {}
  void MarkModified() override {}
  void ResumeTimerIfPaused() override {}
  bool CheckCompletion() override { return false; }
  uint8_t CurrentColour() override { return colour; }
  bool ConfirmHint() override { return false; }
  void AddHintPenalty() override {}
  void ShowMessage(std::string_view, std::string_view) override {}
  uint8_t colour = 0;
};

void BM_FillWholeGrid(benchmark::State &state) {
  QuietHost host;
  host.model.Resize(80, 80);
  host.model.GetGrid(true);
  ToolDriver driver(host);
  driver.SetTool(std::make_unique<FillTool>(host));
  const PointerEvent at{40, 40, true, {}};
  int i = 0;
  for (auto _ : state) {
    // Every cell changes colour every time.
    host.colour = static_cast<uint8_t>(i++ % 2);
    driver.ButtonDown(MouseButton::Left, at);
    benchmark::DoNotOptimize(host.model.grid.data());
  }
  state.counters["clues"] = host.model.rowLines[0].Count();
}
BENCHMARK(BM_FillWholeGrid)->Unit(benchmark::kMicrosecond);

void BM_ComputeCluesFromPicture80(benchmark::State &state) {
  PuzzleModel m;
  ColourPicture(m);
  int clues = 0;
  for (auto _ : state) {
    m.ComputeCluesFromPicture();
    benchmark::DoNotOptimize(m.rowLines.data());
  }
  for (const ClueLine &l : m.rowLines) clues += l.Count();
  state.counters["rowClues"] = clues;
}
BENCHMARK(BM_ComputeCluesFromPicture80)->Unit(benchmark::kMicrosecond);

}  // namespace
