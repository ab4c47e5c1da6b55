// Pictures of the margin icons, drawn once from simple shapes.
#include "view/margin_icons.h"

#include <cmath>

namespace quadrill {

namespace {

constexpr uint32_t kClear = 0x00000000;
constexpr uint32_t kErrorRed = 0xFFD02020;
constexpr uint32_t kErrorRim = 0xFF801010;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kArrowFill = 0xFF20A040;
constexpr uint32_t kArrowRim = 0xFF106020;

Image Blank() {
  return Image{kMarginIconPixels, kMarginIconPixels, std::vector<uint32_t>(16 * 16, kClear)};
}

// A red disc with a white exclamation mark.
Image MakeError() {
  Image im = Blank();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const double d = std::hypot(x - 7.5, y - 7.5);
      if (d <= 7.5) im.pixels[static_cast<size_t>(y * 16 + x)] = d > 6.5 ? kErrorRim : kErrorRed;
    }
  for (int y = 3; y <= 12; ++y) {
    if (y == 10) continue;
    for (int x = 7; x <= 8; ++x) im.pixels[static_cast<size_t>(y * 16 + x)] = kWhite;
  }
  return im;
}

// An arrow pointing right: a shaft and a triangular head with a dark rim.
Image MakeRowArrow() {
  Image im = Blank();
  auto inside = [](int x, int y) {
    if (x >= 1 && x <= 8 && y >= 6 && y <= 9) return true;  // shaft
    return x >= 8 && x <= 15 && std::abs(y - 7.5) <= (15 - x) * 7.0 / 7.0 + 0.5;
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      if (!inside(x, y)) continue;
      const bool rim = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      im.pixels[static_cast<size_t>(y * 16 + x)] = rim ? kArrowRim : kArrowFill;
    }
  return im;
}

// The row arrow turned to point down.
Image Transposed(const Image &src) {
  Image im = Blank();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      im.pixels[static_cast<size_t>(y * 16 + x)] = src.pixels[static_cast<size_t>(x * 16 + y)];
  return im;
}

}  // namespace

const Image &MarginIconImage(MarginIcon icon) {
  static const Image error = MakeError();
  static const Image row = MakeRowArrow();
  static const Image column = Transposed(row);
  switch (icon) {
    case MarginIcon::Error:
      return error;
    case MarginIcon::RowHint:
      return row;
    default:
      return column;
  }
}

}  // namespace quadrill
