// Picture fragments on the clipboard: the 4-bit device-independent bitmap a copy offers, and the
// mapping of any image's pixels to the nearest palette colour for a paste.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

// The largest picture a paste or an import accepts, in pixels each way.
constexpr int kMaxPastedSide = 80;

// Bytes per row of a 4-bit bitmap of `cols` pixels: two pixels a byte, rounded up to 4 bytes.
int DibStride(int cols);

// A 40-byte BITMAPINFOHEADER (bottom-up, 1 plane, 4 bits, no compression, image size rows x
// stride), 16 colour entries (blue, green, red, 0) from the palette, then the rows from the
// bottom one up; pixel j of a row in byte j / 2, the high nibble for even j.
std::vector<uint8_t> MakeFragmentDib(const std::vector<uint8_t> &pixels, int rows, int cols,
                                     const std::array<uint32_t, kPaletteSize> &palette);

// The palette index (0-15) nearest to a colour given as 0x00RRGGBB, by (0.587 dG)^2 + (0.114 dB)^2 + (0.299 dR)^2;
// on a tie the lower index.
uint8_t NearestPaletteIndex(uint32_t rgb, const std::array<uint32_t, kPaletteSize> &palette);

// Every pixel (0x00RRGGBB, rows from the top) mapped to its nearest palette index.
std::vector<uint8_t> MapToPalette(const std::vector<uint32_t> &rgb, const std::array<uint32_t, kPaletteSize> &palette);

}  // namespace quadrill
