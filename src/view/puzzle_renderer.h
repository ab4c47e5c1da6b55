// PuzzleRenderer: draws a laid-out puzzle on a Canvas (clue areas, clues, cells, lines, frames,
// margin marks, cross-hair, thumbnail), whole or by changed rectangles.
#pragma once

#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "document/puzzle_doc_style.h"
#include "formats/puzzle_style.h"
#include "model/puzzle_model.h"
#include "view/canvas.h"
#include "view/puzzle_layout.h"
#include "view/view_state.h"

namespace quadrill {

// The application options the drawing reads, named by their check boxes.
struct RenderOptions {
  bool hideSolutionErrors = false;      // "Не показывать ошибки в решении"
  bool showNumbersAtEdges = true;       // "Отображать числа по краям кроссворда"
  bool showCrosshair = true;            // "Показывать курсор-прицел"
  bool crosshairOnNumbersOnly = false;  // "Только на полях с числами"
  bool underlineFocusedNumbers = true;  // "Подчеркивать числа при фокусе"
  bool useGradients = true;             // "Градиент" (page "Игра"): the current line's highlight
  bool gradientsAvailable = true;       // the graphics system can fill gradients
};

// Everything a drawing reads; the references must outlive the renderer. The pens are the
// document's drawing resources; the style gives the backgrounds, the highlighted-line period and
// the inverted colours.
struct RenderScene {
  const PuzzleModel &model;
  const PuzzleStyle &style;
  const DrawingResources &resources;
  const PuzzleLayout &layout;
  const PuzzleViewState &view;
  bool solving = false;        // the document is in solving mode
  bool solverRunning = false;  // the automatic solver runs: the backup grid is shown
  bool hintRowsNext = true;    // the hint line is the first hinted cell's row, else its column
  RenderOptions options;
};

// The line the last hint worked on: the row (or column) of the first cell carrying the hint flag.
struct HintLine {
  bool isRow = true;
  int index = 0;
  bool operator==(const HintLine &) const = default;
};
std::optional<HintLine> FindHintLine(const Grid *grid, int width, int height, bool hintRowsNext);

class PuzzleRenderer {
 public:
  explicit PuzzleRenderer(const RenderScene &scene);
  const RenderScene &Scene() const { return scene_; }

  // Redraws everything that meets `rect` (logical units), clipped to it: backgrounds, margin
  // marks, clues, cells, lines and frames, and the cross-hair with its highlighted clue strips.
  // The thumbnail pane draws its own small picture.
  void RedrawRect(Canvas &canvas, const Rect &rect) const;
  void RedrawAll(Canvas &canvas) const { RedrawRect(canvas, scene_.layout.Whole()); }
  // Redraws the given grid cells of the off-screen picture; returns the rectangles touched.
  // Cells decide the hint line too: follow with RedrawHintChange.
  std::vector<Rect> RedrawCells(Canvas &canvas, std::span<const CellPos> cells) const;
  // The rectangles RedrawCells redraws for these cells, without drawing (a store of tiles
  // redraws each one in the tiles it meets).
  std::vector<Rect> CellRects(std::span<const CellPos> cells) const;
  // The margin cells of a row (column): after its error flag changed.
  std::vector<Rect> RedrawLineMargins(Canvas &canvas, bool isRow, int index) const;
  // The hint line this renderer draws arrows for, and the redraw of the margins of the line a
  // previous renderer drew them for and of the current one, when they differ.
  const std::optional<HintLine> &HintShown() const { return hint_; }
  std::vector<Rect> RedrawHintChange(Canvas &canvas, const std::optional<HintLine> &before) const;
  std::vector<Rect> HintChangeRects(const std::optional<HintLine> &before) const;
  // The puzzle in its printed form: corner, clue areas and grid with their backgrounds, clues,
  // cells and every grid line, without the margin, margin marks and cross-hair.
  void DrawPrintForm(Canvas &canvas) const;

