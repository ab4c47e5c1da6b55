// The default-style blob: its 223-byte layout and the group-wise reader on short and damaged blobs.
#include "document/style_blob.h"

#include <gtest/gtest.h>

#include <random>

using namespace quadrill;

namespace {

// A style whose every field differs from the built-in defaults.
PuzzleStyle Unusual() {
  PuzzleStyle s;
  s.invertNumbers.fill(0);
  s.invertNumbers[3] = 1;
  s.highlightLines = 0;
  s.highlightPeriod = 7;
  s.frameLine = {3, 2, 0x010203};
  s.gridLine = {1, 1, 0x040506};
  s.highlightLine = {2, 4, 0x070809};
  s.pictureFrameLine = {1, 0, 0x0A0B0C};
  s.numbersFont.height = -13;
  s.numbersFont.weight = 700;
  s.numbersFont.faceName = {'C', 'o', 'u', 'r', 'i', 'e', 'r'};
  s.monoCellColor = 0x112233;
  s.textColor1 = 0x111111;
  s.textColor2 = 0x222222;
  s.numbersBackColor = 0x333333;
  s.backgroundColor = 0x444444;
  s.cursorColor = 0x555555;
  s.crossColor = 0x666666;
  s.monoInvertNumbers = 0;
  s.numbersGradient = 0;
  s.numbersGradientColor = 0x777777;
  return s;
}

std::array<uint32_t, kPaletteSize> OtherPalette() {
  std::array<uint32_t, kPaletteSize> p{};
  for (size_t i = 0; i < p.size(); ++i) p[i] = 0x100000 + static_cast<uint32_t>(i);
  p[0] = Unusual().monoCellColor;  // entry 0 is what the blob carries as the cell colour
  return p;
}

// The style a reader should hold after reading the first n bytes of Unusual()'s blob
// into the defaults: each group counts only when all of it is there.
PuzzleStyle Expected(size_t n, bool blackAndWhite, std::array<uint32_t, kPaletteSize> &palette) {
  const PuzzleStyle src = Unusual();
  PuzzleStyle s;
  palette = kDefaultPalette;
  if (n < kDefaultStyleBaseBytes) return s;
  s.invertNumbers = src.invertNumbers;
  s.reservedStyleByte = src.reservedStyleByte;
  s.highlightLines = src.highlightLines;
  s.highlightPeriod = src.highlightPeriod;
  s.frameLine = src.frameLine;
  s.gridLine = src.gridLine;
  s.highlightLine = src.highlightLine;
  s.pictureFrameLine = src.pictureFrameLine;
  s.numbersFont = src.numbersFont;
  if (n >= 209) {
    s.monoCellColor = src.monoCellColor;
    s.textColor1 = src.textColor1;
    s.textColor2 = src.textColor2;
    s.numbersBackColor = src.numbersBackColor;
    s.backgroundColor = src.backgroundColor;
    if (blackAndWhite) palette[0] = src.monoCellColor;
  }
  if (n >= 213) s.cursorColor = src.cursorColor;
  if (n >= 217) s.crossColor = src.crossColor;
  if (n >= 218) {
    s.monoInvertNumbers = src.monoInvertNumbers;
    if (blackAndWhite) s.invertNumbers[0] = src.monoInvertNumbers;
  }
  if (n >= 223) {
    s.numbersGradient = src.numbersGradient;
    s.numbersGradientColor = src.numbersGradientColor;
  }
  return s;
}

TEST(StyleBlob, WritesNineteenFieldsIn223Bytes) {
  const std::vector<uint8_t> blob = EncodeDefaultStyle(Unusual(), OtherPalette());
  ASSERT_EQ(blob.size(), kDefaultStyleBlobBytes);
  EXPECT_EQ(blob[3], 1);       // invertNumbers[3]
  EXPECT_EQ(blob[15], 1);      // reserved byte
  EXPECT_EQ(blob[17], 7);      // highlightPeriod
  EXPECT_EQ(blob[21], 3);      // frameLine width
  EXPECT_EQ(blob[69], 0xF3);   // font height -13, low byte
  EXPECT_EQ(blob[129], 0x33);  // palette entry 0: the cell colour
  EXPECT_EQ(blob[133], 0x01);  // entry 1 is the document's
  EXPECT_EQ(blob[213], 0x66);  // crossColor
  EXPECT_EQ(blob[217], 0);     // monoInvertNumbers
  EXPECT_EQ(blob[219], 0x77);  // numbersGradientColor
  EXPECT_EQ(blob[218], 0);     // numbersGradient
}

TEST(StyleBlob, ReadsWhatItWrote) {
  for (bool bw : {true, false}) {
    PuzzleStyle s;
    auto palette = kDefaultPalette;
    ASSERT_TRUE(DecodeDefaultStyle(EncodeDefaultStyle(Unusual(), OtherPalette()), bw, s, palette));
    std::array<uint32_t, kPaletteSize> want;
    EXPECT_EQ(s, Expected(kDefaultStyleBlobBytes, bw, want));
    EXPECT_EQ(palette, want) << "only entry 0 is ever taken, and only for black and white";
  }
}

TEST(StyleBlob, EveryShortBlobTakesTheGroupsItHoldsWhole) {
  const std::vector<uint8_t> blob = EncodeDefaultStyle(Unusual(), OtherPalette());
  for (bool bw : {true, false}) {
    for (size_t n = 0; n <= blob.size(); ++n) {
      PuzzleStyle s;
      auto palette = kDefaultPalette;
      const bool ok = DecodeDefaultStyle(std::span(blob.data(), n), bw, s, palette);
      EXPECT_EQ(ok, n >= kDefaultStyleBaseBytes) << n;
      std::array<uint32_t, kPaletteSize> want;
      EXPECT_EQ(s, Expected(n, bw, want)) << n;
      EXPECT_EQ(palette, want) << n;
    }
  }
}

TEST(StyleBlob, A129ByteBlobChangesLinesAndFontButNoColour) {
  const std::vector<uint8_t> blob = EncodeDefaultStyle(Unusual(), OtherPalette());
  PuzzleStyle s;
  auto palette = kDefaultPalette;
  ASSERT_TRUE(DecodeDefaultStyle(std::span(blob.data(), 129), true, s, palette));
  EXPECT_EQ(s.gridLine, Unusual().gridLine);
  EXPECT_EQ(s.numbersFont, Unusual().numbersFont);
  EXPECT_EQ(s.textColor1, PuzzleStyle{}.textColor1);
  EXPECT_EQ(s.crossColor, PuzzleStyle{}.crossColor);
  EXPECT_EQ(s.invertNumbers[0], 0) << "field 1 itself";
  EXPECT_EQ(palette, kDefaultPalette);
}

// Whatever the bytes, what the reader keeps is something the views can draw with.
void ExpectSound(const PuzzleStyle &s) {
  EXPECT_GE(s.highlightPeriod, 2);
  EXPECT_LE(s.highlightPeriod, 15);
  for (const LineStyle &l : {s.frameLine, s.gridLine, s.highlightLine, s.pictureFrameLine}) {
    EXPECT_LE(l.colour, 0xFFFFFFu);
    EXPECT_GE(l.style, 0);
    EXPECT_LE(l.style, 6);
  }
  for (uint32_t c : {s.textColor1, s.textColor2, s.numbersBackColor, s.backgroundColor, s.cursorColor, s.crossColor,
                     s.numbersGradientColor, s.monoCellColor})
    EXPECT_LE(c, 0xFFFFFFu);
}

TEST(StyleBlob, DamagedBlobsKeepSoundValues) {
  const std::vector<uint8_t> good = EncodeDefaultStyle(Unusual(), OtherPalette());
  for (size_t at = 0; at < good.size(); ++at) {
    for (uint8_t value : {uint8_t{0xFF}, uint8_t{0x80}}) {
      std::vector<uint8_t> blob = good;
      blob[at] = value;
      PuzzleStyle s;
      auto palette = kDefaultPalette;
      DecodeDefaultStyle(blob, true, s, palette);
      ExpectSound(s);
      EXPECT_LE(palette[0], 0xFFFFFFu);
    }
  }
}

TEST(StyleBlob, RandomBytesKeepTheDefaults) {
  std::mt19937 random(20240601);
  for (int round = 0; round < 2000; ++round) {
    std::vector<uint8_t> blob(random() % 300);
    for (auto &b : blob) b = static_cast<uint8_t>(random());
    PuzzleStyle s;
    auto palette = kDefaultPalette;
    EXPECT_FALSE(DecodeDefaultStyle(blob, round % 2 == 0, s, palette)) << round;
    EXPECT_EQ(s, PuzzleStyle{});
    EXPECT_EQ(palette, kDefaultPalette);
  }
}

}  // namespace
