// The printed page: header text, zoom and placement rules, and drawing one page (printer,
// preview, enhanced metafile) through any Canvas.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "document/puzzle_doc_style.h"
#include "formats/puzzle_style.h"
#include "model/puzzle_model.h"
#include "platform/print_settings.h"
#include "view/canvas.h"
#include "view/puzzle_layout.h"
#include "view/view_state.h"

namespace quadrill {

// The header line in its order: file name and a space, "(size) ", the date, then the comment
// on a line of its own, and a closing line break when anything was written.
std::string PrintHeaderText(const PrintSettings &settings);

// The header font: Arial of 7 points in twips.
Font PrintHeaderFont();

// The zoom of the printed puzzle. `total` is its size at 100 % with the margin, `cell` its
// cell size then, `header` the header's height. Scaling fills the limiting direction; without
// it the zoom is 100 unless the puzzle less its margin does not fit, and then only the axis
// that does not fit reduces it.
int PrintZoom(Size page, int header, Size total, int cell, bool scaleToPage);

// Where the block of header and puzzle goes, measured from the page's top-left corner
// downward: placement 3 x column + row.
Point PlacementOffset(int placement, Size page, Size total, int header);

// The text broken into lines at spaces (and at its own line breaks) so that no line is wider
// than `width`, where a single word may be; the closing line break adds no empty line.
std::vector<std::string> WrapText(std::string_view text, const Font &font, int width, const TextMeasurer &measurer);

// The title an export suggests: cut before the first "." (before the first "{" when there is
// none) in a window of the main application, and taken whole otherwise.
std::string SuggestedExportName(const std::string &title, bool inMainWindow = true);

// Only the exact extension "emf" selects the enhanced metafile; anything else (".EMF" too)
// gets the placeable Windows metafile.
bool IsEnhancedMetafilePath(std::string_view path);

// What a drawing of the printed form reads beside the layout.
struct PrintSource {
  const PuzzleModel &model;
  const PuzzleStyle &style;
  const DrawingResources &resources;
  int variantIndex = 0;  // the solution variant shown, 0 for the model's grid
  bool showGrid = true;
};

// The page in logical twips (y up): the area is (0, 0) to `page`, its top edge at page.cy.
struct PrintedPage {
  int zoom = 100;
  int header = 0;        // the header's height
  Point offset;          // the block's placement, from the top-left corner downward
  Rect puzzle;           // the whole layout (with its margin) on the page, logical y up
  Rect headerRect;       // where the header lines go; empty without a header
  std::vector<std::string> headerLines;
  PuzzleLayout layout;   // at the printed zoom
};

// Lays the page out: header, zoom, layout at that zoom, placement.
PrintedPage LayOutPage(const PrintSource &source, const PrintSettings &settings, Size page,
                       const TextMeasurer &measurer);
// Draws the laid-out page: the header lines centred, then the puzzle in its printed form.
void DrawPage(Canvas &canvas, const PrintSource &source, const PrintedPage &page);

// Draws the layout's printed form with the layout's origin moved to `origin` of the canvas.
void DrawPrintForm(Canvas &canvas, const PrintSource &source, const PuzzleLayout &layout, Point origin);

}  // namespace quadrill
