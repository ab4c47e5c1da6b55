// CPuzzleView: layout by pane kind, zoom commands, hit test, and the picture drawn through the renderer.
#include "view/qt/puzzle_view_widget.h"

#include <thread>

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "view/qt/child_frame.h"

namespace quadrill {

CPuzzleView::CPuzzleView(CPuzzleDoc &doc, CSplitterWin *splitter, OptionsSource options, QWidget *parent)
    : QAbstractScrollArea(parent), doc_(doc), splitter_(splitter), options_(std::move(options)) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setMouseTracking(true);
  // Every pixel is painted from the picture, so Qt need not clear the viewport first.
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  if (splitter_) {
    state_.zoomPercent = splitter_->sharedZoom();
    state_.showGrid = splitter_->sharedShowGrid();
    variantIndex = splitter_->sharedVariant();
  }
  if (variantIndex == 0 && !doc_.variants.empty()) variantIndex = 1;
  doc_.addView(this);
  RecalcLayout();
}

CPuzzleView::~CPuzzleView() {
  doc_.removeView(this);
}

RenderScene CPuzzleView::Scene() const {
  return RenderScene{doc_,
                     doc_.style,
                     layout_,
                     state_,
                     doc_.solvingMode,
                     doc_.solverRunning(),
                     doc_.hintRowsNext,
                     options_ ? options_() : RenderOptions{}};
}

void CPuzzleView::SetPaneKind(int kind) {
  if (state_.paneKind == kind) return;
  state_.paneKind = kind;
  layout_.totalSize = {10, 10};
  RecalcLayout();
  pictureStale_ = true;
  viewport()->update();
}

void CPuzzleView::SetVisibleGridRect(const GridRect &rect) {
  if (state_.visibleGridRect == rect) return;
  state_.visibleGridRect = rect;
  if (state_.paneKind == pane::Thumbnail) {
    pictureStale_ = true;
    viewport()->update();
  }
}

bool CPuzzleView::RecalcLayout() {
  const LayoutInput input = LayoutInput::Of(doc_, doc_.style, state_.zoomPercent, state_.paneKind);
  const bool changed = quadrill::RecalcLayout(layout_, input, measurer_);
  const QSize pixels(layout_.ToPixels(layout_.totalSize.cx), layout_.ToPixels(layout_.totalSize.cy));
  if (changed || picture_.isNull() || picture_.size() != pixels) {
    picture_ = MakePictureImage(layout_, doc_.palette[15]);
    cache_.Clear();
    pictureStale_ = true;
  }
  UpdateScrollBars();
  return changed;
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

void CPuzzleView::RedrawPicture() {
  if (picture_.isNull()) return;
  state_.variantIndex = variantIndex;
  picture_.fill(ToQColor(doc_.palette[15]));
  const RenderScene scene = Scene();
  const PuzzleRenderer renderer(scene);
  // Large pictures (an 80 x 80 puzzle at 300 % is some 4700 pixels square) are drawn in
  // horizontal bands on several threads; small ones stay on this thread.
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  RedrawInBands(renderer, picture_, CanvasMapping::ForLayout(layout_), layout_.Whole(), bandCaches_, threads);
  pictureStale_ = false;
  ++redraws_;
}

void CPuzzleView::Refresh(bool relayout) {
  if (relayout) RecalcLayout();
  pictureStale_ = true;
  viewport()->update();
}

void CPuzzleView::Redraw() {
  // A document change may have resized the puzzle or changed its style.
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
  if (pictureStale_ || picture_.isNull()) {
    viewport()->update();
    return;
  }
  state_.variantIndex = variantIndex;
  const RenderScene scene = Scene();
  const PuzzleRenderer renderer(scene);
  if (!renderer.CrossHairActive() && oldRow < 0 && oldCol < 0) return;
  QPainterCanvas canvas(picture_, CanvasMapping::ForLayout(layout_), &cache_);
  renderer.MoveCrossHair(canvas, oldRow, oldCol);
  viewport()->update();
}

void CPuzzleView::SplitPanesFollow() {
  if (splitter_) splitter_->ShareVariant(this);
}

int CPuzzleView::ComputeFitZoom(bool afterSolving) const {
  PuzzleLayout at100;
  quadrill::RecalcLayout(at100, LayoutInput::Of(doc_, doc_.style, 100, pane::Whole), measurer_);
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

bool CPuzzleView::HandlesCommand(int id) const {
  return id == view_cmd::ZoomIn || id == view_cmd::ZoomOut || id == view_cmd::ZoomFit || id == view_cmd::ShowGrid;
}

CommandState CPuzzleView::ViewCommandState(int id) const {
  if (id == view_cmd::ShowGrid) return {true, state_.showGrid};
  return {HandlesCommand(id), false};
}

void CPuzzleView::OnCommand(int id) {
  int zoom = state_.zoomPercent;
  switch (id) {
    case view_cmd::ZoomIn:
      zoom = ZoomIn(zoom);
      break;
    case view_cmd::ZoomOut:
      zoom = ZoomOut(zoom);
      break;
    case view_cmd::ZoomFit:
      zoom = ComputeFitZoom(false);
      break;
    case view_cmd::ShowGrid:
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

void CPuzzleView::paintEvent(QPaintEvent *) {
  if (pictureStale_) RedrawPicture();
  QPainter painter(viewport());
  const QPoint origin = PictureOrigin();
  const QRect client = viewport()->rect();
  const QRect shown(origin, picture_.size());
  // Around the picture the window shows the puzzle's background colour.
  const QColor background = ToQColor(doc_.palette[15]);
  const QRegion outside = QRegion(client).subtracted(QRegion(shown));
  for (const QRect &r : outside) painter.fillRect(r, background);
  painter.drawImage(origin, picture_);
}

void CPuzzleView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
  emit scrolled(this);
}

void CPuzzleView::scrollContentsBy(int, int) {
  viewport()->update();
  emit scrolled(this);
}

void CPuzzleView::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  emit activated(this);
}

void CPuzzleView::mousePressEvent(QMouseEvent *event) {
  setFocus(Qt::MouseFocusReason);
  emit activated(this);
  if (const auto cell = HitCell(ToLogical(event->position().toPoint()))) {
    state_.lastCellRow = cell->row;
    state_.lastCellCol = cell->col;
  }
  QAbstractScrollArea::mousePressEvent(event);
}

void CPuzzleView::mouseMoveEvent(QMouseEvent *event) {
  if (state_.paneKind == pane::Thumbnail) return;
  const ViewHit hit = HitTest(layout_, ToLogical(event->position().toPoint()));
  int row = -1, col = -1;
  if (hit.region == HitRegion::Grid) {
    row = hit.row;
    col = hit.col;
  } else if (hit.region == HitRegion::RowClues) {
    row = hit.line;
  } else if (hit.region == HitRegion::ColumnClues) {
    col = hit.line;
  }
  if (splitter_)
    splitter_->ShareCrossHair(this, row, col);
  else
    ApplyCrossHair(row, col);
}

void CPuzzleView::leaveEvent(QEvent *event) {
  if (splitter_)
    splitter_->ShareCrossHair(this, -1, -1);
  else
    ApplyCrossHair(-1, -1);
  QAbstractScrollArea::leaveEvent(event);
}

void CPuzzleView::wheelEvent(QWheelEvent *event) {
  if (event->modifiers() & Qt::ControlModifier) {
    OnCommand(event->angleDelta().y() > 0 ? view_cmd::ZoomIn : view_cmd::ZoomOut);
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

}  // namespace quadrill
