// The import conversions: default size, proportions, scaling and the two cell mappings.
#include <gtest/gtest.h>

#include <vector>

#include "view/import/image_convert.h"

using namespace quadrill;

namespace {

PixelBuffer Solid(int w, int h, uint32_t rgb) {
  return {w, h, std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), rgb)};
}

TEST(ImageConvert, DefaultSize) {
  struct Case {
    int w, h;
    CellSize expected;
  };
  const Case cases[] = {
      {160, 120, {80, 60}}, {82, 10, {79, 9}},   {50, 30, {50, 30}}, {80, 80, {80, 80}},
      {81, 81, {80, 80}},   {10, 400, {2, 80}},  {4000, 3000, {80, 60}}, {2, 2, {2, 2}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ComputeDefaultSize(c.w, c.h), c.expected) << c.w << " x " << c.h;
}

TEST(ImageConvert, Proportions) {
  // 160 x 120: the width 40 with the proportions kept gives 30; without them the height stays.
  EXPECT_EQ(ProportionalHeight(40, 160, 120), 30);
  EXPECT_EQ(ProportionalWidth(30, 160, 120), 40);
  const CellSize first = ComputeDefaultSize(160, 120);
  const CellSize free{40, first.height};
  EXPECT_EQ(free, (CellSize{40, 60}));
  // Truncated, then clamped to 2..80.
  EXPECT_EQ(ProportionalHeight(79, 82, 10), 9);
  EXPECT_EQ(ProportionalHeight(3, 100, 10), 2);
  EXPECT_EQ(ProportionalWidth(80, 10, 100), 8);
  EXPECT_EQ(ProportionalWidth(20, 100, 10), 80);
}

TEST(ImageConvert, BlackWhiteThreshold) {
  struct Case {
    uint32_t rgb;
    int brightness;
    uint8_t expected;
  };
  const Case cases[] = {
      {0x808080, 192, 15}, {0x808080, 100, 0},  {0x404040, 192, 15}, {0x3F3F3F, 192, 0},
      {0xFFFFFF, 0, 0},    {0x010101, 255, 15}, {0x000000, 255, 0},  {0xFF0000, 192, 15},  // red: 76
      {0x0000FF, 192, 0},                                                                    // blue: 29
  };
  for (const Case &c : cases)
    EXPECT_EQ(BlackWhiteCell(c.rgb, c.brightness), c.expected) << std::hex << c.rgb << std::dec << " " << c.brightness;
  EXPECT_EQ(PixelLuminance(0x00FF00), 149);
  EXPECT_EQ(PixelLuminance(0xFFFFFF), 255);
}

TEST(ImageConvert, ColourNearestAndTies) {
  std::array<uint32_t, kPaletteSize> palette{};
  palette.fill(Rgb(255, 255, 255));
  palette[3] = Rgb(100, 0, 0);
  palette[5] = Rgb(120, 0, 0);
  palette[0] = Rgb(0, 0, 200);
  struct Case {
    uint32_t rgb;
    uint8_t expected;
  };
  const Case cases[] = {
      {0x6E0000, 3},  // red 110: exactly between 3 and 5, the lower index wins
      {0x6F0000, 5},  {0x640000, 3}, {0x0000C8, 0}, {0xFFFFFF, 1},  // white: index 1 first of the equal ones
  };
  for (const Case &c : cases) EXPECT_EQ(ColourCell(c.rgb, palette), c.expected) << std::hex << c.rgb;
  EXPECT_EQ(ColourCell(0xFFFFFF, kDefaultPalette), 15);
  EXPECT_EQ(ColourCell(0x000000, kDefaultPalette), 0);
  EXPECT_EQ(ColourCell(0xFF0000, kDefaultPalette), 4);
}

TEST(ImageConvert, ScaleRegionAveragesAndSelects) {
  // Left half black, right half white, 8 x 4.
  PixelBuffer p = Solid(8, 4, 0xFFFFFF);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) p.pixels[static_cast<size_t>(y * 8 + x)] = 0;
  const PixelBuffer half = ScaleRegion(p, {0, 0, 7, 3}, 2, 2);
  EXPECT_EQ(half.pixels, (std::vector<uint32_t>{0, 0xFFFFFF, 0, 0xFFFFFF}));
  const PixelBuffer one = ScaleRegion(p, {0, 0, 7, 3}, 1, 1);
  EXPECT_EQ(one.pixels[0], 0x808080u);  // 127.5 rounds up
  // The region picks a part; an enlargement repeats the pixels.
  const PixelBuffer right = ScaleRegion(p, {4, 0, 7, 3}, 3, 3);
  EXPECT_EQ(right.pixels, std::vector<uint32_t>(9, 0xFFFFFF));
  const PixelBuffer big = ScaleRegion(p, {3, 0, 4, 0}, 4, 1);
  EXPECT_EQ(big.pixels, (std::vector<uint32_t>{0, 0, 0xFFFFFF, 0xFFFFFF}));
  // A region outside the picture means the whole picture; no picture means white.
  EXPECT_EQ(ClampRegion({10, 10, 5, 5}, 8, 4), (PixelRect{0, 0, 7, 3}));
  EXPECT_EQ(ClampRegion({-3, 1, 20, 2}, 8, 4), (PixelRect{0, 1, 7, 2}));
  EXPECT_EQ(ScaleRegion(PixelBuffer{}, {}, 2, 1).pixels, std::vector<uint32_t>(2, 0xFFFFFF));
}

TEST(ImageConvert, ConvertPictureBothWays) {
  PixelBuffer p = Solid(160, 120, 0xFFFFFF);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) p.pixels[static_cast<size_t>(y * 160 + x)] = 0xFF0000;
  ImportSettings s;
  s.region = {0, 0, 159, 119};
  s.target = ComputeDefaultSize(160, 120);
  const ImportCells bw = ConvertPicture(p, s);
  ASSERT_EQ(bw.width, 80);
  ASSERT_EQ(bw.height, 60);
  ASSERT_EQ(bw.cells.size(), 80u * 60u);
  EXPECT_EQ(bw.cells[0], 15);  // red is light enough at 192
  s.brightness = 100;
  EXPECT_EQ(ConvertPicture(p, s).cells[0], 0);
  s.colour = true;
  const ImportCells colour = ConvertPicture(p, s);
  EXPECT_EQ(colour.cells[0], 4);
  EXPECT_EQ(colour.cells[39], 4);
  EXPECT_EQ(colour.cells[40], 15);
  EXPECT_EQ(colour.cells[30 * 80], 15);
  // A target out of 2..80 is clamped.
  s.target = {1, 500};
  const ImportCells clamped = ConvertPicture(p, s);
  EXPECT_EQ(clamped.width, 2);
  EXPECT_EQ(clamped.height, 80);
}

}  // namespace
