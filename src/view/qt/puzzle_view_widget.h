// CPuzzleView: the scrolling pane that lays out one puzzle document and shows its picture from a store of tiles.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QRegion>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "document/puzzle_doc.h"
#include "view/puzzle_layout.h"
#include "view/puzzle_renderer.h"
#include "view/qt/qpainter_canvas.h"
#include "view/qt/size_dialog.h"
#include "view/qt/tile_store.h"
#include "view/tools/clue_cursor.h"
#include "view/tools/floating_selection.h"
#include "view/tools/tool_driver.h"
#include "view/view_state.h"

namespace quadrill {

class CSplitterWin;
class ViewToolHost;

// A clue number of the puzzle: in the row or the column clues, its line and its position
// counted from the grid.
struct ClueRef {
  bool row = true;
  int line = -1;
  int slot = -1;
  bool operator==(const ClueRef &) const = default;
};

class CPuzzleView : public QAbstractScrollArea, public DocView {
  Q_OBJECT

 public:
  using OptionsSource = std::function<RenderOptions()>;

  CPuzzleView(CPuzzleDoc &doc, CSplitterWin *splitter, OptionsSource options, QWidget *parent = nullptr);
  ~CPuzzleView() override;

  CPuzzleDoc &document() const { return doc_; }
  const PuzzleLayout &layout() const { return layout_; }
  const PuzzleViewState &state() const { return state_; }
  int paneKind() const { return state_.paneKind; }
  int zoomPercent() const { return state_.zoomPercent; }
  bool gridShown() const { return state_.showGrid; }
  // The whole picture as the tiles show it, drawn where they are missing (tests, screenshots;
  // device pixels, so large at high zoom).
  QImage Picture();
  // How many tiles of the picture were drawn whole; a repaint that changed nothing draws none.
  int pictureRedraws() const { return tiles_.TilesDrawn(); }
  // The pane's tiles (tests, measurements).
  const TiledPicture &Tiles() const { return tiles_; }

  // Called by the splitter: set the kind, reset the size and lay out again.
  void SetPaneKind(int kind);
  void SetVisibleGridRect(const GridRect &rect);
  // Recomputes font, cell size, total size and scroll sizes; the tiles of an older geometry go.
  // True when they changed.
  bool RecalcLayout();
  // The change sequence after zoom, style, mode or size changes: layout, full redraw, repaint.
  void Refresh(bool relayout = true);
  // The zoom of this pane alone (the splitter shares it).
  void ApplyZoom(int zoomPercent);
  void ApplyShowGrid(bool show);
  void ApplyCrossHair(int row, int col);
  // The cell under a logical point of this pane's layout.
  std::optional<CellPos> HitCell(Point logical) const;
  // A device point of the viewport in the picture's logical units.
  Point ToLogical(QPoint device) const;
  // Where the picture's top-left corner is drawn in the viewport.
  QPoint PictureOrigin() const;
  // The viewport pixel at the middle of a grid cell (tests click there).
  QPoint CellCenter(int row, int col) const;

  // The solving tool the mouse and keys go to in solving mode; null until it is first needed.
  GridTool *SolveTool() const { return tools_->Tool(); }
  // The tools' drawing: cells are queued and drawn together into the picture before the grid
  // lines or the next repaint, so that a stroke over many cells builds one renderer.
  // A hatched cell keeps its hatch, drawn over the tiles, until it is queued again unhatched.
  void QueueCellRedraw(int row, int col, bool hatched);
  void RedrawGridLinesNow();
  // Redraws a logical rectangle of the picture before the next paint.
  void RedrawRect(const Rect &logical);
  // Lays out again and drops the whole picture, whose visible tiles the next paint draws; the
  // other panes do the same.
  void RedrawWholePicture();
  void RepaintNow();
  // Moves the cross-hair here and, through the splitter, in the other panes.
  void ShareCrossHair(int row, int col);

  // The state and the handling of the commands whose rows name the view as their layer
  // (zoom, grid, the solving tools); other commands are disabled here and do nothing.
  CommandState ViewCommandState(Command id) const;
  void OnCommand(Command id);

