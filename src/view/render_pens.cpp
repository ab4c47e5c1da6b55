// The drawing resources' pen widths converted from screen pixels to a layout's logical units.
#include "view/render_pens.h"

namespace quadrill {

// Every pen of the resources is listed below; one added to them must be added there too.
static_assert(sizeof(DrawingResources) == (8 + 15 + 3) * sizeof(Pen) + sizeof(uint32_t),
              "DrawingResources changed: convert its new pens in InLayoutUnits");

DrawingResources InLayoutUnits(const DrawingResources &resources, const PuzzleLayout &layout) {
  DrawingResources d = resources;
  const auto convert = [&](Pen &p) { p.width = layout.FromPixels(p.width); };
  for (Pen *p :
       {&d.grid, &d.highlight, &d.pictureFrame, &d.frame, &d.cursorGrid, &d.cursorHighlight, &d.darkText, &d.lightText})
    convert(*p);
  for (Pen &p : d.palettePens) convert(p);
  for (Pen &p : d.crossPens) convert(p);
  return d;
}

}  // namespace quadrill