  // Clues, cells, lines and frames over the existing backgrounds.
  void DrawContent(Canvas &canvas, bool printing, bool gridShown) const;
  // All grid, highlighted and frame lines again, then the cross-hair (after tool previews).
  void DrawGridLines(Canvas &canvas) const;
  // The same, clipped to one rectangle (a hatched preview cell, whose hatch covered its borders).
  void DrawGridLinesIn(Canvas &canvas, const Rect &area) const;
  // One row's (column's) clue strip; it is highlighted when it is the cross-hair's line.
  Rect DrawClueLine(Canvas &canvas, bool isRow, int index) const;
  // After the view stored the new cross-hair position: redraws the old and the new rows and
  // columns (their clue strips and cross-hair lines) and returns the rectangles to copy to the window.
  std::vector<Rect> MoveCrossHair(Canvas &canvas, int oldRow, int oldCol) const;
  // The rectangles MoveCrossHair redraws, without drawing: those of the rows and columns that
  // changed, each once.
  std::vector<Rect> CrossHairMoveRects(int oldRow, int oldCol) const;

  // Whether the cross-hair and the current-line highlight are drawn at all.
  bool CrossHairActive() const;
  // What changes when the cross-hair enters or leaves a row (column): the two lines along it,
  // margin to margin, and its clue strip.
  std::vector<Rect> CrossHairRects(bool isRow, int index) const;
  // The resources with their widths in the layout's units.
  const DrawingResources &Pens() const { return pens_; }
  // Grid lines cover the grid itself only while the grid pen is thinner than a quarter cell.
  bool GridPenThin() const;

 private:
  void Paint(Canvas &canvas, const Rect &area) const;
  void PaintThumbnail(Canvas &canvas, const Rect &area) const;
  void FillBackgrounds(Canvas &canvas, const Rect &area, bool withMargin) const;
  void FillClueArea(Canvas &canvas, const Rect &area, bool isRow) const;
  int CoveredSlots(bool isRow, int index) const;
  void FillStripBackground(Canvas &canvas, bool isRow, int index, const Rect &area) const;
  void DrawMarginMarks(Canvas &canvas, const Rect &area) const;
  // The rows (columns), one more on each side, whose strip across the picture can meet the
  // area: a small redraw looks at those only.
  struct LineSpan {
    int first, last;
  };
  LineSpan LinesMeeting(bool isRow, const Rect &area) const;
  void DrawClues(Canvas &canvas, const Rect &area, bool isRow, bool printing) const;
  struct ClueItem {
    Rect cell;
    const Clue *clue;
    bool underline;
  };
  void DrawClueItems(Canvas &canvas, std::span<const ClueItem> items) const;
  // The number (and its cross-out) of a clue over its square.
  void DrawClue(Canvas &canvas, const Rect &cell, const Clue &clue, bool underline) const;
  void DrawCells(Canvas &canvas, const Rect &area) const;
  // What a cell shows over its square: the guess or hint mark, or the cross, dot or ring.
  void DrawCellMarks(Canvas &canvas, const Rect &cell, uint8_t value) const;
  void DrawLines(Canvas &canvas, const Rect &area, bool printing, bool gridShown) const;
  void DrawFrames(Canvas &canvas, const Rect &area) const;
  void DrawCrossHair(Canvas &canvas, const Rect &area) const;
  void LineIn(Canvas &canvas, const Rect &area, Point a, Point b, const Pen &pen, Colour gap) const;
  bool IsPeriodLine(int index) const;
  int LinePad() const;
  int CrossInset() const;
  Colour PaletteColour(int index) const;

  const RenderScene &scene_;
  DrawingResources pens_;
  const Grid *grid_;
  std::optional<HintLine> hint_;
  // Per row and column: how many slots next to the grid inverted clues cover.
  const std::vector<int> &Covered(bool isRow) const;
  mutable std::once_flag coveredOnce_;
  mutable std::vector<int> coveredRows_, coveredCols_;
};

}  // namespace quadrill
