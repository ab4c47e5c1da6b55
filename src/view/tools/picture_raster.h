// The picture tools' rasterisation: straight segments, rectangle and ellipse outlines, the flood fill.
#pragma once

#include <cstdint>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

// A grid cell a shape covers; shapes may list a cell more than once.
struct RasterCell {
  int row = 0;
  int col = 0;
  bool operator==(const RasterCell &) const = default;
};

// The cells from (r, c) to (r1, c1), both ends included, starting at (r, c): max(dx, dy) + 1 cells.
std::vector<RasterCell> SegmentCells(int r, int c, int r1, int c1);

// The outline of the rectangle spanned by two corners: per row the two side cells, per column
// the top and bottom cells, so the corners come twice (2 (|drow| + 1) + 2 (|dcol| + 1) cells).
std::vector<RasterCell> RectOutlineCells(int anchorRow, int anchorCol, int row, int col);

// The ellipse inscribed in the rectangle spanned by two corners, drawn in two runs (the flat and
// the steep part); a rectangle less than three cells high or wide is covered whole.
std::vector<RasterCell> EllipseOutlineCells(int anchorRow, int anchorCol, int row, int col);

// Scan-line fill of the 4-connected region of cells equal to the clicked cell's byte with `value`.
// `write` is called for every cell written (spans found twice are written twice); nothing
// happens when the cell already holds `value`. Returns whether anything was written.
template <class Write>
bool FloodFill(const PuzzleModel &model, int row, int col, uint8_t value, Write write);

// --- Implementation of the template -------------------------------------------------------

struct FillSpan {
  int row;
  int first;
  int last;
};

template <class Write>
bool FloodFill(const PuzzleModel &m, int row, int col, uint8_t value, Write write) {
  if (row < 0 || col < 0 || row >= m.height || col >= m.width || !m.HasGrid()) return false;
  const uint8_t target = m.Cell(row, col);
  if (target == value) return false;
  // The run of `target` through (r, c): cells already written hold `value` and stop the run.
  const auto runAt = [&](int r, int c) {
    int first = c, last = c;
    while (first > 0 && m.Cell(r, first - 1) == target) --first;
    while (last + 1 < m.width && m.Cell(r, last + 1) == target) ++last;
    return FillSpan{r, first, last};
  };
  std::vector<FillSpan> spans{runAt(row, col)};
  for (size_t next = 0; next < spans.size(); ++next) {
    const FillSpan s = spans[next];
    for (const int r : {s.row - 1, s.row + 1}) {
      if (r < 0 || r >= m.height) continue;
      for (int c = s.first; c <= s.last; ++c) {
        if (m.Cell(r, c) != target) continue;
        const FillSpan found = runAt(r, c);
        spans.push_back(found);
        c = found.last;
      }
    }
    for (int c = s.first; c <= s.last; ++c) write(s.row, c);
  }
  return true;
}

}  // namespace quadrill
