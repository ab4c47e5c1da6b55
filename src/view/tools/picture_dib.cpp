// The clipboard's 4-bit bitmap of a fragment and the nearest-colour mapping of pasted pictures.
#include "view/tools/picture_dib.h"

namespace quadrill {

namespace {

void Put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t> &out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

int Red(uint32_t c) {
  return static_cast<int>(c & 0xFF);
}
int Green(uint32_t c) {
  return static_cast<int>((c >> 8) & 0xFF);
}
int Blue(uint32_t c) {
  return static_cast<int>((c >> 16) & 0xFF);
}

}  // namespace

int DibStride(int cols) {
  const int bytes = (cols + 1) / 2;
  return (bytes + 3) / 4 * 4;
}

std::vector<uint8_t> MakeFragmentDib(const std::vector<uint8_t> &pixels, int rows, int cols,
                                     const std::array<uint32_t, kPaletteSize> &palette) {
  const int stride = DibStride(cols);
  std::vector<uint8_t> out;
  out.reserve(40 + 64 + static_cast<size_t>(rows) * static_cast<size_t>(stride));
  Put32(out, 40);
  Put32(out, static_cast<uint32_t>(cols));
  Put32(out, static_cast<uint32_t>(rows));  // positive: the rows go bottom-up
  Put16(out, 1);
  Put16(out, 4);
  Put32(out, 0);  // no compression
  Put32(out, static_cast<uint32_t>(rows * stride));
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution and colour counts
  // The palette keeps colours as 0x00BBGGRR; the table wants blue, green, red, 0.
  for (const uint32_t c : palette) {
    out.push_back(static_cast<uint8_t>(Blue(c)));
    out.push_back(static_cast<uint8_t>(Green(c)));
    out.push_back(static_cast<uint8_t>(Red(c)));
    out.push_back(0);
  }
  for (int i = rows - 1; i >= 0; --i) {
    std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
    for (int j = 0; j < cols; ++j) {
      const uint8_t p = pixels[static_cast<size_t>(i) * static_cast<size_t>(cols) + j] & 0x0F;
      row[static_cast<size_t>(j / 2)] |= j % 2 == 0 ? static_cast<uint8_t>(p << 4) : p;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

uint8_t NearestPaletteIndex(uint32_t rgb, const std::array<uint32_t, kPaletteSize> &palette) {
  const int r = static_cast<int>((rgb >> 16) & 0xFF), g = static_cast<int>((rgb >> 8) & 0xFF),
            b = static_cast<int>(rgb & 0xFF);
  uint8_t best = 0;
  double bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const double dg = 0.587 * (g - Green(palette[i])), db = 0.114 * (b - Blue(palette[i])),
                 dr = 0.299 * (r - Red(palette[i]));
    const double d = dg * dg + db * db + dr * dr;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

std::vector<uint8_t> MapToPalette(const std::vector<uint32_t> &rgb, const std::array<uint32_t, kPaletteSize> &palette) {
  std::vector<uint8_t> out;
  out.reserve(rgb.size());
  for (const uint32_t p : rgb) out.push_back(NearestPaletteIndex(p, palette));
  return out;
}

}  // namespace quadrill
