// The sectioned text format .jcross: clues with up to 15 colours.
#include <array>
#include <string>

#include "common/format_text.h"
#include "common/strings.h"
#include "formats/foreign_common.h"
#include "formats/foreign_formats.h"

namespace quadrill {

using namespace foreign;

namespace {

constexpr size_t npos = std::string_view::npos;

// The number-to-entry table of [Palitra] has this many slots.
constexpr int kColourNumbers = 80;

// A zero-filled byte matrix with the bounds every entry is checked against.
struct Matrix {
  // A matrix that was never allocated has no rows, so ReadEntry would refuse any index into it.
  int rows = 0, cols = 0;
  std::vector<uint8_t> cells;
  void Allocate(int r, int c) {
    rows = r;
    cols = c;
    cells.assign(static_cast<size_t>(r) * c, 0);
  }
  // There is no bounds check here; callers loop within the allocated size and ask the colour
  // matrices only when the file is coloured.
  uint8_t At(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
};

std::string AtLine(int number, std::string_view what) {
  return FormatText(Str(StrId::FmtAtLine), {number, what});
}

// Name[i,j]=v into the matrix; v must be below `valueLimit`.
bool ReadEntry(std::string_view line, int number, Matrix &matrix, long long valueLimit, std::string &error) {
  // Each search starts behind the previous hit and passes npos on, so testing the last one covers
  // them all. In "HText[2,5]=7" the marks are at 5, 7, 9 and 10, which cuts out "2", "5" and "7".
  // The name before the bracket is not compared with the section.
  const size_t open = line.find('[');
  const size_t comma = open == npos ? npos : line.find(',', open + 1);
  const size_t close = comma == npos ? npos : line.find(']', comma + 1);
  const size_t equals = close == npos ? npos : line.find('=', close + 1);
  if (equals == npos) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtExpectedCellValue)));
  long long i, j, v;
  if (!StrictInteger(line.substr(open + 1, comma - open - 1), i) ||
      !StrictInteger(line.substr(comma + 1, close - comma - 1), j) || !StrictInteger(line.substr(equals + 1), v))
    return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtExpectedIntegers)));
  if (i < 0 || i >= matrix.rows || j < 0 || j >= matrix.cols)
    return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtIndexOutOfArea)));
  if (v < 0 || v >= valueLimit) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtValueOutOfRange)));
  // The value limit keeps v within a byte. A repeated index overwrites the earlier value.
  matrix.cells[static_cast<size_t>(i) * matrix.cols + j] = static_cast<uint8_t>(v);
  return true;
}

// PColor[k]=colour: file colour number k goes to the nearest free palette entry.
bool ReadPaletteEntry(std::string_view line, int number, NearestColourMapper &mapper,
                      std::array<uint8_t, kColourNumbers> &map, std::array<uint32_t, kColourNumbers> &values,
                      std::string &error) {
  const size_t open = line.find('[');
  if (open == npos) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtNoBracketInPalette)));
  if (line.substr(0, open) != "PColor") return true;  // FontColor and anything else
  const size_t close = line.find(']', open + 1);
  const size_t equals = close == npos ? npos : line.find('=', close + 1);
  if (equals == npos) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtExpectedPaletteColour)));
  long long k;
  if (!StrictInteger(line.substr(open + 1, close - open - 1), k))
    return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtColourNumberNotNumber)));
  if (k < 0 || k >= kColourNumbers)
    return Fail(error, Failure::Generic, AtLine(number, Str(StrId::FmtColourNumberRange)));
  // The parse is lenient: text after the digits is ignored, and only the low 32 bits are kept, so
  // -1 becomes 0xFFFFFFFF.
  const auto colour = static_cast<uint32_t>(static_cast<uint64_t>(LeadingInteger(line.substr(equals + 1))));
  // Mapping happens as lines arrive, so their order in the file decides who gets a contested
  // entry.
  map[static_cast<size_t>(k)] = mapper.Map(colour);
  values[static_cast<size_t>(k)] = colour;
  return true;
}

}  // namespace

