// The 80 x 80 colour puzzle the drawing and export benchmarks measure.
#pragma once

#include "model/puzzle_model.h"

namespace quadrill {

// A picture of overlapping colour bands and discs, with the clues computed from it.
inline PuzzleModel BenchColourPicture() {
  PuzzleModel m;
  m.width = m.height = 80;
  m.rowLines.assign(80, ClueLine{});
  m.colLines.assign(80, ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.grid.assign(80 * 80, cell::White);
  for (int r = 0; r < 80; ++r)
    for (int c = 0; c < 80; ++c) {
      const int dx = c - 40, dy = r - 40;
      const int ring = (dx * dx + dy * dy) / 90;
      const int band = (r + 2 * c) / 13;
      const int v = (ring + band) % 9;
      if (v < 6) m.Cell(r, c) = static_cast<uint8_t>(v + 1 + (v > 2 ? 3 : 0));
    }
  m.ComputeCluesFromPicture();
  return m;
}

// The same puzzle half solved, with crosses, in solving mode.
inline PuzzleModel BenchColourPuzzle() {
  PuzzleModel m = BenchColourPicture();
  m.solvingMode = true;
  for (size_t i = 0; i < m.grid.size(); ++i)
    if (i % 3 == 0)
      m.grid[i] = m.grid[i] == cell::White ? cell::Cross : m.grid[i];
    else if (i % 3 == 1)
      m.grid[i] = cell::Unknown;
  return m;
}

}  // namespace quadrill
