// The one rule for what a puzzle style may hold, shared by the files and the default style.
#include "formats/puzzle_style.h"

namespace quadrill {

namespace {

constexpr uint32_t kMaxColour = 0xFFFFFF;
constexpr int32_t kMaxPenStyle = 6;  // solid .. inside frame
constexpr int32_t kMaxPenWidth = 32;
constexpr int32_t kMaxFontHeight = 200;
constexpr int32_t kMaxFontWeight = 1000;

template <typename T, typename Valid>
bool Mend(T &item, const T &fallback, Valid valid) {
  if (valid(item)) return false;
  item = fallback;
  return true;
}

}  // namespace

bool IsValidColour(uint32_t colour) { return colour <= kMaxColour; }

bool IsValidLine(const LineStyle &l) {
  return l.width >= 0 && l.width <= kMaxPenWidth && l.style >= 0 && l.style <= kMaxPenStyle && IsValidColour(l.colour);
}

bool IsValidFont(const FontRecord &f) {
  return f.height >= -kMaxFontHeight && f.height <= kMaxFontHeight && f.width >= 0 && f.width <= kMaxFontHeight &&
         f.weight >= 0 && f.weight <= kMaxFontWeight;
}

bool IsValidPeriod(int32_t period) { return period >= 2 && period <= 15; }

bool MakeStyleValid(PuzzleStyle &s) {
  const PuzzleStyle d;
  bool changed = Mend(s.highlightPeriod, d.highlightPeriod, IsValidPeriod);
  changed |= Mend(s.frameLine, d.frameLine, IsValidLine);
  changed |= Mend(s.gridLine, d.gridLine, IsValidLine);
  changed |= Mend(s.highlightLine, d.highlightLine, IsValidLine);
  changed |= Mend(s.pictureFrameLine, d.pictureFrameLine, IsValidLine);
  changed |= Mend(s.numbersFont, d.numbersFont, IsValidFont);
  for (uint32_t PuzzleStyle::*colour :
       {&PuzzleStyle::textColor1, &PuzzleStyle::textColor2, &PuzzleStyle::numbersBackColor, &PuzzleStyle::backgroundColor,
        &PuzzleStyle::cursorColor, &PuzzleStyle::crossColor, &PuzzleStyle::numbersGradientColor,
        &PuzzleStyle::monoCellColor})
    changed |= Mend(s.*colour, d.*colour, IsValidColour);
  return changed;
}

}  // namespace quadrill
