// CPuzzleView: layout by pane kind, zoom commands, hit test, and the picture shown from tiles drawn
// through the renderer.
#include "view/qt/puzzle_view_widget.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "common/strings.h"
#include "common/format_text.h"
#include "view/qt/child_frame.h"
#include "view/qt/view_tool_host.h"
#include "view/tools/clue_sum.h"
#include "view/tools/crs_cell_tool.h"
#include "view/tools/hint_tools.h"

namespace quadrill {

namespace {

// The tool's name of a key: the ones the solving tools react to by name, every other key as Other.
ToolKey ToToolKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Shift:
      return ToolKey::Shift;
    case Qt::Key_Control:
      return ToolKey::Control;
    case Qt::Key_Home:
      return ToolKey::Home;
    case Qt::Key_End:
      return ToolKey::End;
    case Qt::Key_Left:
      return ToolKey::Left;
    case Qt::Key_Right:
      return ToolKey::Right;
    case Qt::Key_Up:
      return ToolKey::Up;
    case Qt::Key_Down:
      return ToolKey::Down;
    case Qt::Key_Insert:
      return ToolKey::Insert;
    default:
      return ToolKey::Other;
  }
}

// The keys of keyboard play that stand for a button: Space for the left, X for the right (the
// same key gives Ч on a Russian layout).
std::optional<MouseButton> KeyButton(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Space:
      return MouseButton::Left;
    case Qt::Key_X:
    case 0x0427:  // Qt names a letter key by its capital: Ч
      return MouseButton::Right;
    default:
      return std::nullopt;
  }
}

// The step of an arrow key, row then column.
std::optional<std::pair<int, int>> ArrowStep(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Left:
      return std::pair{0, -1};
    case Qt::Key_Right:
      return std::pair{0, 1};
    case Qt::Key_Up:
      return std::pair{-1, 0};
    case Qt::Key_Down:
      return std::pair{1, 0};
    default:
      return std::nullopt;
  }
}

std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

}  // namespace

CPuzzleView::CPuzzleView(CPuzzleDoc &doc, CSplitterWin *splitter, OptionsSource options, QWidget *parent)
    : QAbstractScrollArea(parent),
      doc_(doc),
      splitter_(splitter),
      options_(std::move(options)),
      tiles_(splitter ? splitter->sharedTiles() : nullptr) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // Every pixel is painted from the tiles or the background, so Qt need not clear the viewport
  // first; a scroll moves what is shown and paints only what comes into view.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  if (splitter_) {
    state_.zoomPercent = splitter_->sharedZoom();
    state_.showGrid = splitter_->sharedShowGrid();
    variantIndex = splitter_->sharedVariant();
  }
  if (variantIndex == 0 && !doc_.model().variants.empty()) variantIndex = 1;
  toolHost_ = std::make_unique<ViewToolHost>(*this);
  tools_ = std::make_unique<ToolDriver>(*toolHost_);
  pictureTools_ = std::make_unique<ToolDriver>(*toolHost_);
  doc_.addView(this);
  RecalcLayout();
}

CPuzzleView::~CPuzzleView() {
  // The tool may still hold the capture; it goes before the host it draws through. A floating
  // selection goes without being pasted.
  tools_.reset();
  pictureTools_.reset();
  selection_ = FloatingSelection{};
  doc_.removeView(this);
}

RenderScene CPuzzleView::Scene() const {
  return RenderScene{doc_.model(),
                     doc_.style,
                     doc_.drawingResources(),
                     layout_,
                     state_,
                     !doc_.solverRunning() && doc_.model().solvingMode,
                     doc_.solverRunning(),
                     doc_.hintRowsNext,
                     options_ ? options_() : RenderOptions{}};
}

void CPuzzleView::SetPaneKind(int kind) {
  if (state_.paneKind == kind) return;
  state_.paneKind = kind;
  layout_.totalSize = {10, 10};
  RecalcLayout();
  InvalidatePicture();
  viewport()->update();
}

void CPuzzleView::SetVisibleGridRect(const GridRect &rect) {
  if (state_.visibleGridRect == rect) return;
  state_.visibleGridRect = rect;
  if (state_.paneKind == pane::Thumbnail) {
    tiles_.Invalidate();
    viewport()->update();
  }
}

bool CPuzzleView::RecalcLayout() {
  const LayoutInput input = LayoutInput::Of(doc_.model(), doc_.style, state_.zoomPercent, state_.paneKind);
  const bool changed = quadrill::RecalcLayout(layout_, input, measurer_);
  SyncTiles();
  UpdateScrollBars();
  return changed;
}

