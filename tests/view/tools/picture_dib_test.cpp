// The 4-bit clipboard bitmap of a fragment and the nearest-colour mapping of pasted pixels.
#include <gtest/gtest.h>

#include <vector>

#include "view/tools/picture_dib.h"

using namespace quadrill;

namespace {

uint32_t U32(const std::vector<uint8_t> &b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

TEST(PictureDib, FiveRowsOfThreeColumns) {
  // Pixel (i, j) = i * 3 + j, so every byte says where it came from.
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 15; ++i) pixels.push_back(static_cast<uint8_t>(i));
  const std::vector<uint8_t> dib = MakeFragmentDib(pixels, 5, 3, kDefaultPalette);
  EXPECT_EQ(DibStride(3), 4);
  ASSERT_EQ(dib.size(), 40u + 64u + 20u);
  EXPECT_EQ(U32(dib, 0), 40u);
  EXPECT_EQ(U32(dib, 4), 3u);            // width
  EXPECT_EQ(U32(dib, 8), 5u);            // height, positive: bottom-up
  EXPECT_EQ(dib[12] | dib[13] << 8, 1);  // planes
  EXPECT_EQ(dib[14] | dib[15] << 8, 4);  // bits per pixel
  EXPECT_EQ(U32(dib, 16), 0u);           // no compression
  EXPECT_EQ(U32(dib, 20), 20u);          // image size
  for (size_t at = 24; at < 40; at += 4) EXPECT_EQ(U32(dib, at), 0u);
  // Colour 4 is pure red: blue, green, red, 0.
  EXPECT_EQ((std::vector<uint8_t>(dib.begin() + 40 + 16, dib.begin() + 40 + 20)), (std::vector<uint8_t>{0, 0, 255, 0}));
  // The bottom row (pixels 12, 13, 14) comes first.
  const std::vector<uint8_t> rows(dib.begin() + 104, dib.end());
  const std::vector<uint8_t> want = {0xCD, 0xE0, 0,    0,    0x9A, 0xB0, 0,    0,    0x67, 0x80,
                                     0,    0,    0x34, 0x50, 0,    0,    0x01, 0x20, 0,    0};
  EXPECT_EQ(rows, want);
}

TEST(PictureDib, StrideRule) {
  const std::vector<std::pair<int, int>> cases = {{1, 4}, {2, 4}, {8, 4}, {9, 8}, {16, 8}, {17, 12}, {80, 40}};
  for (const auto &[cols, stride] : cases) EXPECT_EQ(DibStride(cols), stride) << cols;
}

TEST(PictureDib, BlackAndWhiteMapToZeroAndFifteen) {
  const std::vector<uint32_t> pixels = {0x000000, 0xFFFFFF, 0xFF0000, 0x010101};
  EXPECT_EQ(MapToPalette(pixels, kDefaultPalette), (std::vector<uint8_t>{0, 15, 4, 0}));
  // A tie goes to the lower index.
  std::array<uint32_t, kPaletteSize> twice = kDefaultPalette;
  twice[9] = twice[3];
  EXPECT_EQ(NearestPaletteIndex(0xB50000, twice), 3);
}

}  // namespace
