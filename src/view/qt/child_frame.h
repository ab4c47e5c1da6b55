// CChildFrame and CSplitterWin: a puzzle window split into up to 2 x 2 panes of one document.
#pragma once

#include <QSplitter>
#include <QWidget>
#include <memory>
#include <vector>

#include "document/puzzle_doc.h"
#include "view/qt/puzzle_view_widget.h"

class QWheelEvent;

namespace quadrill {

// The panes sit in rows of a vertical splitter; every row is a horizontal splitter whose
// column widths follow the other row's. The pane kind comes from the place in the split.
class CSplitterWin : public QWidget {
  Q_OBJECT

 public:
  CSplitterWin(CPuzzleDoc &doc, CPuzzleView::OptionsSource options, QWidget *parent = nullptr);
  ~CSplitterWin() override;

  // The kind of pane (row, col) in a split of rows x cols.
  static int PaneKindAt(int row, int col, int rows, int cols);

  // Splits into rows x cols panes (1-2 each); the top row and left column are sized to the clue areas.
  void Split(int rows, int cols);
  // "Всегда показывать эскиз": on, the window shows the clue areas and the sketch in panes of
  // their own (a 2 x 2 split, the top row and left column sized to the clue areas); off, the
  // splits the option made go (a split the user made stays).
  void FollowSketchOption(bool alwaysShowSketch);
  bool IsSplit() const { return rows_ > 1 || cols_ > 1; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }
  CPuzzleView *Pane(int row, int col) const;
  std::vector<CPuzzleView *> Panes() const;
  // The pane that last had the focus: commands go to it.
  CPuzzleView *ActiveView() const;

  // The tiles of the panes' pictures: panes that show the same part of the puzzle at the same
  // zoom draw it once.
  const std::shared_ptr<TileStore> &sharedTiles() const { return tiles_; }
  // What every pane shares; the pane that changed it passes it on.
  int sharedZoom() const { return zoom_; }
  bool sharedShowGrid() const { return showGrid_; }
  int sharedVariant() const { return variant_; }
  // The solving tool's command (pencil, rectangle, pixel, row or column hint) every pane uses.
  Command sharedSolveTool() const { return solveTool_; }
  void ShareSolveTool(Command tool);
  // The picture tool's command every pane uses in picture-editing mode.
  Command sharedPictureTool() const { return pictureTool_; }
  void SharePictureTool(Command tool);
  void ShareZoom(CPuzzleView *from, int zoomPercent);
  void ShareShowGrid(CPuzzleView *from, bool show);
  void ShareVariant(CPuzzleView *from);
  void ShareCrossHair(CPuzzleView *from, int row, int col);
  void WheelToGrid(QWheelEvent *event);

 signals:
  void activeViewChanged(CPuzzleView *view);
  void zoomChanged(int zoomPercent);

 protected:
  // Until the user drags a divider, the panes are sized again for the window's new size: the
  // first sizing happens before the window has its final size.
  void resizeEvent(QResizeEvent *event) override;

 private:
  void Rebuild();
  void DeletePanes();
  void OnScrolled(CPuzzleView *view);
  void SizeToClueAreas();

  CPuzzleDoc &doc_;
  CPuzzleView::OptionsSource options_;
  std::shared_ptr<TileStore> tiles_ = std::make_shared<TileStore>();
  QSplitter *rowsSplitter_ = nullptr;
  std::vector<QSplitter *> rowSplitters_;
  std::vector<std::vector<CPuzzleView *>> panes_;
  int rows_ = 1, cols_ = 1;
  int zoom_ = 100;
  bool showGrid_ = true;
  int variant_ = 0;
  Command solveTool_ = Command::PencilTool;
  Command pictureTool_ = Command::DrawPencil;
  CPuzzleView *active_ = nullptr;
  bool syncing_ = false;
  bool userSized_ = false;  // a divider was dragged since the last split
  bool sketchSplit_ = false;  // the split is the option's, not the user's
};

// The puzzle window: owns its document and the splitter that shows it.
class CChildFrame : public QWidget {
  Q_OBJECT

 public:
  CChildFrame(std::unique_ptr<CPuzzleDoc> doc, CPuzzleView::OptionsSource options, QWidget *parent = nullptr);
  // The panes go first, then the document is closed.
  ~CChildFrame() override;

  CPuzzleDoc &document() const { return *doc_; }
  CSplitterWin *splitter() const { return splitter_; }
  CPuzzleView *ActiveView() const { return splitter_ ? splitter_->ActiveView() : nullptr; }
  // The window's caption follows the document's title.
  void UpdateCaption();
  // Closing without asking (the single-puzzle rule asked already).
  void ForceClose();

 signals:
  void activeViewChanged(CPuzzleView *view);

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  std::unique_ptr<CPuzzleDoc> doc_;
  CSplitterWin *splitter_ = nullptr;
  bool forced_ = false;
};

}  // namespace quadrill