void CPuzzleView::SyncTiles() {
  // The layout counts the screen's logical pixels; the tiles count the device's, so that a
  // high-density screen shows sharp lines and numbers rather than a magnified picture.
  devicePixelRatio_ = std::max(viewport()->devicePixelRatioF(), 0.25);
  const int deviceDpi = static_cast<int>(std::lround(layout_.dpi * devicePixelRatio_));
  const QSize client = viewport()->size();
  const QSize device(static_cast<int>(std::ceil(client.width() * devicePixelRatio_)),
                     static_cast<int>(std::ceil(client.height() * devicePixelRatio_)));
  tiles_.SetGeometry(layout_, deviceDpi, device);
}

void CPuzzleView::InvalidatePicture() {
  tiles_.Invalidate();
  pendingCells_.clear();
  hatched_.clear();
}

void CPuzzleView::UpdateScrollBars() {
  const int w = layout_.ToPixels(layout_.scrollSize.cx), h = layout_.ToPixels(layout_.scrollSize.cy);
  const QSize client = viewport()->size();
  horizontalScrollBar()->setRange(0, std::max(0, w - client.width()));
  verticalScrollBar()->setRange(0, std::max(0, h - client.height()));
  horizontalScrollBar()->setPageStep(std::max(1, client.width()));
  verticalScrollBar()->setPageStep(std::max(1, client.height()));
  const int step = std::max(1, layout_.ToPixels(layout_.cellSize));
  horizontalScrollBar()->setSingleStep(step);
  verticalScrollBar()->setSingleStep(step);
}

void CPuzzleView::Refresh(bool relayout) {
  if (relayout) RecalcLayout();
  InvalidatePicture();
  viewport()->update();
}

void CPuzzleView::Redraw() {
  // A document change may have resized the puzzle or changed its style.
  doc_.refreshMarks();
  Refresh(true);
}

void CPuzzleView::ApplyZoom(int zoomPercent) {
  if (state_.zoomPercent == zoomPercent) return;
  state_.zoomPercent = zoomPercent;
  Refresh(true);
}

void CPuzzleView::ApplyShowGrid(bool show) {
  if (state_.showGrid == show) return;
  state_.showGrid = show;
  Refresh(false);
}

void CPuzzleView::ApplyCrossHair(int row, int col) {
  if (state_.crossHairRow == row && state_.crossHairCol == col) return;
  const int oldRow = state_.crossHairRow, oldCol = state_.crossHairCol;
  state_.crossHairRow = row;
  state_.crossHairCol = col;
  if (!tiles_.HasGeometry()) {
    viewport()->update();
    return;
  }
  state_.variantIndex = variantIndex;
  const RenderScene scene = Scene();
  const PuzzleRenderer renderer(scene);
  if (!renderer.CrossHairActive() && oldRow < 0 && oldCol < 0) return;
  // Each tile remembers where it shows the cross-hair and moves it when it is next shown: only
  // the strips of the old and the new row and column are repainted.
  UpdateLogical(renderer.CrossHairMoveRects(oldRow, oldCol));
}

void CPuzzleView::SplitPanesFollow() {
  if (splitter_) splitter_->ShareVariant(this);
}

int CPuzzleView::ComputeFitZoom(bool afterSolving) const {
  PuzzleLayout at100;
  quadrill::RecalcLayout(at100, LayoutInput::Of(doc_.model(), doc_.style, 100, pane::Whole), measurer_);
  const QSize client = ClientForFit();
  const Size twips{PixelsToTwips(client.width(), kScreenDpi), PixelsToTwips(client.height(), kScreenDpi)};
  return afterSolving ? FitZoomAfterSolving(twips, at100.totalSize) : FitZoom(twips, at100.totalSize);
}

QSize CPuzzleView::ClientForFit() const {
  if (splitter_ && splitter_->IsSplit()) {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize s = splitter_->size();
    return {std::max(1, s.width() - bar), std::max(1, s.height() - bar)};
  }
  return viewport()->size();
}

void CPuzzleView::FitZoomToWindow() {
  const int zoom = ComputeFitZoom(true);
  if (splitter_)
    splitter_->ShareZoom(this, zoom);
  else
    ApplyZoom(zoom);
}

namespace {

bool IsToolCommand(Command id) {
  return id == Command::PencilTool || id == Command::RectangleTool || id == Command::PixelTool ||
         id == Command::RowHintTool || id == Command::ColumnHintTool;
}

}  // namespace

CommandState CPuzzleView::ViewCommandState(Command id) const {
  if (const auto edit = EditCommandState(id)) return *edit;
  if (id == Command::ShowGrid) return {true, state_.showGrid};
  if (IsToolCommand(id)) return {!doc_.solverRunning() && doc_.model().solvingMode, ToolCommand() == id};
  const bool zoom = id == Command::ZoomIn || id == Command::ZoomOut || id == Command::ZoomFit;
  return {zoom, false};
}

