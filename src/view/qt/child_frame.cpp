// CChildFrame and CSplitterWin: pane kinds by place, shared zoom, grid switch, variant, cross-hair and scrolling.
#include "view/qt/child_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

namespace quadrill {

CSplitterWin::CSplitterWin(CPuzzleDoc &doc, CPuzzleView::OptionsSource options, QWidget *parent)
    : QWidget(parent), doc_(doc), options_(std::move(options)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (!doc_.model().variants.empty()) variant_ = 1;
  Rebuild();
}

CSplitterWin::~CSplitterWin() {
  // The panes leave the document before the splitter's children are torn down.
  DeletePanes();
}

void CSplitterWin::DeletePanes() {
  // Deleting a pane makes its splitter lay out the others, which scroll and report it: the
  // list is emptied and the panes unhooked first, so that no report reaches a pane that is gone.
  std::vector<std::vector<CPuzzleView *>> panes;
  panes.swap(panes_);
  active_ = nullptr;
  for (auto &row : panes)
    for (CPuzzleView *view : row) disconnect(view, nullptr, this, nullptr);
  for (auto &row : panes)
    for (CPuzzleView *view : row) delete view;
}

int CSplitterWin::PaneKindAt(int row, int col, int rows, int cols) {
  if (rows <= 1 && cols <= 1) return pane::Whole;
  // A missing row or column counts as the second one.
  const bool lastRow = rows <= 1 || row == rows - 1;
  const bool lastCol = cols <= 1 || col == cols - 1;
  if (lastRow && lastCol) return pane::Grid;
  if (lastCol) return pane::ColumnClues;
  if (lastRow) return pane::RowClues;
  return pane::Thumbnail;
}

void CSplitterWin::Split(int rows, int cols) {
  rows = std::clamp(rows, 1, 2);
  cols = std::clamp(cols, 1, 2);
  if (rows == rows_ && cols == cols_) return;
  sketchSplit_ = false;
  rows_ = rows;
  cols_ = cols;
  Rebuild();
}

void CSplitterWin::FollowSketchOption(bool alwaysShowSketch) {
  if (!alwaysShowSketch) {
    if (sketchSplit_) Split(1, 1);
    return;
  }
  if (IsSplit() && !sketchSplit_) return;
  Split(2, 2);
  sketchSplit_ = true;
  userSized_ = false;
  SizeToClueAreas();
}

void CSplitterWin::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  if (IsSplit() && !userSized_) SizeToClueAreas();
}

