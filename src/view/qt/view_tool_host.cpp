// ViewToolHost: drawing through the view's off-screen picture, status panes through the frame, document calls.
#include "view/qt/view_tool_host.h"

#include <QCursor>
#include <QMessageBox>
#include <cstdio>

#include "document/frame_sink.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The main frame is the status bar's owner; a view outside one (a test, a dialog) has no panes.
FrameSink *Frame(CPuzzleView &view) {
  return dynamic_cast<FrameSink *>(view.window());
}

Qt::CursorShape CursorShape(ToolCursor cursor) {
  switch (cursor) {
    case ToolCursor::Pencil:
      return Qt::CrossCursor;
    case ToolCursor::Home:
    case ToolCursor::Left:
    case ToolCursor::Right:
      return Qt::SizeHorCursor;
    case ToolCursor::End:
    case ToolCursor::Up:
    case ToolCursor::Down:
      return Qt::SizeVerCursor;
    case ToolCursor::HintRow:
    case ToolCursor::HintColumn:
      return Qt::WhatsThisCursor;
    case ToolCursor::None:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

PuzzleModel &ViewToolHost::Model() {
  return view_.document();
}

ToolOptions ViewToolHost::Options() const {
  const CPuzzleDoc &doc = view_.document();
  ToolOptions o;
  o.solveMode = doc.solvingMode;
  o.solverRunning = doc.solverRunning();
  o.guessMode = doc.guessMode;
  o.autoMarking = doc.appOptions().autoMarkNumbers;
  o.pencilRectangles = doc.appOptions().pencilDrawsRectangles;
  return o;
}

void ViewToolHost::RedrawCell(int row, int col) {
  view_.QueueCellRedraw(row, col, false);
}

void ViewToolHost::RedrawCellHatched(int row, int col) {
  view_.QueueCellRedraw(row, col, true);
}

void ViewToolHost::RedrawGridLines() {
  view_.RedrawGridLinesNow();
}

void ViewToolHost::RedrawAll() {
  view_.RedrawWholePicture();
}

void ViewToolHost::Repaint() {
  view_.RepaintNow();
}

void ViewToolHost::UpdateViews() {
  CPuzzleDoc &doc = view_.document();
  doc.updateTitle();
  doc.updateAllViews();
}

void ViewToolHost::MoveCrossHair(int row, int col) {
  view_.ShareCrossHair(row, col);
}

void ViewToolHost::SetStatusPane(int paneId, int a, int b, int c, int d) {
  FrameSink *frame = Frame(view_);
  if (!frame) return;
  char text[64];
  if (paneId == status_pane::CellPosition)
    std::snprintf(text, sizeof text, "(%d,%d) (%d,%d)", a, b, c, d);
  else if (paneId == status_pane::ShapeSize)
    std::snprintf(text, sizeof text, "%dx%d", a, b);
  else
    std::snprintf(text, sizeof text, "%d", a);
  frame->SetStatusPane(paneId, text);
}

void ViewToolHost::ClearStatusPane(int paneId) {
  if (FrameSink *frame = Frame(view_)) frame->SetStatusPane(paneId, std::string());
}

void ViewToolHost::CaptureMouse() {
  // Qt sends the moves of a held button to the pressed widget already; the grab also keeps
  // them coming when a key starts a stroke without a button.
  if (captured_) return;
  captured_ = true;
  view_.viewport()->grabMouse();
}

void ViewToolHost::ReleaseMouse() {
  if (!captured_) return;
  captured_ = false;
  view_.viewport()->releaseMouse();
}

void ViewToolHost::SetCursor(ToolCursor cursor) {
  const Qt::CursorShape shape = CursorShape(cursor);
  if (view_.viewport()->cursor().shape() != shape) view_.viewport()->setCursor(shape);
}

void ViewToolHost::ShowTooltip(std::string_view text) {
  view_.ShowTip(Q(text));
}

void ViewToolHost::HideTooltip() {
  view_.HideTip();
}

void ViewToolHost::PushUndoState() {
  view_.document().pushUndoState();
}

void ViewToolHost::MarkModified() {
  view_.document().setModified(true);
}

void ViewToolHost::ResumeTimerIfPaused() {
  CPuzzleDoc &doc = view_.document();
  // A puzzle opened in game mode waits with its clock paused until the first move.
  if (doc.solvingMode && doc.timerPaused) doc.toggleTimerPause();
}

bool ViewToolHost::CheckCompletion() {
  return view_.document().checkCompletion(&view_);
}

uint8_t ViewToolHost::CurrentColour() {
  // Outside a main frame (a test, a dialog) strokes paint with the first colour.
  const FrameSink *frame = Frame(view_);
  const int colour = frame ? frame->CurrentColour() : 0;
  return static_cast<uint8_t>(colour >= 0 && colour < 15 ? colour : 0);
}

void ViewToolHost::SelectColour(int colour) {
  if (FrameSink *frame = Frame(view_)) frame->SelectColour(colour);
}

bool ViewToolHost::ConfirmHint() {
  return view_.document().confirmHint();
}

void ViewToolHost::AddHintPenalty() {
  view_.document().addHintPenalty();
}

void ViewToolHost::ShowMessage(std::string_view caption, std::string_view text) {
  QMessageBox::information(&view_, Q(caption), Q(text));
}

}  // namespace quadrill