bool ReadJcross(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  LineReader in(bytes);
  std::string_view line;
  if (!in.Next(line) || line != "[main]") return Fail(error, Failure::UnknownFormat, Str(StrId::FmtFirstLineNotMain));

  // Header: key=value lines up to the first line holding "[".
  enum Key { kCol, kRow, kFixCol, kFixRow, kColor, kKeys };
  // The order must match the Key enumerators, which index names, values and seen flags alike.
  static constexpr std::array<std::string_view, kKeys> kNames = {"Col", "Row", "FixCol", "FixRow", "Color"};
  std::array<long long, kKeys> values{};
  std::array<bool, kKeys> seen{};
  bool more;
  // The line that stops this loop is not lost: it stays in `line` and is the first header the
  // section loop examines.
  while ((more = in.Next(line)) && line.find('[') == npos) {
    // Anything from a semicolon on is cut off; without one, find gives npos and the whole line is
    // kept.
    const std::string_view entry = line.substr(0, line.find(';'));
    const size_t equals = entry.find('=');
    if (equals == npos) continue;
    for (int k = 0; k < kKeys; ++k) {
      if (entry.substr(0, equals) == kNames[k]) {
        values[k] = LeadingInteger(entry.substr(equals + 1));
        seen[k] = true;
      }
    }
  }
  for (int k = 0; k < kKeys; ++k)
    if (!seen[k]) return Fail(error, Failure::Generic, FormatText(Str(StrId::FmtMissingKey), {kNames[k]}));
  if (!CheckSize(values[kCol], values[kRow], error) || !CheckClueAreas(values[kFixCol], values[kFixRow], error))
    return false;
  const int width = static_cast<int>(values[kCol]), height = static_cast<int>(values[kRow]);
  // The names cross over: FixCol counts the columns of the clue area beside the rows, so it gives
  // the slots of a row, and FixRow those of a column.
  const int rowSlots = static_cast<int>(values[kFixCol]), colSlots = static_cast<int>(values[kFixRow]);
  const bool coloured = values[kColor] != 0;

  Matrix hText, vText, hColor, vColor;
  // The column clues form a matrix of slots by columns, the row clues one of rows by slots,
  // matching the index order in the file.
  hText.Allocate(colSlots, width);
  vText.Allocate(height, rowSlots);
  if (coloured) {
    hColor.Allocate(colSlots, width);
    vColor.Allocate(height, rowSlots);
  }
  // Colour numbers without a PColor line stay black.
  std::array<uint8_t, kColourNumbers> map{};
  std::array<uint32_t, kColourNumbers> colourOf{};
  NearestColourMapper mapper(model.palette);

  // Sections until "[End]". A file that ends without it keeps what it holds; the line
  // that ends a section is examined again as the next header; anything else is skipped.
  while (more && line != "[End]") {
    Matrix *matrix = line == "[HText]"    ? &hText
                     : line == "[VText]"  ? &vText
                     : line == "[HColor]" ? &hColor
                     : line == "[VColor]" ? &vColor
                                          : nullptr;
    const bool isColour = matrix == &hColor || matrix == &vColor;
    if (line == "[Palitra]") {
      mapper.Reset();
      while ((more = in.Next(line)) && line.find('=') != npos)
        if (!ReadPaletteEntry(line, in.LineNumber(), mapper, map, colourOf, error)) return false;
    } else if (matrix) {
      // Colour sections of a file without colours are ignored.
      const bool use = coloured || !isColour;
      // The limit is exclusive: colour numbers run from 0 to 79 and clues up to kMaxSide.
      const long long limit = isColour ? kColourNumbers : kMaxSide + 1;
      // Lines of an ignored section are still consumed, just not parsed. Any line without "=", an
      // empty one included, ends the section.
      while ((more = in.Next(line)) && line.find('=') != npos)
        if (use && !ReadEntry(line, in.LineNumber(), *matrix, limit, error)) return false;
    } else {
      // Unknown lines must be stepped over here, or the loop would never advance.
      more = in.Next(line);
    }
  }

  // The nearest-colour mapping stands where the colour numbers the clues use keep apart;
  // where two of them meet at one entry the later moves, so that clues of two colours
  // never merge into one.
  if (coloured) {
    // This waits until all sections are read, so their order in the file does not matter. Only
    // colours of slots with a nonzero clue count, so a colour set on an empty slot uses up no
    // palette entry.
    std::array<bool, kColourNumbers> used{};
    for (int r = 0; r < height; ++r)
      for (int j = 0; j < rowSlots; ++j)
        if (vText.At(r, j)) used[vColor.At(r, j)] = true;
    for (int c = 0; c < width; ++c)
      for (int i = 0; i < colSlots; ++i)
        if (hText.At(i, c)) used[hColor.At(i, c)] = true;
    std::vector<uint32_t> usedValues;
    std::vector<uint8_t> entries;
    for (size_t k = 0; k < used.size(); ++k)
      if (used[k]) {
        // Both lists grow in ascending colour number, so when two numbers share an entry the lower
        // one keeps it.
        usedValues.push_back(colourOf[k]);
        entries.push_back(map[k]);
      }
    // The lists have equal length, so false can only mean more than 15 colours.
    if (!SeparateColourEntries(model.palette, usedValues, entries))
      return Fail(error, Failure::Generic, Str(StrId::FmtMoreThan15ClueColours));
    // The same ascending walk puts the results back, with n advancing on used numbers only. If
    // colours 2 and 5 both had entry 0, map[2] stays 0 and map[5] gets the new entry.
    for (size_t k = 0, n = 0; k < used.size(); ++k)
      if (used[k]) map[k] = entries[n++];
  }

  PuzzleModel m = FreshModel(model, width, height, rowSlots, colSlots);
  // Zero slots are skipped wherever they stand, so slots 0, 3, 0, 2 give the clues 3, 2.
  for (int r = 0; r < height; ++r)
    for (int j = 0; j < rowSlots; ++j)
      if (const uint8_t v = vText.At(r, j))
        m.rowLines[r].clues.push_back(Clue{v, coloured ? map[vColor.At(r, j)] : uint8_t{0}, false});
  for (int c = 0; c < width; ++c)
    for (int i = 0; i < colSlots; ++i)
      if (const uint8_t v = hText.At(i, c))
        m.colLines[c].clues.push_back(Clue{v, coloured ? map[hColor.At(i, c)] : uint8_t{0}, false});
  model = std::move(m);
  return true;
}

