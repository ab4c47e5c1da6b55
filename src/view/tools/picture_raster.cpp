// Segments, rectangle and ellipse outlines for the picture tools' previews.
#include "view/tools/picture_raster.h"

#include <algorithm>
#include <cstdlib>

namespace quadrill {

std::vector<RasterCell> SegmentCells(int r, int c, int r1, int c1) {
  const int dx = std::abs(c1 - c), dy = std::abs(r1 - r);
  const int sx = c1 < c ? -1 : 1, sy = r1 < r ? -1 : 1;
  std::vector<RasterCell> out;
  out.reserve(static_cast<size_t>(std::max(dx, dy)) + 1);
  out.push_back({r, c});
  if (dx < dy) {
    int d = 2 * dx - dy;
    for (int i = 0; i < dy; ++i) {
      r += sy;
      if (d > 0) {
        c += sx;
        d -= 2 * dy;
      }
      d += 2 * dx;
      out.push_back({r, c});
    }
  } else {
    int d = 2 * dy - dx;
    for (int i = 0; i < dx; ++i) {
      c += sx;
      if (d > 0) {
        r += sy;
        d -= 2 * dx;
      }
      d += 2 * dy;
      out.push_back({r, c});
    }
  }
  return out;
}

std::vector<RasterCell> RectOutlineCells(int anchorRow, int anchorCol, int row, int col) {
  std::vector<RasterCell> out;
  const int sr = row < anchorRow ? -1 : 1, sc = col < anchorCol ? -1 : 1;
  out.reserve(static_cast<size_t>(2 * (std::abs(row - anchorRow) + 1) + 2 * (std::abs(col - anchorCol) + 1)));
  for (int r = anchorRow;; r += sr) {
    out.push_back({r, anchorCol});
    out.push_back({r, col});
    if (r == row) break;
  }
  for (int c = anchorCol;; c += sc) {
    out.push_back({anchorRow, c});
    out.push_back({row, c});
    if (c == col) break;
  }
  return out;
}

std::vector<RasterCell> EllipseOutlineCells(int anchorRow, int anchorCol, int row, int col) {
  const int minRow = std::min(anchorRow, row), maxRow = std::max(anchorRow, row);
  const int minCol = std::min(anchorCol, col), maxCol = std::max(anchorCol, col);
  const int a = (maxRow - minRow) / 2, b = (maxCol - minCol) / 2;
  std::vector<RasterCell> out;
  if (a < 1 || b < 1) {
    for (int r = minRow; r <= maxRow; ++r)
      for (int c = minCol; c <= maxCol; ++c) out.push_back({r, c});
    return out;
  }
  // An odd span puts the two halves one cell apart around the middle.
  const int r0 = minRow + a, r1 = r0 + (maxRow - minRow) % 2;
  const int c0 = minCol + b, c1 = c0 + (maxCol - minCol) % 2;
  const double A = static_cast<double>(a) * a, B = static_cast<double>(b) * b, AB = A * B;
  const auto record = [&](int x, int y) {
    out.push_back({r1 + y, c1 + x});
    out.push_back({r1 + y, c0 - x});
    out.push_back({r0 - y, c1 + x});
    out.push_back({r0 - y, c0 - x});
  };
  // The flat part, near the top and bottom: x steps, y follows.
  for (int x = 0, y = a; A * (x + 0.5) < B * (y + 0.5); ++x) {
    record(x, y);
    if (A * (x + 1.5) * (x + 1.5) + B * (y - 0.5) * (y - 0.5) - AB >= 0) --y;
  }
  // The steep part, near the sides: y steps, x follows.
  for (int y = 0, x = b; A * (x + 0.5) >= B * (y + 0.5); ++y) {
    record(x, y);
    if (B * (y + 1.5) * (y + 1.5) + A * (x - 0.5) * (x - 0.5) - AB >= 0) --x;
  }
  return out;
}

}  // namespace quadrill
