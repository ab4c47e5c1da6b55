// The image import's conversions: the default target size, the proportions rule, the selected
// region scaled into the target cells, and the black-and-white and colour mappings to cells.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

// The largest import, in cells each way, and the smallest target side.
constexpr int kImportMaxSide = 80;
constexpr int kImportMinSide = 2;
// The black-and-white threshold a conversion page starts with.
constexpr int kDefaultBrightness = 192;

// A decoded picture: pixels 0x00RRGGBB, row-major from the top.
struct PixelBuffer {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;

  uint32_t At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

// A region of a picture in pixels; right and bottom are inclusive.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = -1;
  int bottom = -1;

  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const PixelRect &) const = default;
};

struct CellSize {
  int width = 0;
  int height = 0;
  bool operator==(const CellSize &) const = default;
};

// The cells an import produces: values 0..15 (15 white), row-major, width x height.
struct ImportCells {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;
};

// A selection of w x h pixels that fits in 80 x 80 keeps its size; a larger one is scaled by
// 1 / max(w / 80, h / 80) and truncated, which can leave the longer side at 79.
CellSize ComputeDefaultSize(int selectionWidth, int selectionHeight);

// With the proportions kept: the height that follows a new width (and the width that follows a
// new height), truncated and clamped to 2..80.
int ProportionalHeight(int targetWidth, int selectionWidth, int selectionHeight);
int ProportionalWidth(int targetHeight, int selectionWidth, int selectionHeight);

// The region clipped to the picture; an empty or inverted one becomes the whole picture.
PixelRect ClampRegion(const PixelRect &region, int pictureWidth, int pictureHeight);

// The region smoothly scaled into width x height pixels: each target pixel is the area-weighted
// mean of the source pixels it covers (enlarging repeats them). An empty picture gives white.
PixelBuffer ScaleRegion(const PixelBuffer &picture, const PixelRect &region, int width, int height);

// The luminance trunc(B * 0.114 + G * 0.587 + R * 0.299) of 0x00RRGGBB, summed in that order.
int PixelLuminance(uint32_t rgb);
// 15 (white) when the luminance exceeds 255 - brightness, else 0 (black).
uint8_t BlackWhiteCell(uint32_t rgb, int brightness);
// The palette index minimising (0.299 dR)^2 + (0.114 dB)^2 + (0.587 dG)^2; ties to the lower index.
uint8_t ColourCell(uint32_t rgb, const std::array<uint32_t, kPaletteSize> &palette);

// The rendered target pixels mapped to cells.
ImportCells ConvertBlackWhite(const PixelBuffer &rendered, int brightness);
ImportCells ConvertColour(const PixelBuffer &rendered, const std::array<uint32_t, kPaletteSize> &palette);

// What an import page or the command line does: scale the region, then convert it.
struct ImportSettings {
  PixelRect region;  // clamped to the picture first
  CellSize target;
  bool colour = false;
  int brightness = kDefaultBrightness;
  std::array<uint32_t, kPaletteSize> palette = kDefaultPalette;
};
ImportCells ConvertPicture(const PixelBuffer &picture, const ImportSettings &settings);

}  // namespace quadrill
