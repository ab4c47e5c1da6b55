// The default-style blob: 19 fields, written whole, read group by group as far as the blob goes.
#include "document/style_blob.h"

#include "formats/archive.h"

namespace quadrill {

std::vector<uint8_t> EncodeDefaultStyle(const PuzzleStyle &s, const std::array<uint32_t, kPaletteSize> &palette) {
  ArchiveWriter w;
  w.StyleLines(s);
  for (uint32_t c : palette) w.Colour(c);
  w.Colour(s.textColor1);
  w.Colour(s.textColor2);
  w.Colour(s.numbersBackColor);
  w.Colour(s.backgroundColor);
  w.Colour(s.cursorColor);
  w.Colour(s.crossColor);
  w.Byte(s.monoInvertNumbers);
  w.Byte(s.numbersGradient);
  w.Colour(s.numbersGradientColor);
  return w.Release();
}

bool DecodeDefaultStyle(std::span<const uint8_t> blob, bool blackAndWhite, PuzzleStyle &style,
                        std::array<uint32_t, kPaletteSize> &palette) {
  ArchiveReader in(blob);
  PuzzleStyle s = style;
  for (auto &b : s.invertNumbers) b = in.Byte();
  s.reservedStyleByte = in.Byte();
  s.highlightLines = in.Byte();
  s.highlightPeriod = in.Int32();
  s.frameLine = in.Line();
  s.gridLine = in.Line();
  s.highlightLine = in.Line();
  s.pictureFrameLine = in.Line();
  s.numbersFont = in.Font();
  if (!in.Ok() || !IsValidPeriod(s.highlightPeriod) || !IsValidFont(s.numbersFont)) return false;
  for (const LineStyle *l : {&s.frameLine, &s.gridLine, &s.highlightLine, &s.pictureFrameLine})
    if (!IsValidLine(*l)) return false;

  // Each group is read into a copy and kept only when it was complete and sound.
  PuzzleStyle taken = s;
  uint32_t monoCell = palette[0];
  auto group = [&](auto read) {
    if (in.Remaining() == 0) return false;
    PuzzleStyle next = taken;
    if (!read(next) || !in.Ok()) return false;
    taken = next;
    return true;
  };
  const bool groupA = group([&](PuzzleStyle &n) {
    std::array<uint32_t, kPaletteSize> scratch{};
    for (auto &c : scratch) c = in.Colour();
    n.monoCellColor = scratch[0];
    n.textColor1 = in.Colour();
    n.textColor2 = in.Colour();
    n.numbersBackColor = in.Colour();
    n.backgroundColor = in.Colour();
    for (uint32_t c : {n.monoCellColor, n.textColor1, n.textColor2, n.numbersBackColor, n.backgroundColor})
      if (!IsValidColour(c)) return false;
    return true;
  });
  if (groupA) monoCell = taken.monoCellColor;
  bool groupD = false;
  if (groupA && group([&](PuzzleStyle &n) { return IsValidColour(n.cursorColor = in.Colour()); }) &&
      group([&](PuzzleStyle &n) { return IsValidColour(n.crossColor = in.Colour()); })) {
    groupD = group([&](PuzzleStyle &n) {
      n.monoInvertNumbers = in.Byte();
      return true;
    });
    if (groupD)
      group([&](PuzzleStyle &n) {
        n.numbersGradient = in.Byte();
        return IsValidColour(n.numbersGradientColor = in.Colour());
      });
  }
  if (blackAndWhite) {
    palette[0] = monoCell;
    if (groupD) taken.invertNumbers[0] = taken.monoInvertNumbers;
  }
  taken.palette = style.palette;
  style = taken;
  return true;
}

}  // namespace quadrill
