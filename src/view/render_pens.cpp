// Pens of the puzzle renderer from the style: line kinds, text colours, crossing and cross pens.
#include "view/render_pens.h"

#include "view/geometry.h"

namespace quadrill {

RenderPens MakeRenderPens(const PuzzleStyle &s, const std::array<Colour, kPaletteSize> &palette, int dpi,
                          int unitsPerInch) {
  const auto width = [&](int pixels) { return MulDiv(pixels, unitsPerInch, dpi > 0 ? dpi : 96); };
  const auto pen = [&](const LineStyle &l, Colour colour) {
    return Pen{static_cast<PenStyle>(l.style), width(l.width), colour};
  };
  RenderPens p;
  p.grid = pen(s.gridLine, s.gridLine.colour);
  p.highlight = pen(s.highlightLine, s.highlightLine.colour);
  p.pictureFrame = pen(s.pictureFrameLine, s.pictureFrameLine.colour);
  p.frame = pen(s.frameLine, s.frameLine.colour);
  p.cursorGrid = pen(s.gridLine, s.cursorColor);
  p.cursorHighlight = pen(s.highlightLine, s.cursorColor);
  // Ties make textColor1 the dark one.
  const bool secondDarker = Luminance(s.textColor2) < Luminance(s.textColor1);
  p.darkText = secondDarker ? s.textColor2 : s.textColor1;
  p.lightText = secondDarker ? s.textColor1 : s.textColor2;
  const int crossingWidth = width(s.highlightLine.width);
  p.darkCrossing = {PenStyle::Solid, crossingWidth, p.darkText};
  p.lightCrossing = {PenStyle::Solid, crossingWidth, p.lightText};
  for (size_t i = 0; i < p.palettePens.size(); ++i) p.palettePens[i] = {PenStyle::Solid, crossingWidth, palette[i]};
  p.dot = {PenStyle::Solid, width(3), s.crossColor};
  p.cross = {PenStyle::Solid, width(1), s.crossColor};
  p.ring = p.cross;
  p.ringBrush = palette[15];
  return p;
}

}  // namespace quadrill