void CSplitterWin::Rebuild() {
  DeletePanes();
  delete rowsSplitter_;
  rowSplitters_.clear();

  rowsSplitter_ = new QSplitter(Qt::Vertical, this);
  rowsSplitter_->setChildrenCollapsible(false);
  userSized_ = false;
  connect(rowsSplitter_, &QSplitter::splitterMoved, this, [this] { userSized_ = true; });
  layout()->addWidget(rowsSplitter_);
  for (int r = 0; r < rows_; ++r) {
    auto *rowSplitter = new QSplitter(Qt::Horizontal, rowsSplitter_);
    rowSplitter->setChildrenCollapsible(false);
    connect(rowSplitter, &QSplitter::splitterMoved, this, [this] { userSized_ = true; });
    rowSplitters_.push_back(rowSplitter);
    panes_.emplace_back();
    for (int c = 0; c < cols_; ++c) {
      auto *view = new CPuzzleView(doc_, this, options_, rowSplitter);
      view->SetPaneKind(PaneKindAt(r, c, rows_, cols_));
      const int kind = view->paneKind();
      // Clue and thumbnail panes scroll with the grid pane beside them and show no bars.
      const bool ownBars = kind == pane::Whole || kind == pane::Grid;
      view->setHorizontalScrollBarPolicy(ownBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      view->setVerticalScrollBarPolicy(ownBars ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      connect(view, &CPuzzleView::scrolled, this, &CSplitterWin::OnScrolled);
      connect(view, &CPuzzleView::activated, this, [this](CPuzzleView *v) {
        active_ = v;
        emit activeViewChanged(v);
      });
      panes_.back().push_back(view);
    }
  }
  // The columns of both rows keep one width.
  if (rowSplitters_.size() == 2) {
    for (int i = 0; i < 2; ++i) {
      QSplitter *self = rowSplitters_[static_cast<size_t>(i)];
      QSplitter *other = rowSplitters_[static_cast<size_t>(1 - i)];
      connect(self, &QSplitter::splitterMoved, other, [self, other](int, int) { other->setSizes(self->sizes()); });
    }
  }
  active_ = Pane(rows_ - 1, cols_ - 1);
  SizeToClueAreas();
  emit activeViewChanged(active_);
}

void CSplitterWin::SizeToClueAreas() {
  if (!IsSplit()) return;
  const CPuzzleView *grid = Pane(rows_ - 1, cols_ - 1);
  const PuzzleLayout &l = grid->layout();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize window = size().isEmpty() ? QSize(800, 600) : size();
  // The top row and the left column hold the clue areas, at most two thirds of the window.
  const int clueW = std::min(l.ToPixels(l.cellSize * (l.L + 1)), (window.width() - bar) * 2 / 3);
  const int clueH = std::min(l.ToPixels(l.cellSize * (l.T + 1)), (window.height() - bar) * 2 / 3);
  // The rest goes to the grid, less the divider: sizes that add up to more would be cut
  // from both panes alike.
  if (cols_ == 2)
    for (QSplitter *row : rowSplitters_)
      row->setSizes({clueW, std::max(1, window.width() - clueW - row->handleWidth())});
  if (rows_ == 2)
    rowsSplitter_->setSizes({clueH, std::max(1, window.height() - clueH - rowsSplitter_->handleWidth())});
}

CPuzzleView *CSplitterWin::Pane(int row, int col) const {
  if (row < 0 || col < 0 || row >= static_cast<int>(panes_.size())) return nullptr;
  const auto &r = panes_[static_cast<size_t>(row)];
  return col < static_cast<int>(r.size()) ? r[static_cast<size_t>(col)] : nullptr;
}

std::vector<CPuzzleView *> CSplitterWin::Panes() const {
  std::vector<CPuzzleView *> all;
  for (const auto &row : panes_) all.insert(all.end(), row.begin(), row.end());
  return all;
}

CPuzzleView *CSplitterWin::ActiveView() const {
  return active_ ? active_ : Pane(rows_ - 1, cols_ - 1);
}

void CSplitterWin::ShareZoom(CPuzzleView *, int zoomPercent) {
  zoom_ = zoomPercent;
  for (CPuzzleView *view : Panes()) view->ApplyZoom(zoomPercent);
  SizeToClueAreas();
  emit zoomChanged(zoomPercent);
}

void CSplitterWin::ShareShowGrid(CPuzzleView *, bool show) {
  showGrid_ = show;
  for (CPuzzleView *view : Panes()) view->ApplyShowGrid(show);
}

void CSplitterWin::ShareSolveTool(Command tool) {
  solveTool_ = tool;
  for (CPuzzleView *view : Panes()) view->ChooseSolveTool(tool);
}

void CSplitterWin::SharePictureTool(Command tool) {
  pictureTool_ = tool;
  for (CPuzzleView *view : Panes()) view->ChoosePictureTool(tool);
}

void CSplitterWin::ShareVariant(CPuzzleView *from) {
  variant_ = from->variantIndex;
  for (CPuzzleView *view : Panes()) {
    if (view == from) continue;
    view->variantIndex = variant_;
    view->Refresh(false);
  }
}

void CSplitterWin::ShareCrossHair(CPuzzleView *, int row, int col) {
  for (CPuzzleView *view : Panes()) view->ApplyCrossHair(row, col);
}

void CSplitterWin::WheelToGrid(QWheelEvent *event) {
  if (CPuzzleView *grid = Pane(rows_ - 1, cols_ - 1)) QApplication::sendEvent(grid->viewport(), event);
}

void CSplitterWin::OnScrolled(CPuzzleView *view) {
  if (syncing_ || !IsSplit()) return;
  // A clue pane scrolled on its own (its caret came into view) takes the grid along; the
  // grid's own scroll then aligns everything else.
  if (view->paneKind() == pane::ColumnClues || view->paneKind() == pane::RowClues) {
    for (CPuzzleView *grid : Panes()) {
      if (grid->paneKind() != pane::Grid) continue;
      if (view->paneKind() == pane::ColumnClues)
        grid->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
      else
        grid->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
    }
    return;
  }
  syncing_ = true;
  // Panes of one column scroll together across, panes of one row up and down.
  for (CPuzzleView *other : Panes()) {
    if (other == view) continue;
    const int kind = other->paneKind();
    if (kind == pane::ColumnClues && view->paneKind() == pane::Grid)
      other->horizontalScrollBar()->setValue(view->horizontalScrollBar()->value());
    if (kind == pane::RowClues && view->paneKind() == pane::Grid)
      other->verticalScrollBar()->setValue(view->verticalScrollBar()->value());
  }
  if (view->paneKind() == pane::Grid) {
    const QSize client = view->viewport()->size();
    const GridRect visible =
        VisibleGridCells(view->layout(), {view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()},
                         {client.width(), client.height()});
    for (CPuzzleView *other : Panes())
      if (other->paneKind() == pane::Thumbnail) other->SetVisibleGridRect(visible);
  }
  syncing_ = false;
}

CChildFrame::CChildFrame(std::unique_ptr<CPuzzleDoc> doc, CPuzzleView::OptionsSource options, QWidget *parent)
    : QWidget(parent), doc_(std::move(doc)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter_ = new CSplitterWin(*doc_, std::move(options), this);
  layout->addWidget(splitter_);
  connect(splitter_, &CSplitterWin::activeViewChanged, this, &CChildFrame::activeViewChanged);
  UpdateCaption();
}

CChildFrame::~CChildFrame() {
  delete splitter_;
  splitter_ = nullptr;
  doc_->closeDocument();
  doc_.reset();
}

void CChildFrame::UpdateCaption() {
  const QString title = QString::fromStdString(doc_->title());
  setWindowTitle(doc_->isModified() ? title + QStringLiteral("*") : title);
  if (parentWidget()) parentWidget()->setWindowTitle(windowTitle());
}

void CChildFrame::ForceClose() {
  forced_ = true;
  close();
}

void CChildFrame::closeEvent(QCloseEvent *event) {
  if (!forced_ && !doc_->saveModified()) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace quadrill
