// The document's drawing resources in the logical units of a layout, as the renderer draws with them.
#pragma once

#include "document/puzzle_doc_style.h"
#include "view/puzzle_layout.h"

namespace quadrill {

// The resources count pen widths in screen pixels; the copy counts them in the layout's units
// (twips at its dpi, pixels in the thumbnail pane). Styles and colours stay as they are.
DrawingResources InLayoutUnits(const DrawingResources &resources, const PuzzleLayout &layout);

}  // namespace quadrill
