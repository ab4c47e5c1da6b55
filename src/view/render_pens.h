// The pens and colours the renderer draws with, derived from a puzzle's style and palette.
#pragma once

#include <array>

#include "formats/puzzle_style.h"
#include "view/canvas.h"

namespace quadrill {

struct RenderPens {
  Pen grid, highlight, pictureFrame, frame;
  Pen cursorGrid, cursorHighlight;
  Colour darkText = 0, lightText = 0;
  // Cross-outs of done clues: on inverted clues in the text colours, else in the clue's colour.
  Pen darkCrossing, lightCrossing;
  std::array<Pen, 15> palettePens{};
  Pen dot, cross, ring;
  Colour ringBrush = 0;
};

// Widths of the style count screen pixels; `unitsPerInch` gives the logical units they are
// converted to (1440 for twips, the dpi itself for pixels) at the screen's `dpi`.
RenderPens MakeRenderPens(const PuzzleStyle &style, const std::array<Colour, kPaletteSize> &palette, int dpi,
                          int unitsPerInch);

}  // namespace quadrill
