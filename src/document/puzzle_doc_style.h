// Drawing resources from a puzzle's style, the luminance rule of their text colours, and the style dialogs' rules.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "document/pen.h"
#include "formats/puzzle_style.h"

namespace quadrill {

// The pens and the brush the document builds from its style; the views draw with them. Widths
// count screen pixels.
struct DrawingResources {
  Pen grid, highlight, pictureFrame, frame;
  Pen cursorGrid, cursorHighlight;
  // Cross-outs of done clues: on inverted clues in the text colours, else in the clue's colour.
  // Their colours are the text colours too.
  Pen darkText, lightText;
  std::array<Pen, 15> palettePens{};
  std::array<Pen, 3> crossPens{};
  // The colour under the picture: the inside of a hinted cross's ring.
  uint32_t pictureBrush = 0;

  // The dot of a guessed cross, the cross of a cell known to be empty, the ring of a hinted cross.
  const Pen &dotPen() const { return crossPens[0]; }
  const Pen &crossPen() const { return crossPens[1]; }
  const Pen &ringPen() const { return crossPens[2]; }
  bool operator==(const DrawingResources &) const = default;
};

// 0.299 R + 0.587 G + 0.114 B truncated; colours are 0x00BBGGRR. Integer arithmetic keeps it
// exact: in floating point grey (11, 11, 11) would come out as 10.999... and truncate to 10.
constexpr int Luminance(uint32_t c) {
  return (299 * static_cast<int>(c & 0xFF) + 587 * static_cast<int>((c >> 8) & 0xFF) +
          114 * static_cast<int>((c >> 16) & 0xFF)) /
         1000;
}
// Light text goes on a dark colour, dark text on a light one.
constexpr bool IsDark(uint32_t c) {
  return Luminance(c) <= 135;
}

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