  // Replaces this pane's solving tool by the one of a tool command; the same tool stays.
  void ChooseSolveTool(Command tool);
  // The tooltip near the mouse: counts, run lengths, clue values and sums.
  void ShowTip(const QString &text);
  void HideTip();
  QString TipText() const;  // empty while hidden
  bool ValueTipShown() const { return valueTip_; }
  // The clue number under a viewport point, if any.
  std::optional<ClueRef> ClueAt(QPoint device) const;
  // The viewport pixel at the middle of a clue (tests click there).
  QPoint ClueCenter(const ClueRef &clue) const;

  // The zoom that fits the puzzle in the client area: the whole one (the fit-zoom command), or after solving.
  int ComputeFitZoom(bool afterSolving) const;

  // --- Picture and clue editing (puzzle_view_edit.cpp) -------------------------------------
  // Input goes to the picture tools in picture-editing mode and to the clue cursor in
  // clue-editing mode; neither while the solver runs.
  bool PictureEditing() const;
  bool ClueEditing() const;
  // The picture tool of this pane; null until it is first needed.
  GridTool *PictureTool() const { return pictureTools_->Tool(); }
  // Replaces the picture tool by the one of a tool command; the same tool stays. Leaving the
  // selection or crop tool drops a floating selection back into the picture.
  void ChoosePictureTool(Command tool);
  // The floating selection (Exists() false when there is none).
  const FloatingSelection &Selection() const { return selection_; }
  // Lifts a rectangle of the picture as the floating selection, normally after an undo state.
  void LiftSelectionRect(int top, int left, int bottom, int right, bool pushUndo = true);
  // Ends the floating selection; with `pasteBack` it is written into the picture (clipped).
  void DropFloatingSelection(bool pasteBack);
  // The fragment's picture and the grid cell its top-left pixel covers (tests, screenshots).
  const QImage &SelectionImage();
  const ClueCursor &ClueCursorState() const { return clueCursor_; }
  // Puts the clue cursor on the slot under a viewport point; false when it misses every slot.
  bool PlaceClueCursorAt(QPoint device);
  void HideClueCursor();
  // Scrolls the cursor's slot into view and repaints the caret.
  void ShowClueCursor();
  // The caret's line in viewport pixels and its colour; none while the cursor is off.
  std::optional<std::pair<QLine, QColor>> ClueCaret() const;
  bool ConfirmCrop();
  // The size and zoom of "Размеры" and the size bar: a new width, height or clue area is one
  // undoable change (not while the puzzle is played or solved), the zoom goes to every pane.
  void ApplySizeAndZoom(const PuzzleSizeValues &values);
  // The zoom that fits the puzzle's width (0), height (1) or both (2) into the window.
  int FitZoomFor(int which) const;
  // Paste and import: a picture becomes the floating selection at the top-left corner.
  void PastePicture(const QImage &image, bool fitZoom);
  // The cells (palette indices, row-major) placed as the floating selection at the top-left
  // corner, the puzzle enlarged on request; more than 80 either way is refused.
  void PasteCells(std::vector<uint8_t> cells, int width, int height, bool fitZoom);
  // The import of 32801 after its file prompt: the import wizard on the file, its result pasted.
  bool ImportPictureFile(const QString &path);
  void EndEditGestures() override;
  void PrepareForRun() override;

  // DocView
  void Redraw() override;
  void SplitPanesFollow() override;
  void FitZoomToWindow() override;
  void CancelToolOperation() override;
  void ScrollToLine(bool row, int line) override;

