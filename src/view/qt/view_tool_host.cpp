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

// The frame a view reports to: the nearest window around it that takes the frame messages (the
// main frame, or the example frame of a test page). A view outside one (a test) has no panes.
FrameSink *Frame(CPuzzleView &view) {
  for (QWidget *w = view.parentWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (auto *frame = dynamic_cast<FrameSink *>(w)) return frame;
  return nullptr;
}

// The picture tools' cursors, with their hot spots: a thin cross with an open centre for the shapes,
// a pencil whose point, a bucket whose drop and a pipette whose tip is the hot spot.
QPixmap DrawPictureCursor(ToolCursor cursor, QPoint &hot) {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPen outline(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QPen ink(Qt::black, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const auto both = [&](const std::function<void()> &draw) {
    p.setPen(outline);
    draw();
    p.setPen(ink);
    draw();
  };
  switch (cursor) {
    case ToolCursor::PictureCross:
      hot = {15, 15};
      p.setRenderHint(QPainter::Antialiasing, false);
      both([&] {
        p.drawLine(15, 3, 15, 12);
        p.drawLine(15, 18, 15, 27);
        p.drawLine(3, 15, 12, 15);
        p.drawLine(18, 15, 27, 15);
      });
      break;
    case ToolCursor::PicturePencil: {
      hot = {3, 28};
      // The body runs from the point up to the right.
      const QPolygonF body({QPointF(3, 28), QPointF(6, 20), QPointF(22, 4), QPointF(27, 9), QPointF(11, 25)});
      p.setPen(outline);
      p.drawPolygon(body);
      p.setPen(ink);
      p.setBrush(QColor(250, 210, 90));
      p.drawPolygon(body);
      p.setBrush(Qt::black);
      p.drawPolygon(QPolygonF({QPointF(3, 28), QPointF(4.5, 24), QPointF(7, 26.5)}));
      p.drawLine(QPointF(6, 20), QPointF(11, 25));
      p.setBrush(QColor(230, 120, 140));
      p.drawPolygon(QPolygonF({QPointF(22, 4), QPointF(27, 9), QPointF(25, 11), QPointF(20, 6)}));
      break;
    }
    case ToolCursor::Fill: {
      hot = {4, 27};
      // A tipped bucket with paint running from its lip.
      const QPolygonF bucket({QPointF(9, 12), QPointF(18, 3), QPointF(29, 14), QPointF(20, 23)});
      p.setPen(outline);
      p.drawPolygon(bucket);
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawPolygon(bucket);
      p.drawLine(QPointF(18, 3), QPointF(14, 13));
      QPainterPath drop;
      drop.moveTo(9, 12);
      drop.cubicTo(3, 16, 2, 22, 4, 27);
      drop.cubicTo(7, 23, 8, 18, 11, 15);
      p.setPen(outline);
      p.drawPath(drop);
      p.setPen(ink);
      p.setBrush(Qt::black);
      p.drawPath(drop);
      break;
    }
    case ToolCursor::Picker: {
      hot = {3, 28};
      both([&] { p.drawLine(QPointF(3, 28), QPointF(16, 15)); });
      const QPolygonF tube({QPointF(12, 15), QPointF(20, 7), QPointF(24, 11), QPointF(16, 19)});
      p.setPen(outline);
      p.drawPolygon(tube);
      p.setPen(ink);
      p.setBrush(Qt::white);
      p.drawPolygon(tube);
      p.setBrush(Qt::black);
      p.drawEllipse(QPointF(24, 7), 4.5, 4.5);
      break;
    }
    default:
      hot = {8, 8};
      break;
  }
  return pixmap;
}

bool IsPictureCursor(ToolCursor cursor) {
  return cursor == ToolCursor::PictureCross || cursor == ToolCursor::PicturePencil || cursor == ToolCursor::Fill ||
         cursor == ToolCursor::Picker;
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
    case ToolCursor::PictureCross:
    case ToolCursor::PicturePencil:
    case ToolCursor::Fill:
    case ToolCursor::Picker:
    case ToolCursor::Move:
      break;
  }
  return pixmap;
}

const QCursor &ToolQCursor(ToolCursor cursor) {
  static std::map<ToolCursor, QCursor> made;
  auto it = made.find(cursor);
  if (it == made.end()) {
    if (cursor == ToolCursor::Move) {
      it = made.emplace(cursor, QCursor(Qt::SizeAllCursor)).first;
    } else if (IsPictureCursor(cursor)) {
      QPoint hot;
      const QPixmap pixmap = DrawPictureCursor(cursor, hot);
      it = made.emplace(cursor, QCursor(pixmap, hot.x(), hot.y())).first;
    } else {
      it = made.emplace(cursor, QCursor(DrawCursor(cursor), 8, 8)).first;
    }
  }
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

void ViewToolHost::RefreshSizeBar() {
  // The size pane and the menus follow a crop or a grown clue area.
  if (FrameSink *frame = Frame(view_)) frame->SwitchBarsToMode(view_.document());
}

void ViewToolHost::LiftSelection(int top, int left, int bottom, int right) {
  view_.LiftSelectionRect(top, left, bottom, right);
}

bool ViewToolHost::ConfirmCrop() {
  return view_.ConfirmCrop();
}

void ViewToolHost::MoveCrossHair(int row, int col) {
  view_.ShareCrossHair(row, col);
}

void ViewToolHost::TakeFocus() {
  view_.setFocus(Qt::MouseFocusReason);
}

void ViewToolHost::SetStatusPane(StatusPane pane, int a, int b, int c, int d) {
  // Packed as the frame message carries them; the pane's format takes as many as it has conversions.
  if (FrameSink *frame = Frame(view_)) frame->SetStatusPanePacked(pane, PackPaneValues(a, b, c, d));
}

void ViewToolHost::ClearStatusPane(StatusPane pane) {
  if (FrameSink *frame = Frame(view_)) frame->SetStatusPanePacked(pane, kClearPane);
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
