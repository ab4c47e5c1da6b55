// Lifting, placing and dropping the floating selection.
#include "view/tools/floating_selection.h"

#include <algorithm>

namespace quadrill {

bool LiftSelection(PuzzleModel &m, FloatingSelection &sel, int top, int left, int bottom, int right) {
  if (sel.Exists() || !m.HasGrid()) return false;
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, m.height - 1);
  right = std::min(right, m.width - 1);
  if (bottom < top || right < left) return false;
  sel = FloatingSelection{};
  sel.rows = bottom - top + 1;
  sel.cols = right - left + 1;
  sel.row = top;
  sel.col = left;
  sel.pixels.resize(static_cast<size_t>(sel.rows) * static_cast<size_t>(sel.cols));
  for (int i = 0; i < sel.rows; ++i) {
    for (int j = 0; j < sel.cols; ++j) {
      sel.Pixel(i, j) = m.Cell(top + i, left + j);
      m.Cell(top + i, left + j) = cell::White;
    }
  }
  return true;
}

void PlaceSelection(FloatingSelection &sel, std::vector<uint8_t> pixels, int rows, int cols) {
  sel = FloatingSelection{};
  sel.pixels = std::move(pixels);
  sel.rows = rows;
  sel.cols = cols;
}

bool DropSelection(PuzzleModel &m, FloatingSelection &sel, bool pasteBack) {
  if (!sel.Exists()) return false;
  bool wrote = false;
  if (pasteBack && m.HasGrid()) {
    for (int i = 0; i < sel.rows; ++i) {
      const int r = sel.row + i;
      if (r < 0 || r >= m.height) continue;
      for (int j = 0; j < sel.cols; ++j) {
        const int c = sel.col + j;
        if (c < 0 || c >= m.width) continue;
        m.Cell(r, c) = sel.Pixel(i, j);
        wrote = true;
      }
    }
  }
  sel = FloatingSelection{};
  return wrote;
}

void InvertPicture(PuzzleModel &m, FloatingSelection &sel) {
  if (sel.Exists()) {
    for (uint8_t &p : sel.pixels) p ^= 0x0F;
    return;
  }
  m.GetGrid(true);
  for (uint8_t &c : m.grid) c ^= 0x0F;
  m.ComputeCluesFromPicture();
}

}  // namespace quadrill
