// The floating selection: a picture fragment lifted off the grid, moved freely (it may hang over
// the grid's edges) and dropped back with the part outside the grid clipped.
#pragma once

#include <cstdint>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

struct FloatingSelection {
  std::vector<uint8_t> pixels;  // rows x cols cell bytes, row 0 at the top
  int rows = 0;
  int cols = 0;
  int row = 0;  // grid position of the top-left pixel
  int col = 0;
  bool dragging = false;

  bool Exists() const { return rows > 0 && cols > 0; }
  uint8_t Pixel(int i, int j) const { return pixels[static_cast<size_t>(i) * static_cast<size_t>(cols) + j]; }
  uint8_t &Pixel(int i, int j) { return pixels[static_cast<size_t>(i) * static_cast<size_t>(cols) + j]; }
  // Whether the grid cell lies under the fragment.
  bool Covers(int r, int c) const { return Exists() && r >= row && r < row + rows && c >= col && c < col + cols; }
};

// Lifts the rectangle (inclusive corners, clipped to the grid) off the picture: its cells go into
// the fragment and become 15 in the grid. False when a selection exists already or there is
// nothing to lift.
bool LiftSelection(PuzzleModel &model, FloatingSelection &sel, int top, int left, int bottom, int right);

// A fragment of the given pixels placed at the grid's top-left corner.
void PlaceSelection(FloatingSelection &sel, std::vector<uint8_t> pixels, int rows, int cols);

inline void MoveSelection(FloatingSelection &sel, int dRows, int dCols) {
  sel.row += dRows;
  sel.col += dCols;
}

// Ends the selection; with `pasteBack` its pixels over the grid are written (those outside are
// dropped). True when pixels were written; the caller recomputes the clues.
bool DropSelection(PuzzleModel &model, FloatingSelection &sel, bool pasteBack);

// "Обратить цвета": colour c becomes 15 - c, in the fragment while a selection floats, otherwise in
// the whole grid (made when there is none), whose clues then follow.
void InvertPicture(PuzzleModel &model, FloatingSelection &sel);

}  // namespace quadrill
