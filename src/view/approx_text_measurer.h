// Text metrics without a font system: Arial's proportions, for the exports that must not
// depend on the fonts a machine has (the std-only writers and the command-line tool).
#pragma once

#include <string_view>

#include "view/canvas.h"

namespace quadrill {

// Arial's digits advance 0.556 em; its cell (ascent + descent) is 1.117 em; capitals and
// digits stand 0.716 em high.
constexpr int kArialAdvanceMilli = 556;
constexpr int kArialCellMilli = 1117;
constexpr int kArialCapMilli = 716;

// The em height of a font: a negative height is the em, a positive one the cell.
inline int EmHeight(const Font &font) {
  return font.height < 0 ? -font.height : font.height * 1000 / kArialCellMilli;
}

class ApproxTextMeasurer : public TextMeasurer {
 public:
  Size MeasureText(std::string_view utf8, const Font &font) const override {
    const int em = EmHeight(font);
    int chars = 0;
    for (unsigned char c : utf8)
      if ((c & 0xC0) != 0x80) ++chars;  // one per UTF-8 character
    const int advance = (em * kArialAdvanceMilli * chars + 500) / 1000;
    return {advance, (em * kArialCellMilli + 500) / 1000};
  }
};

}  // namespace quadrill