Command CPuzzleView::ToolCommand() const {
  const GridTool *tool = tools_->Tool();
  if (!tool) return splitter_ ? splitter_->sharedSolveTool() : Command::PencilTool;
  // The most derived class decides: the hint tools and the rectangle derive from the pencil.
  if (typeid(*tool) == typeid(CrsCellToolRect)) return Command::RectangleTool;
  if (typeid(*tool) == typeid(CrsCellToolPixel)) return Command::PixelTool;
  if (typeid(*tool) == typeid(HintHTool)) return Command::RowHintTool;
  if (typeid(*tool) == typeid(HintVTool)) return Command::ColumnHintTool;
  return Command::PencilTool;
}

void CPuzzleView::ChooseSolveTool(Command tool) {
  switch (tool) {
    case Command::PencilTool:
      tools_->Choose<CrsCellTool>();
      break;
    case Command::RectangleTool:
      tools_->Choose<CrsCellToolRect>();
      break;
    case Command::PixelTool:
      tools_->Choose<CrsCellToolPixel>();
      break;
    case Command::RowHintTool:
      tools_->Choose<HintHTool>();
      break;
    case Command::ColumnHintTool:
      tools_->Choose<HintVTool>();
      break;
    default:
      break;
  }
}

void CPuzzleView::OnCommand(Command id) {
  if (EditCommand(id)) return;
  if (IsToolCommand(id)) {
    if (splitter_)
      splitter_->ShareSolveTool(id);
    else
      ChooseSolveTool(id);
    return;
  }
  int zoom = state_.zoomPercent;
  switch (id) {
    case Command::ZoomIn:
      zoom = ZoomIn(zoom);
      break;
    case Command::ZoomOut:
      zoom = ZoomOut(zoom);
      break;
    case Command::ZoomFit:
      zoom = ComputeFitZoom(false);
      break;
    case Command::ShowGrid:
      if (splitter_)
        splitter_->ShareShowGrid(this, !state_.showGrid);
      else
        ApplyShowGrid(!state_.showGrid);
      return;
    default:
      return;
  }
  if (splitter_)
    splitter_->ShareZoom(this, zoom);
  else
    ApplyZoom(zoom);
}

std::optional<CellPos> CPuzzleView::HitCell(Point logical) const {
  return quadrill::HitCell(layout_, logical, doc_.solverRunning());
}

QPoint CPuzzleView::PictureOrigin() const {
  const QSize client = viewport()->size();
  const Point at = PanePlacement(layout_, {client.width(), client.height()});
  return {at.x - horizontalScrollBar()->value(), at.y - verticalScrollBar()->value()};
}

Point CPuzzleView::ToLogical(QPoint device) const {
  const QPoint p = device - PictureOrigin();
  return {layout_.FromPixels(p.x()), layout_.totalSize.cy - layout_.FromPixels(p.y())};
}

QPoint CPuzzleView::DeviceOrigin() const {
  const QPoint origin = PictureOrigin();
  return {static_cast<int>(std::lround(origin.x() * devicePixelRatio_)),
          static_cast<int>(std::lround(origin.y() * devicePixelRatio_))};
}

void CPuzzleView::UpdateLogical(std::span<const Rect> rects) {
  const QPoint origin = DeviceOrigin();
  const qreal r = devicePixelRatio_;
  for (const Rect &logical : rects) {
    const QRect d = tiles_.Mapping().Map(logical).translated(origin);
    if (d.isEmpty()) continue;
    // Outward to whole logical pixels, and one more for the rounding of the mapping.
    const QRect v(
        QPoint(static_cast<int>(std::floor(d.left() / r)) - 1, static_cast<int>(std::floor(d.top() / r)) - 1),
        QPoint(static_cast<int>(std::ceil((d.right() + 1) / r)), static_cast<int>(std::ceil((d.bottom() + 1) / r))));
    const QRect shown = v.intersected(viewport()->rect());
    if (shown.isEmpty()) continue;
    dirty_ += shown;
    viewport()->update(shown);
  }
}

