// Layout of the puzzle picture: cell size and total size from the clue font and zoom, the lattice
// of regions, hit tests, zoom rules and the placement of each pane kind.
#pragma once

#include <optional>

#include "formats/puzzle_style.h"
#include "model/puzzle_model.h"
#include "view/canvas.h"
#include "view/geometry.h"
#include "view/view_state.h"

namespace quadrill {

constexpr int kTwipsPerInch = 1440;
constexpr int kScreenDpi = 96;
constexpr int kMaxZoom = 500;
constexpr int kMinZoom = 1;
constexpr int kZoomStep = 5;
constexpr int kMinThumbnailCell = 2;

// Pixels at `dpi` to twips and back, rounded to nearest.
inline int PixelsToTwips(int pixels, int dpi) {
  return MulDiv(pixels, kTwipsPerInch, dpi);
}
inline int TwipsToPixels(int twips, int dpi) {
  return MulDiv(twips, dpi, kTwipsPerInch);
}

// The font of a font record, its height (screen pixels in the record) given in logical units.
Font FontFromRecord(const FontRecord &record, int height);

struct LayoutInput {
  int width = kDefaultSide;
  int height = kDefaultSide;
  int rowClueSlots = kDefaultClueSlots;  // L
  int colClueSlots = kDefaultClueSlots;  // T
  FontRecord font;
  int zoomPercent = 100;
  int paneKind = pane::Whole;
  int dpi = kScreenDpi;  // of the screen whose pixels the style's font height counts

  static LayoutInput Of(const PuzzleModel &model, const PuzzleStyle &style, int zoomPercent, int paneKind,
                        int dpi = kScreenDpi);
};

// The picture is a lattice of (L + W + 2) x (T + H + 2) square cells with a one-cell margin;
// logical units are twips with y up (pixels with y up in the thumbnail pane), and the point
// (0, totalSize.cy) is the top-left corner of the picture.
struct PuzzleLayout {
  int paneKind = pane::Whole;
  int W = 0, H = 0, L = 0, T = 0;
  int dpi = kScreenDpi;
  int cellSize = 10;
  Size totalSize{10, 10};
  Size scrollSize{10, 10};
  int fontHeight = 0;  // the scaled font height in logical units (negative: character height)
  Font viewFont, heavyFont, underlinedFont;

  bool InPixels() const { return paneKind == pane::Thumbnail; }
  // Screen pixels in this layout's logical units.
  int FromPixels(int pixels) const { return InPixels() ? pixels : PixelsToTwips(pixels, dpi); }
  int ToPixels(int units) const { return InPixels() ? units : TwipsToPixels(units, dpi); }

  // Lattice cell (col, row), rows counted from the top of the picture.
  Rect Lattice(int col, int row) const {
    const int top = totalSize.cy - cellSize * row;
    return {cellSize * col, top - cellSize, cellSize * (col + 1), top};
  }
  Rect GridCell(int r, int c) const { return Lattice(L + 1 + c, T + 1 + r); }
  // Clue slot k of a row or column, counted from the grid (0 next to it).
  Rect RowClueSlot(int r, int k) const { return Lattice(L - k, T + 1 + r); }
  Rect ColClueSlot(int c, int k) const { return Lattice(L + 1 + c, T - k); }
  Rect Whole() const { return {0, 0, totalSize.cx, totalSize.cy}; }
  // Inside the margin: the clue areas, the corner and the grid.
  Rect Inner() const { return {cellSize, cellSize, totalSize.cx - cellSize, totalSize.cy - cellSize}; }
  Rect GridArea() const { return {cellSize * (L + 1), cellSize, totalSize.cx - cellSize, cellSize * (H + 1)}; }
  Rect RowClueArea() const { return {cellSize, cellSize, cellSize * (L + 1), cellSize * (H + 1)}; }
  Rect ColClueArea() const {
    return {cellSize * (L + 1), cellSize * (H + 1), totalSize.cx - cellSize, totalSize.cy - cellSize};
  }
  Rect Corner() const { return {cellSize, cellSize * (H + 1), cellSize * (L + 1), totalSize.cy - cellSize}; }
  // A row's part of the row-clue area, a column's part of the column-clue area.
  Rect RowClueStrip(int r) const {
    const Rect g = GridCell(r, 0);
    return {cellSize, g.bottom, cellSize * (L + 1), g.top};
  }
  Rect ColClueStrip(int c) const {
    const Rect g = GridCell(0, c);
    return {g.left, cellSize * (H + 1), g.right, totalSize.cy - cellSize};
  }
  // The thumbnail pane: cell squares from the pixel (1, 1) inside a one-pixel frame.
  Rect ThumbnailCell(int r, int c) const {
    const int top = totalSize.cy - 1 - cellSize * r;
    return {1 + cellSize * c, top - cellSize, 1 + cellSize * (c + 1), top};
  }
};

// Recomputes the font, cellSize, totalSize and scroll size for the input. True when the font,
// totalSize or cellSize changed, that is when the off-screen picture and the fonts must be rebuilt.
bool RecalcLayout(PuzzleLayout &layout, const LayoutInput &input, const TextMeasurer &measurer);

// The grid cell under a logical point. A cell owns its left and top borders: a point on the
// line between two cells belongs to the cell right of it or below it. Nothing is hit while the
// automatic solver runs, nor in the thumbnail pane.
std::optional<CellPos> HitCell(const PuzzleLayout &layout, Point p, bool solverRunning = false);

enum class HitRegion { None, Margin, Corner, RowClues, ColumnClues, Grid };
// What lies under a logical point, with the same border rule as HitCell. For the clue areas
// `line` is the row or column and `slot` the clue position counted from the grid.
struct ViewHit {
  HitRegion region = HitRegion::None;
  int row = -1;
  int col = -1;
  int line = -1;
  int slot = -1;
  bool operator==(const ViewHit &) const = default;
};
ViewHit HitTest(const PuzzleLayout &layout, Point p);

// "Масштаб+" and "Масштаб-". Zooming in never lowers a zoom that "Весь я/к" raised above the cap.
int ZoomIn(int zoomPercent);
int ZoomOut(int zoomPercent);
// "Весь я/к": the zoom that fits the whole puzzle (its size at 100 %) in the client area, at
// least 1 and without an upper cap.
int FitZoom(Size client, Size totalAt100);
// After solving: 100 when the puzzle fits at 100 %, else the fitting zoom (at least 1).
int FitZoomAfterSolving(Size client, Size totalAt100);

// Where the picture's top-left corner goes in a window of `window` device pixels, before scrolling.
Point PanePlacement(const PuzzleLayout &layout, Size window);

// The grid cells a grid pane shows when scrolled to `scroll` with a client area of `client`
// (device pixels), widened by one cell and clipped to the grid.
GridRect VisibleGridCells(const PuzzleLayout &layout, Point scroll, Size client);

}  // namespace quadrill
