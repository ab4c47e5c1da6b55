// ViewToolHost: drawing through the view's off-screen picture, status panes through the frame, document calls.
#include "view/qt/view_tool_host.h"

#include <QCursor>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

#include "common/format_text.h"
#include "document/frame_sink.h"
#include "platform/qt/qt_text.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill {

namespace {

// The main frame is the status bar's owner; a view outside one (a test, a dialog) has no panes.
FrameSink *Frame(CPuzzleView &view) {
  return dynamic_cast<FrameSink *>(view.window());
}

// The tools' cursors: a cross-hair whose centre is the hot spot, and beside it a sign of what
// a press does: a cell for painting, an arrow for the direction a held key fills in, a question
// mark over a row or a column for the hints.
QPixmap DrawCursor(ToolCursor cursor) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, false);
  const auto stroke = [&](const std::function<void()> &draw) {
    // White under black keeps the cursor visible on dark cells.
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::white);
    draw();
    p.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::black);
    draw();
  };
  stroke([&] {
    p.drawLine(8, 2, 8, 14);
    p.drawLine(2, 8, 14, 8);
  });
  const auto arrow = [&](QPoint from, QPoint to, bool both) {
    stroke([&] {
      p.drawLine(from, to);
      const QPoint d = to - from;
      const QPoint unit(d.x() > 0 ? 1 : d.x() < 0 ? -1 : 0, d.y() > 0 ? 1 : d.y() < 0 ? -1 : 0);
      const QPoint side(unit.y(), unit.x());
      const auto head = [&](QPoint tip, QPoint back) {
        p.drawPolygon(QPolygon({tip, tip - back * 4 + side * 3, tip - back * 4 - side * 3}));
      };
      head(to, unit);
      if (both) head(from, -unit);
    });
  };
  switch (cursor) {
    case ToolCursor::Pencil:
      stroke([&] { p.drawRect(17, 17, 9, 9); });
      break;
    case ToolCursor::Home:
      arrow({14, 23}, {30, 23}, true);
      break;
    case ToolCursor::End:
      arrow({23, 14}, {23, 30}, true);
      break;
    case ToolCursor::Left:
      arrow({30, 23}, {15, 23}, false);
      break;
    case ToolCursor::Right:
      arrow({15, 23}, {30, 23}, false);
      break;
    case ToolCursor::Up:
      arrow({23, 30}, {23, 15}, false);
      break;
    case ToolCursor::Down:
      arrow({23, 15}, {23, 30}, false);
      break;
    case ToolCursor::HintRow:
    case ToolCursor::HintColumn: {
      stroke([&] {
        if (cursor == ToolCursor::HintRow)
          p.drawRect(14, 27, 17, 3);
        else
          p.drawRect(27, 12, 3, 18);
      });
      QFont font = p.font();
      font.setBold(true);
      font.setPixelSize(14);
      p.setFont(font);
      QPainterPath path;
      path.addText(QPointF(15, 25), font, QStringLiteral("?"));
      p.setPen(QPen(Qt::white, 3));
      p.drawPath(path);
      p.fillPath(path, Qt::black);
      break;
    }
    case ToolCursor::None:
      break;
  }
  return pixmap;
}

const QCursor &ToolQCursor(ToolCursor cursor) {
  static std::map<ToolCursor, QCursor> made;
  auto it = made.find(cursor);
  if (it == made.end()) it = made.emplace(cursor, QCursor(DrawCursor(cursor), 8, 8)).first;
  return it->second;
}

}  // namespace

PuzzleModel &ViewToolHost::Model() {
  return view_.document().model();
}

ToolOptions ViewToolHost::Options() const {
  const CPuzzleDoc &doc = view_.document();
  ToolOptions o;
  o.solveMode = doc.model().solvingMode;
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

void ViewToolHost::TakeFocus() {
  view_.setFocus(Qt::MouseFocusReason);
}

void ViewToolHost::SetStatusPane(StatusPane pane, int a, int b, int c, int d) {
  FrameSink *frame = Frame(view_);
  if (!frame) return;
  // The pane's format takes as many of the values as it has conversions.
  const std::optional<StrId> format = PaneInfo(pane).format;
  frame->SetStatusPane(pane, format ? FormatStr(*format, {a, b, c, d}) : std::to_string(a));
}

void ViewToolHost::ClearStatusPane(StatusPane pane) {
  if (FrameSink *frame = Frame(view_)) frame->SetStatusPane(pane, std::string());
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
  if (cursor == shownCursor_) return;
  shownCursor_ = cursor;
  if (cursor == ToolCursor::None)
    view_.viewport()->setCursor(Qt::ArrowCursor);
  else
    view_.viewport()->setCursor(ToolQCursor(cursor));
}

void ViewToolHost::ShowTooltip(std::string_view text) {
  view_.ShowTip(ToQString(text));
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
  if (doc.model().solvingMode && doc.timerPaused()) doc.toggleTimerPause();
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
  QMessageBox::information(&view_, ToQString(caption), ToQString(text));
}

}  // namespace quadrill