void CPuzzleView::paintEvent(QPaintEvent *event) {
  // A window moved to a screen of another pixel ratio gets tiles of that screen's pixels.
  if (viewport()->devicePixelRatioF() != devicePixelRatio_) SyncTiles();
  FlushCellRedraws();
  dirty_ = QRegion();
  QPainter painter(viewport());
  const qreal ratio = devicePixelRatio_;
  const QPoint origin = PictureOrigin(), device = DeviceOrigin();
  const QSize pixels = tiles_.PictureSize();
  const QRect shown(origin, QSize(static_cast<int>(pixels.width() / ratio), static_cast<int>(pixels.height() / ratio)));
  // Around the picture the window shows the puzzle's background colour.
  const QColor background = ToQColor(doc_.model().palette[15]);
  for (const QRect &r : event->region().subtracted(QRegion(shown))) painter.fillRect(r, background);
  if (tiles_.HasGeometry()) {
    state_.variantIndex = variantIndex;
    const RenderScene scene = Scene();
    const PuzzleRenderer renderer(scene);
    // Every change before now is in the tiles' log: the hint line they show is the current one.
    hintShown_ = renderer.HintShown();
    // The exposed part of the viewport in the picture's device pixels.
    QRegion area;
    for (const QRect &r : event->region()) {
      const QRect d(
          QPoint(static_cast<int>(std::floor(r.left() * ratio)), static_cast<int>(std::floor(r.top() * ratio))),
          QPoint(static_cast<int>(std::ceil((r.right() + 1) * ratio)) - 1,
                 static_cast<int>(std::ceil((r.bottom() + 1) * ratio)) - 1));
      area += d.translated(-device);
    }
    tiles_.Paint(painter, device, area, renderer, ratio);
    tiles_.EndFrame();
  }
  PaintOverlays(painter);
  PaintEditOverlays(painter);
}

void CPuzzleView::PaintOverlays(QPainter &painter) {
  // The hatch of the cells a measuring tool marks, inside the lines around each cell, as the
  // grid lines were drawn over it.
  if (!hatched_.empty() && tiles_.HasGeometry()) {
    const qreal ratio = devicePixelRatio_;
    const QPoint device = DeviceOrigin();
    const DrawingResources &res = doc_.drawingResources();
    const int pen = static_cast<int>(std::lround(
        std::max({res.grid.width, res.highlight.width, res.cursorGrid.width, res.cursorHighlight.width, 1}) * ratio));
    const int lo = pen - pen / 2, hi = pen / 2;
    painter.save();
    painter.setBrushOrigin(PictureOrigin());
    const PuzzleModel &m = doc_.model();
    for (const CellPos &c : hatched_) {
      if (c.row < 0 || c.row >= m.height || c.col < 0 || c.col >= m.width) continue;
      const QRect d =
          tiles_.Mapping()
              .Map(layout_.InPixels() ? layout_.ThumbnailCell(c.row, c.col) : layout_.GridCell(c.row, c.col))
              .translated(device)
              .adjusted(lo, lo, -hi, -hi);
      if (d.isEmpty()) continue;
      const int colour = m.Cell(c.row, c.col) & 0x1F;
      // Crosses and unknown cells show on the background, so their hatch takes the first colour.
      const int hatch = colour <= 15 ? 15 - colour : 0;
      painter.fillRect(QRectF(d.left() / ratio, d.top() / ratio, d.width() / ratio, d.height() / ratio),
                       QBrush(ToQColor(m.palette[static_cast<size_t>(hatch)]), Qt::FDiagPattern));
    }
    painter.restore();
  }
}

void CPuzzleView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  SyncTiles();
  UpdateScrollBars();
  emit scrolled(this);
}

void CPuzzleView::scrollContentsBy(int dx, int dy) {
  // What stays in view moves with the picture; only what comes into view is painted.
  viewport()->scroll(dx, dy);
  emit scrolled(this);
}

void CPuzzleView::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  emit activated(this);
}