bool WriteJcross(const PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!CheckWritable(model, error)) return false;
  const int rowSlots = WrittenSlots(model, true), colSlots = WrittenSlots(model, false);
  std::string text = "[main]\r\nformat=3\r\n";
  text += "Col=" + std::to_string(model.width) + "\r\n";
  text += "Row=" + std::to_string(model.height) + "\r\n";
  text += "FixCol=" + std::to_string(rowSlots) + "\r\n";
  text += "FixRow=" + std::to_string(colSlots) + "\r\n";
  // The colour flag is set even for a black puzzle, since the colour sections are always written
  // and ReadJcross ignores them without it.
  text += "Color=1\r\n";

  // Every clue as (section name, index pair, value); the clues of a line fill the clue
  // area up to the grid.
  auto entries = [&](const char *name, bool isRow, auto value) {
    text += "\r\n[";
    text += name;
    text += "]\r\n";
    const int slots = isRow ? rowSlots : colSlots;
    for (int i = 0; i < model.LineCount(isRow); ++i) {
      const ClueLine &line = *model.Line(isRow, i);
      for (int k = 0; k < line.Count(); ++k) {
        // Clues are aligned to the end of the area: with 5 slots, a line of 2 clues uses positions
        // 3 and 4. WrittenSlots guarantees that this is never negative.
        const int pos = slots - line.Count() + k;
        const Clue &c = line.clues[static_cast<size_t>(k)];
        text += std::string(name) + "[" + std::to_string(isRow ? i : pos) + "," + std::to_string(isRow ? pos : i) +
                "]=" + std::to_string(value(c)) + "\r\n";
      }
    }
  };
  std::array<bool, 15> used{};
  auto number = [&](const Clue &c) {
    // Besides giving the number this records the colour, so both text sections have to be written
    // before the palette, which lists used colours only.
    used[c.colour] = true;
    return c.number;
  };
  entries("HText", false, number);
  entries("VText", true, number);

  // Used colours get the file numbers 2, 3, ... in palette order.
  std::array<int, 15> fileNumber{};
  text += "\r\n[Palitra]\r\n";
  int next = 2;
  for (int e = 0; e < 15; ++e)
    if (used[e]) {
      // The numbers have no gaps even if the entries do: entries 0, 4 and 9 become 2, 3 and 4. The
      // colour sections below look them up here.
      fileNumber[e] = next++;
      text += "PColor[" + std::to_string(fileNumber[e]) + "]=" + std::to_string(model.palette[e]) + "\r\n";
    }
  for (int e = 0; e < 15; ++e)
    if (used[e]) {
      const uint32_t c = model.palette[e];
      // This is brightness scaled by 1000, from 0 to 255000, with red in the lowest byte. Pure red
      // gives 76245 and gets "1", pure green gives 149685 and gets "0". ReadPaletteEntry skips
      // these lines.
      const long long weighted = 299LL * (c & 0xFF) + 587LL * ((c >> 8) & 0xFF) + 114LL * ((c >> 16) & 0xFF);
      text += "FontColor[" + std::to_string(fileNumber[e]) + "]=" + (weighted < 135000 ? "1" : "0") + "\r\n";
    }
  entries("HColor", false, [&](const Clue &c) { return fileNumber[c.colour]; });
  entries("VColor", true, [&](const Clue &c) { return fileNumber[c.colour]; });
  // The solution and link sections are written empty, so a picture held by the model does not
  // reach the file.
  text += "\r\n[Solution]\r\n\r\n[HLink]\r\n\r\n[VLink]\r\n\r\n[End]\r\n";
  bytes.assign(text.begin(), text.end());
  return true;
}

}  // namespace quadrill
