// The drawing resources a puzzle's style gives, and the rules of the style dialogs' controls.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "formats/puzzle_style.h"

namespace quadrill {

// Pen style codes of the line styles.
namespace pen {
constexpr int32_t Solid = 0;
constexpr int32_t Dash = 1;
constexpr int32_t Dot = 2;
constexpr int32_t DashDotDot = 4;
}  // namespace pen

// A pen as the views create it; the width is in pixels, which the views convert to their units.
struct ResourcePen {
  int32_t style = pen::Solid;
  int32_t width = 1;
  uint32_t colour = 0;
  bool operator==(const ResourcePen &) const = default;
};

struct DrawingResources {
  ResourcePen grid, highlight, pictureFrame, frame;
  ResourcePen cursorGrid, cursorHighlight;
  ResourcePen darkText, lightText;
  std::array<ResourcePen, 15> palettePens{};
  std::array<ResourcePen, 3> crossPens{};
  uint32_t pictureBrush = 0;
  bool operator==(const DrawingResources &) const = default;
};

// 0.299 R + 0.587 G + 0.114 B, truncated; colours are 0x00BBGGRR.
int ColourLuminance(uint32_t colour);
// The pens and the brush of a style over a palette. The dark text pen takes the text
// colour of smaller luminance, textColor1 on a tie.
DrawingResources DescribeDrawingResources(const PuzzleStyle &style, const std::array<uint32_t, kPaletteSize> &palette);

// --- Style dialog rules --------------------------------------------------------------

// The palette entries in the order the colour trees list them.
inline constexpr std::array<int, 15> kStyleTreeOrder{0, 1, 3, 5, 7, 9, 11, 13, 2, 4, 6, 8, 10, 12, 14};
// A tree item's name: the colour's name while the entry has its standard colour, else
// "Цвет n" with the item's position 1..15 in the tree.
std::string StyleTreeItemName(const std::array<uint32_t, kPaletteSize> &palette, int treePosition);
// The palette page's buttons: "Стандартный" for the selected entry, "Загрузить" for entries 0-14.
bool CanResetPaletteEntry(const std::array<uint32_t, kPaletteSize> &palette, int entry);
bool CanLoadStandardPalette(const std::array<uint32_t, kPaletteSize> &palette);

// "Выделять линии с периодом:": a number 2..15 switches highlighted lines on with that
// period, anything else switches them off and keeps the period.
void ApplyHighlightPeriodText(PuzzleStyle &style, std::string_view text);
// What the field shows: the period, or nothing while highlighting is off.
std::string HighlightPeriodText(const PuzzleStyle &style);

class CPuzzleDoc;
// Closing the default style dialog: the cell colour its palette page shows becomes the
// scratch document's palette entry 0 (where the blob carries it), then the style is saved.
void CloseDefaultStyleDialog(CPuzzleDoc &scratch, uint32_t cellColour);

// The six samples of the line combo box: (width, pen style).
inline constexpr std::array<std::pair<int32_t, int32_t>, 6> kLineSamples{
    {{1, pen::Solid}, {2, pen::Solid}, {3, pen::Solid}, {1, pen::Dot}, {1, pen::Dash}, {1, pen::DashDotDot}}};

}  // namespace quadrill
