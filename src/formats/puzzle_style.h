// PuzzleStyle: how a puzzle is drawn (colours, lines, font), with built-in defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/puzzle_model.h"

namespace quadrill {

// A pen: width in pixels, pen style code (0 solid, 1 dashed, 2 dotted, 3 dash-dot, 4 dash-dot-dot), colour.
struct LineStyle {
  int32_t width = 1;
  int32_t style = 0;
  uint32_t colour = 0;
  bool operator==(const LineStyle &) const = default;
};

// The 60-byte font record (LOGFONTA layout); faceName is code page 1251 text, at most 31 bytes.
struct FontRecord {
  int32_t height = -9;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 0;
  uint8_t italic = 0;
  uint8_t underline = 0;
  uint8_t strikeOut = 0;
  uint8_t charSet = 0;
  uint8_t outPrecision = 0;
  uint8_t clipPrecision = 0;
  uint8_t quality = 0;
  uint8_t pitchAndFamily = 0;
  std::array<char, 32> faceName{'A', 'r', 'i', 'a', 'l'};
  bool operator==(const FontRecord &) const = default;
};

// Fields in the order the default-style blob stores them; the palette is the model's.
struct PuzzleStyle {
  std::array<uint8_t, 15> invertNumbers{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint8_t reservedStyleByte = 1;
  uint8_t highlightLines = 1;
  int32_t highlightPeriod = 5;
  LineStyle frameLine{2, 0, 0x000000};
  LineStyle gridLine{1, 0, 0xB8928F};
  LineStyle highlightLine{2, 0, 0x808080};
  LineStyle pictureFrameLine{2, 0, 0x000000};
  FontRecord numbersFont{};
  std::array<uint32_t, kPaletteSize> palette = kDefaultPalette;
  uint32_t textColor1 = 0x000000;
  uint32_t textColor2 = 0xFFFFFF;
  uint32_t numbersBackColor = 0xE8CDC6;
  uint32_t backgroundColor = 0xE2B9A9;
  uint32_t cursorColor = 0x6A6AFF;
  uint32_t crossColor = 0x965447;
  uint8_t monoInvertNumbers = 1;
  uint8_t numbersGradient = 1;
  uint32_t numbersGradientColor = 0xFFFFFF;
  // Default style only: the cell colour of black-and-white puzzles; the default-style
  // blob carries it as palette entry 0.
  uint32_t monoCellColor = 0x000000;
  bool operator==(const PuzzleStyle &) const = default;
};

// What a style may hold, for files and the default-style blob alike: pens of width 0-32 and
// style 0-6, fonts up to 200 points high and of weight up to 1000, colours up to 0xFFFFFF,
// a highlight period of 2-15.
bool IsValidColour(uint32_t colour);
bool IsValidLine(const LineStyle &line);
bool IsValidFont(const FontRecord &font);
bool IsValidPeriod(int32_t period);
// Puts the default in place of every item the rule refuses; true when something changed.
bool MakeStyleValid(PuzzleStyle &style);

}  // namespace quadrill