 signals:
  void activated(CPuzzleView *view);
  void scrolled(CPuzzleView *view);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  bool viewportEvent(QEvent *event) override;
  void leaveEvent(QEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  QRect PixelRect(const Rect &logical) const;
  RenderScene Scene() const;
  // The tiles follow the layout, the screen's pixel ratio and the viewport's size.
  void SyncTiles();
  // Drops the whole picture: it no longer shows the document.
  void InvalidatePicture();
  // Asks for a repaint of the viewport where logical rectangles of the picture lie.
  void UpdateLogical(std::span<const Rect> rects);
  // Where the picture's top-left corner is, in device pixels of the viewport.
  QPoint DeviceOrigin() const;
  // What is drawn over the tiles, in viewport coordinates, after them: the hatch of measured
  // cells. The floating selection and the clue caret belong here too.
  void PaintOverlays(QPainter &painter);
  void UpdateScrollBars();
  QSize ClientForFit() const;
  // The tool driver when this pane routes input to the solving tool, else null.
  ToolDriver *SolvingTools();
  // The hit-tested pointer: the lattice cell in grid coordinates and whether it is a grid cell.
  PointerEvent Pointer(const QMouseEvent &event) const;
  // A press or double click on the grid; false when the tools did not take it.
  bool RouteButtonDown(QMouseEvent &event);
  void FlushCellRedraws();
  // The value tooltip of a clue, started by Shift or the middle button.
  void StartValueTip(const ClueRef &clue);
  void EndValueTip();
  // The mouse over the clue areas in solving mode: the value pane, the tooltip's text.
  void TrackClues(QPoint device);
  // A press on a clue number in solving mode; false when there is none.
  bool ClueClick(MouseButton button, QPoint device);
  const Clue *ClueOf(const ClueRef &clue) const;
  // While a stroke is dragged outside the window, the window follows it.
  void ScrollTowards(QPoint device);
  // Scrolls the grid pane so that the cell (the keyboard's) is in view with a cell to spare.
  void EnsureCellVisible(int row, int col);
  Command ToolCommand() const;

  // Picture and clue editing (puzzle_view_edit.cpp).
  ToolDriver *PictureTools();
  std::optional<CommandState> EditCommandState(Command id) const;
  bool EditCommand(Command id);
  Command PictureToolCommand() const;
  bool EditButtonDown(QMouseEvent &event);
  // True when the release belonged to editing.
  bool EditButtonUp(QMouseEvent &event);
  // True when the move belonged to editing.
  bool EditMouseMove(QMouseEvent &event);
  bool EditKeyPress(QKeyEvent *event);
  void EditFocusLost();
  void PaintEditOverlays(QPainter &painter);
  // The viewport rectangle of grid cells (rows, columns may lie outside the grid).
  QRect CellsRect(int row, int col, int rows, int cols) const;
  QRect ClueSlotRect(bool inRows, int line, int pos) const;
  void SyncClueGap();
  void CopySelection();
  void SelectAllPicture();
  void InvertPictureCommand();
  void ClearPictureCommand();
  void RecountCluesCommand();
  void PuzzleSizeCommand();
  void ImportPictureCommand();

  CPuzzleDoc &doc_;
  CSplitterWin *splitter_;
  OptionsSource options_;
  PuzzleViewState state_;
  PuzzleLayout layout_;
  // The picture: tiles of device pixels in the store the window's panes share.
  TiledPicture tiles_;
  qreal devicePixelRatio_ = 1;
  QtTextMeasurer measurer_;
  // The hint line the picture shows arrows for, so that a partial redraw can move them.
  std::optional<HintLine> hintShown_;
  std::vector<CellPos> pendingCells_;
  // The cells the measuring tools hatch, drawn over the tiles.
  std::vector<CellPos> hatched_;
  // The part of the viewport asked to be repainted since the last paint.
  QRegion dirty_;
  std::unique_ptr<ViewToolHost> toolHost_;
  std::unique_ptr<ToolDriver> tools_;
  QPoint lastMouse_;
  std::unique_ptr<QLabel> tip_;
  bool valueTip_ = false;
  std::optional<ClueRef> hoverClue_;
  std::optional<ClueRef> sumAnchor_;
  std::unique_ptr<ToolDriver> pictureTools_;
  FloatingSelection selection_;
  QImage selectionImage_;
  bool selectionImageStale_ = true;
  // What the selection image was drawn for: it is drawn again after a zoom or palette change.
  QRect selectionImageCell_;
  std::array<uint32_t, kPaletteSize> selectionImagePalette_{};
  int dragRow_ = 0;
  int dragCol_ = 0;
  ClueCursor clueCursor_;
};

}  // namespace quadrill
