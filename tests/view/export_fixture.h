// A colour puzzle with its clues computed from a picture, and what the printed form draws it with.
#pragma once

#include "document/puzzle_doc_style.h"
#include "formats/puzzle_style.h"
#include "model/puzzle_model.h"
#include "view/print_page.h"

namespace quadrill::test {

// Bands and rings of five colours; the clue areas as large as the clues need.
inline PuzzleModel ColourPicture(int width, int height) {
  PuzzleModel m;
  m.width = width;
  m.height = height;
  m.rowLines.assign(static_cast<size_t>(height), ClueLine{});
  m.colLines.assign(static_cast<size_t>(width), ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.grid.assign(static_cast<size_t>(width * height), cell::White);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const int dx = c - width / 2, dy = r - height / 2;
      const int v = ((dx * dx + dy * dy) / 90 + (r + 2 * c) / 13) % 9;
      if (v < 6) m.Cell(r, c) = static_cast<uint8_t>(v + 1 + (v > 2 ? 3 : 0));
    }
  m.ComputeCluesFromPicture();
  return m;
}

struct ExportFixture {
  PuzzleModel model;
  PuzzleStyle style;
  DrawingResources resources;
  explicit ExportFixture(PuzzleModel m, bool gradient = true) : model(std::move(m)) {
    style.numbersGradient = gradient ? 1 : 0;
    resources = DescribeDrawingResources(style, model.palette);
  }
  PrintSource Source() const { return PrintSource{model, style, resources, 0, true}; }
};

}  // namespace quadrill::test