void CPuzzleView::mousePressEvent(QMouseEvent *event) {
  setFocus(Qt::MouseFocusReason);
  emit activated(this);
  lastMouse_ = event->position().toPoint();
  if (const auto cell = HitCell(ToLogical(lastMouse_))) {
    state_.lastCellRow = cell->row;
    state_.lastCellCol = cell->col;
  }
  if (RouteButtonDown(*event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void CPuzzleView::mouseDoubleClickEvent(QMouseEvent *event) {
  // The tools count a double click as one more press.
  if (RouteButtonDown(*event)) {
    event->accept();
    return;
  }
  QAbstractScrollArea::mouseDoubleClickEvent(event);
}

bool CPuzzleView::RouteButtonDown(QMouseEvent &event) {
  if (PictureEditing() || ClueEditing()) return EditButtonDown(event);
  ToolDriver *tools = SolvingTools();
  const auto button = ToMouseButton(event.button());
  if (!tools || !button) return false;
  // Presses wait while a clue's value is shown.
  if (valueTip_) return true;
  const QPoint at = event.position().toPoint();
  if (*button == MouseButton::Middle) {
    const bool wasBusy = tools->Tool()->IsBusy();
    tools->ButtonDown(MouseButton::Middle, Pointer(event));
    const bool finished = wasBusy && !tools->Tool()->IsBusy();
    if (!finished)
      if (const auto clue = ClueAt(at)) StartValueTip(*clue);
    return true;
  }
  if (tools->ButtonDown(*button, Pointer(event))) return true;
  return ClueClick(*button, at);
}

void CPuzzleView::mouseReleaseEvent(QMouseEvent *event) {
  if (EditButtonUp(*event)) {
    event->accept();
    return;
  }
  ToolDriver *tools = SolvingTools();
  const auto button = ToMouseButton(event->button());
  if (tools && button) {
    tools->ButtonUp(*button);
    if (*button == MouseButton::Middle) EndValueTip();
    event->accept();
    return;
  }
  // Solving may have ended while the button was held; the grab must not outlive the press.
  toolHost_->ReleaseMouse();
  QAbstractScrollArea::mouseReleaseEvent(event);
}

void CPuzzleView::mouseMoveEvent(QMouseEvent *event) {
  if (state_.paneKind == pane::Thumbnail) return;
  lastMouse_ = event->position().toPoint();
  const ViewHit hit = HitTest(layout_, ToLogical(event->position().toPoint()));
  if (doc_.solverRunning()) {
    // The solver owns the grid: only the cursor tells the player so.
    toolHost_->ForgetCursor();
    viewport()->setCursor(hit.region == HitRegion::Grid ? Qt::BusyCursor : Qt::ArrowCursor);
    return;
  }
  if (EditMouseMove(*event)) return;
  // The cross-hair marks the cell under the mouse; off the grid there is none.
  if (hit.region == HitRegion::Grid)
    ShareCrossHair(hit.row, hit.col);
  else
    ShareCrossHair(-1, -1);
  ToolDriver *tools = SolvingTools();
  if (!tools) return;
  const PointerEvent e = Pointer(*event);
  if (!valueTip_) tools->Move(e);
  if (!valueTip_ && tools->Tool()->IsBusy()) ScrollTowards(lastMouse_);
  if (valueTip_ || (!e.onGrid && !tools->Tool()->IsBusy())) TrackClues(lastMouse_);
}

void CPuzzleView::leaveEvent(QEvent *event) {
  // With the capture the stroke goes on outside the window.
  if (ToolDriver *tools = SolvingTools(); tools && QWidget::mouseGrabber() != viewport()) tools->Leave();
  if (ToolDriver *tools = PictureTools(); tools && QWidget::mouseGrabber() != viewport()) tools->Leave();
  if (splitter_)
    splitter_->ShareCrossHair(this, -1, -1);
  else
    ApplyCrossHair(-1, -1);
  QAbstractScrollArea::leaveEvent(event);
}

void CPuzzleView::wheelEvent(QWheelEvent *event) {
  if (event->modifiers() & Qt::ControlModifier) {
    OnCommand(event->angleDelta().y() > 0 ? Command::ZoomIn : Command::ZoomOut);
    event->accept();
    return;
  }
  // Panes that do not scroll themselves pass the wheel to the grid pane beside them.
  if (splitter_ && (state_.paneKind == pane::ColumnClues || state_.paneKind == pane::RowClues ||
                    state_.paneKind == pane::Thumbnail)) {
    splitter_->WheelToGrid(event);
    return;
  }
  QAbstractScrollArea::wheelEvent(event);
}

// --- Input routing to the solving tool and its drawing ----------------------------------------

ToolDriver *CPuzzleView::SolvingTools() {
  // Solving mode wins over the editing flag, which only says what editing returns to.
  // While the solver runs its worker owns the model: no tool takes input.
  if (state_.paneKind == pane::Thumbnail || doc_.solverRunning() || !doc_.model().solvingMode) return nullptr;
  // A pane starts with the tool its window uses (the pencil at first); the tool then stays
  // across mode changes.
  if (!tools_->Tool()) ChooseSolveTool(splitter_ ? splitter_->sharedSolveTool() : Command::PencilTool);
  return tools_.get();
}

PointerEvent CPuzzleView::Pointer(const QMouseEvent &event) const {
  const Point p = ToLogical(event.position().toPoint());
  PointerEvent e;
  const int cell = std::max(1, layout_.cellSize);
  // Floor division: points left of or above the picture give negative lattice cells.
  const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  e.col = floorDiv(p.x, cell) - (layout_.L + 1);
  e.row = floorDiv(layout_.totalSize.cy - p.y, cell) - (layout_.T + 1);
  if (const auto hit = HitCell(p)) {
    e.row = hit->row;
    e.col = hit->col;
    e.onGrid = true;
  }
  e.mods.shift = event.modifiers() & Qt::ShiftModifier;
  e.mods.control = event.modifiers() & Qt::ControlModifier;
  return e;
}

void CPuzzleView::keyPressEvent(QKeyEvent *event) {
  if (EditKeyPress(event)) return;
  const ToolKey key = ToToolKey(event->key());
  ToolDriver *tools = SolvingTools();
  if (!tools) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  if (valueTip_) {
    event->accept();
    return;
  }
  // Keyboard play needs the tool free of the mouse: a stroke or a measurement the mouse began
  // keeps the arrows' meaning of a held button (the direction fills).
  const bool keyStroke = tools->KeyStrokeOpen();
  const bool mouseBusy = QGuiApplication::mouseButtons() != Qt::NoButton || (tools->Tool()->IsBusy() && !keyStroke);
  if (!mouseBusy) {
    if (const auto step = ArrowStep(event->key())) {
      // Inside a keyboard stroke the arrows extend it and are no direction keys to the tool.
      if (!keyStroke && !event->isAutoRepeat()) tools->KeyDown(key);
      tools->KeyCellMove(step->first, step->second, event->modifiers() & Qt::ShiftModifier);
      EnsureCellVisible(tools->CellRow(), tools->CellCol());
      event->accept();
      return;
    }
    if (const auto button = KeyButton(event->key());
        button && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      if (!event->isAutoRepeat()) {
        tools->KeyDown(key);
        tools->KeyButtonDown(*button);
      }
      event->accept();
      return;
    }
  }
  // A held key repeats; the tools want the change of state only.
  if (!event->isAutoRepeat()) {
    const bool wasBusy = tools->Tool()->IsBusy();
    tools->KeyDown(key);
    if (key == ToolKey::Shift && !wasBusy)
      if (const auto clue = ClueAt(lastMouse_)) StartValueTip(*clue);
  }
  if (key == ToolKey::Other)
    QAbstractScrollArea::keyPressEvent(event);
  else
    event->accept();
}

void CPuzzleView::keyReleaseEvent(QKeyEvent *event) {
  const ToolKey key = ToToolKey(event->key());
  ToolDriver *tools = SolvingTools();
  if (!tools) {
    QAbstractScrollArea::keyReleaseEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) {
    tools->KeyUp(key);
    if (key == ToolKey::Shift) {
      EndValueTip();
      tools->ShiftReleased();
    }
    if (const auto button = KeyButton(event->key()))
      tools->KeyButtonUp(*button, event->modifiers() & Qt::ShiftModifier);
  }
  if (key == ToolKey::Other)
    QAbstractScrollArea::keyReleaseEvent(event);
  else
    event->accept();
}

void CPuzzleView::EnsureCellVisible(int row, int col) {
  if (row < 0 || col < 0 || (state_.paneKind != pane::Whole && state_.paneKind != pane::Grid)) return;
  const QPoint centre = CellCenter(row, col);
  const int cell = layout_.ToPixels(layout_.cellSize);
  const QSize client = viewport()->size();
  const auto shift = [cell](int at, int size) { return at < cell ? at - cell : at > size - cell ? at - size + cell : 0; };
  if (const int dx = shift(centre.x(), client.width())) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  if (const int dy = shift(centre.y(), client.height())) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void CPuzzleView::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  EndValueTip();
  EditFocusLost();
  // The tooltip of a count is shown by Qt in its own window and does not take the focus.
  if (ToolDriver *tools = SolvingTools()) tools->FocusLost();
}

bool CPuzzleView::viewportEvent(QEvent *event) {
  // Another window took the mouse: no button-up will reach the stroke. Qt sends this to few
  // widgets; a dialog or popup also takes the focus, and the focus loss cancels the stroke too.
  if (event->type() == QEvent::UngrabMouse) {
    EndValueTip();
    if (ToolDriver *tools = SolvingTools()) tools->CaptureLost();
    if (ToolDriver *tools = PictureTools()) tools->CaptureLost();
    selection_.dragging = false;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void CPuzzleView::CancelToolOperation() {
  GridTool *tool = tools_->Tool();
  if (tool && tool->IsBusy()) tool->Cancel();
  // Undo restores the picture as it was before the fragment was lifted.
  HideClueCursor();
  selection_ = FloatingSelection{};
}

QPoint CPuzzleView::CellCenter(int row, int col) const {
  const Rect r = layout_.GridCell(row, col);
  const int x = (r.left + r.right) / 2, y = (r.bottom + r.top) / 2;
  return PictureOrigin() + QPoint(layout_.ToPixels(x), layout_.ToPixels(layout_.totalSize.cy - y));
}

// A logical rectangle in the window's (logical) pixels, relative to the picture's origin.
QRect CPuzzleView::PixelRect(const Rect &logical) const {
  const int left = layout_.ToPixels(logical.left), right = layout_.ToPixels(logical.right);
  const int top = layout_.ToPixels(layout_.totalSize.cy - logical.top);
  const int bottom = layout_.ToPixels(layout_.totalSize.cy - logical.bottom);
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void CPuzzleView::QueueCellRedraw(int row, int col, bool hatched) {
  pendingCells_.push_back({row, col});
  const auto at = std::find(hatched_.begin(), hatched_.end(), CellPos{row, col});
  if (hatched && at == hatched_.end()) hatched_.push_back({row, col});
  if (!hatched && at != hatched_.end()) hatched_.erase(at);
}

void CPuzzleView::FlushCellRedraws() {
  if (pendingCells_.empty()) return;
  // A picture without geometry is drawn whole when it gets one.
  if (!tiles_.HasGeometry()) {
    pendingCells_.clear();
    return;
  }
  const std::vector<CellPos> cells = std::move(pendingCells_);
  pendingCells_.clear();
  state_.variantIndex = variantIndex;
  const RenderScene scene = Scene();
  const PuzzleRenderer renderer(scene);
  std::vector<Rect> rects = renderer.CellRects(cells);
  const std::vector<Rect> hint = renderer.HintChangeRects(hintShown_);
  rects.insert(rects.end(), hint.begin(), hint.end());
  hintShown_ = renderer.HintShown();
  tiles_.Redraw(rects);
  UpdateLogical(rects);
}

void CPuzzleView::RedrawGridLinesNow() {
  // The tiles always show their lines as a fresh drawing does, and the hatch lies over the
  // tiles inside the lines: only the queued cells are left to draw.
  FlushCellRedraws();
}

void CPuzzleView::RedrawRect(const Rect &logical) {
  FlushCellRedraws();
  if (!tiles_.HasGeometry()) return;
  tiles_.Redraw(std::span(&logical, 1));
  UpdateLogical(std::span(&logical, 1));
}

void CPuzzleView::RedrawWholePicture() {
  RecalcLayout();
  InvalidatePicture();
  viewport()->update();
  // The other panes of the document show the same cells.
  for (DocView *v : doc_.views())
    if (v != this) v->Redraw();
}

void CPuzzleView::RepaintNow() {
  FlushCellRedraws();
  // What changed is painted now; the rest of the window stays as it is.
  if (dirty_.isEmpty())
    viewport()->repaint();
  else
    viewport()->repaint(dirty_);
}

QImage CPuzzleView::Picture() {
  FlushCellRedraws();
  if (!tiles_.HasGeometry()) return {};
  state_.variantIndex = variantIndex;
  const RenderScene scene = Scene();
  const PuzzleRenderer renderer(scene);
  hintShown_ = renderer.HintShown();
  return tiles_.Compose(QRect(QPoint(0, 0), tiles_.PictureSize()), renderer);
}

void CPuzzleView::ShareCrossHair(int row, int col) {
  if (splitter_)
    splitter_->ShareCrossHair(this, row, col);
  else
    ApplyCrossHair(row, col);
}

// --- Clues in solving mode: the value pane, the value and sum tooltip, clue clicks -------------

std::optional<ClueRef> CPuzzleView::ClueAt(QPoint device) const {
  const ViewHit hit = HitTest(layout_, ToLogical(device));
  ClueRef clue;
  if (hit.region == HitRegion::RowClues)
    clue = {true, hit.line, hit.slot};
  else if (hit.region == HitRegion::ColumnClues)
    clue = {false, hit.line, hit.slot};
  else
    return std::nullopt;
  // Only the numbers a line has count, not the empty places of its clue area.
  if (!ClueOf(clue)) return std::nullopt;
  return clue;
}

const Clue *CPuzzleView::ClueOf(const ClueRef &clue) const {
  const auto &lines = clue.row ? doc_.model().rowLines : doc_.model().colLines;
  if (clue.line < 0 || clue.line >= static_cast<int>(lines.size())) return nullptr;
  return lines[static_cast<size_t>(clue.line)].At(clue.slot);
}

QPoint CPuzzleView::ClueCenter(const ClueRef &clue) const {
  const Rect r = clue.row ? layout_.RowClueSlot(clue.line, clue.slot) : layout_.ColClueSlot(clue.line, clue.slot);
  const int x = (r.left + r.right) / 2, y = (r.bottom + r.top) / 2;
  return PictureOrigin() + QPoint(layout_.ToPixels(x), layout_.ToPixels(layout_.totalSize.cy - y));
}

void CPuzzleView::ShowTip(const QString &text) {
  if (!tip_) {
    tip_ = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
    tip_->setForegroundRole(QPalette::ToolTipText);
    tip_->setBackgroundRole(QPalette::ToolTipBase);
    tip_->setAutoFillBackground(true);
    tip_->setFrameShape(QFrame::Box);
    tip_->setMargin(2);
  }
  tip_->setText(text);
  tip_->adjustSize();
  // Beside the pointer, clear of the cursor image.
  tip_->move(viewport()->mapToGlobal(lastMouse_) + QPoint(20, 20));
  tip_->show();
  tip_->raise();
}

void CPuzzleView::HideTip() {
  if (tip_) tip_->hide();
}

QString CPuzzleView::TipText() const {
  return tip_ && tip_->isVisible() ? tip_->text() : QString();
}

void CPuzzleView::StartValueTip(const ClueRef &clue) {
  const Clue *c = ClueOf(clue);
  if (!c) return;
  valueTip_ = true;
  sumAnchor_ = clue;
  hoverClue_ = clue;
  viewport()->grabMouse();
  ShowTip(QString::fromStdString(FormatStr(StrId::ClueValueTip, {static_cast<long>(c->number)})));
}

void CPuzzleView::EndValueTip() {
  if (!valueTip_) return;
  valueTip_ = false;
  sumAnchor_.reset();
  HideTip();
  if (QWidget::mouseGrabber() == viewport()) viewport()->releaseMouse();
}

void CPuzzleView::TrackClues(QPoint device) {
  const auto clue = ClueAt(device);
  if (!clue) {
    if (hoverClue_) toolHost_->ClearStatusPane(StatusPane::ClueValue);
    hoverClue_.reset();
    EndValueTip();
    return;
  }
  const Clue *c = ClueOf(*clue);
  if (clue != hoverClue_) {
    hoverClue_ = clue;
    toolHost_->SetStatusPane(StatusPane::ClueValue, c->number, 0, 0, 0);
  }
  if (!valueTip_) return;
  std::string text;
  if (sumAnchor_ && sumAnchor_->row == clue->row && sumAnchor_->line == clue->line && sumAnchor_->slot != clue->slot) {
    const auto &lines = clue->row ? doc_.model().rowLines : doc_.model().colLines;
    text = ClueSumText(lines[static_cast<size_t>(clue->line)], sumAnchor_->slot, clue->slot);
  } else {
    text = FormatStr(StrId::ClueValueTip, {static_cast<long>(c->number)});
  }
  ShowTip(QString::fromStdString(text));
}

bool CPuzzleView::ClueClick(MouseButton button, QPoint device) {
  const auto clue = ClueAt(device);
  if (!clue) return false;
  uint8_t colour = 0;
  switch (doc_.clueClicked(clue->row, clue->line, clue->slot, button == MouseButton::Right, colour)) {
    case CPuzzleDoc::ClueClick::None:
      return false;
    case CPuzzleDoc::ClueClick::PickColour:
      toolHost_->SelectColour(colour);
      return true;
    case CPuzzleDoc::ClueClick::Toggled:
      break;
  }
  RedrawWholePicture();
  viewport()->update();
  return true;
}

void CPuzzleView::ScrollTowards(QPoint device) {
  // A stroke dragged past the edge scrolls by the overshoot and one cell more, so that the next
  // cell comes into view. A pane that scrolls one way only (the clue panes) clamps the other.
  if (state_.paneKind == pane::Thumbnail) return;
  const QSize client = viewport()->size();
  const int cell = layout_.ToPixels(layout_.cellSize);
  const auto step = [cell](int at, int size) { return at < 0 ? at - cell : at >= size ? at - size + 1 + cell : 0; };
  const int dx = step(device.x(), client.width()), dy = step(device.y(), client.height());
  if (dx) horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
  if (dy) verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void CPuzzleView::ScrollToLine(bool row, int line) {
  if (state_.paneKind != pane::Whole && state_.paneKind != pane::Grid) return;
  if (line < 0 || line >= (row ? doc_.model().height : doc_.model().width)) return;
  const QPoint centre = CellCenter(row ? line : 0, row ? 0 : line);
  const int margin = 2 * layout_.ToPixels(layout_.cellSize);
  const QSize client = viewport()->size();
  // Only a line near or beyond the edge moves, and then to the middle of the view.
  if (row) {
    if (centre.y() < margin || centre.y() > client.height() - margin)
      verticalScrollBar()->setValue(verticalScrollBar()->value() + centre.y() - client.height() / 2);
  } else {
    if (centre.x() < margin || centre.x() > client.width() - margin)
      horizontalScrollBar()->setValue(horizontalScrollBar()->value() + centre.x() - client.width() / 2);
  }
}

}  // namespace quadrill
