// Picture exports of the printed form: BMP, placeable Windows metafile and enhanced metafile,
// each drawn by the renderer onto a writer of our own; and the choice of format by extension.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "view/print_page.h"
#include "view/raster_canvas.h"

namespace quadrill {

enum class PictureFormat { Bmp, Wmf, Emf, Png, Svg, Pdf };

// The format a file name asks for: "emf" exactly for the enhanced metafile, any other case
// of "wmf" or "emf" for the placeable metafile, and bmp, png, svg and pdf in any case.
std::optional<PictureFormat> PictureFormatFromPath(std::string_view path);

// The 24 colours of the bitmap: the 16 palette colours, then highlighted lines, main frame,
// grid, picture frame, clue background, outer background, text colours 1 and 2.
std::vector<Colour> BmpColourTable(const PuzzleModel &model, const PuzzleStyle &style);

// The printed form at 100 % as pixels of the screen: the inner area plus the main-frame pen's
// width, the main frame's corner half that width in.
RasterCanvas RasterPicture(const PrintSource &source, const TextMeasurer &measurer, int zoom = 100,
                           PuzzleLayout *layoutOut = nullptr);
// The BMP file: 16 bits when the style's gradient is on and gradients can be drawn, else 8
// bits with the 24 colours.
std::vector<uint8_t> BmpPicture(const PrintSource &source, const TextMeasurer &measurer, bool gradientsAvailable = true,
                                int zoom = 100);

// The SVG document of the printed form at `zoom`, the size and pixels of RasterPicture's, with
// the title and the description (the puzzle's name and comment) when not empty.
std::vector<uint8_t> SvgPicture(const PrintSource &source, const TextMeasurer &measurer, int zoom = 100,
                                std::string_view title = {}, std::string_view description = {});

// The placeable metafile at `zoom`, in twips with y down from the layout's top edge (in a
// multiple of twips when the picture would not fit 16-bit coordinates otherwise).
std::vector<uint8_t> PlaceableMetafile(const PrintSource &source, int zoom, const TextMeasurer &measurer);
// The divisor of 1440 by which the picture's twips are counted so that it fits 16 bits.
int MetafileUnitScale(Size total);

// The enhanced metafile of a printed page of `page` twips (the reference device's page).
std::vector<uint8_t> EnhancedMetafile(const PrintSource &source, const PrintSettings &settings, Size page,
                                      const TextMeasurer &measurer);

// The printed form alone at `zoom` as an enhanced metafile, in twips from the layout's top-left
// corner (the command-line tool's picture, which has no page).
std::vector<uint8_t> EnhancedMetafileAtZoom(const PrintSource &source, int zoom, const TextMeasurer &measurer);

// The layout of the printed form at a zoom, the same for every export.
PuzzleLayout ExportLayout(const PrintSource &source, int zoom, const TextMeasurer &measurer);

}  // namespace quadrill
