// Reading and writing the public ".non" puzzle text format.
#include "formats/non_format.h"

#include "common/utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string_view>

#include "common/format_text.h"
#include "common/strings.h"
#include "formats/foreign_common.h"
#include "formats/foreign_formats.h"

namespace quadrill {

using namespace foreign;

namespace {

constexpr size_t npos = std::string_view::npos;

std::string AtLine(int number, std::string_view what) {
  return FormatText(Str(StrId::FmtAtLine), {number, what});
}

// --- Text values ----------------------------------------------------------------------

std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
  return s;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size() || (n == 2 && b < 0xC2)) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += n;
  }
  return true;
}

// Attribution texts are kept up to this many bytes: a title of megabytes is no title, and
// every file written from what was read must stay small enough to be read again.
constexpr size_t kMaxTextBytes = 1 << 16;

// Collections write non-ASCII text as UTF-8 or as HTML character references; older files
// may be Latin-1, which is taken byte for byte.
std::string DecodeText(std::string_view raw) {
  std::string text;
  if (IsValidUtf8(raw)) {
    text = raw;
  } else {
    for (char c : raw) AppendUtf8(text, static_cast<unsigned char>(c));
  }
  static constexpr std::array<std::pair<std::string_view, uint32_t>, 7> kEntities = {
      {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}, {"copy", 0xA9}, {"nbsp", 0xA0}}};
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // References are short; looking no further keeps a line of bare '&' linear.
    const size_t semi = text[i] == '&' ? std::string_view(text).substr(0, i + 12).find(';', i + 1) : npos;
    if (semi != npos) {
      const std::string_view name = std::string_view(text).substr(i + 1, semi - i - 1);
      std::optional<uint32_t> cp;
      if (name.size() > 1 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        uint32_t v = 0;
        bool ok = name.size() > (hex ? 2u : 1u);
        for (char c : name.substr(hex ? 2 : 1)) {
          const int d = IsDigit(c)                    ? c - '0'
                        : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                      : -1;
          if (d < 0)
            ok = false;
          else
            v = v * (hex ? 16 : 10) + static_cast<uint32_t>(d);
        }
        if (ok && v > 0 && v < 0x110000 && (v < 0xD800 || v > 0xDFFF)) cp = v;
      } else {
        for (const auto &[n, v] : kEntities)
          if (n == name) cp = v;
      }
      if (cp) {
        AppendUtf8(out, *cp);
        i = semi;
        continue;
      }
    }
    out += text[i];
  }
  if (out.size() > kMaxTextBytes) {
    size_t cut = kMaxTextBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;  // a whole character
    out.resize(cut);
  }
  return out;
}

std::string EncodeText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else if (c == '\r' || c == '\n' || c == '\t')
      out += ' ';
    else
      out += c;
  }
  return out;
}

// "#rrggbb" or "rrggbb" as a COLORREF.
bool ParseHexColour(std::string_view s, uint32_t &colour) {
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6) return false;
  uint32_t rgb = 0;
  for (char c : s) {
    const int d = IsDigit(c) ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return false;
    rgb = rgb << 4 | static_cast<uint32_t>(d);
  }
  colour = Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  return true;
}

// --- Clue lines -------------------------------------------------------------------------

struct Colour {
  std::string name;
  uint32_t colour;
  bool used = false;
  uint8_t entry = 0;
};

// The colours of "color" lines in the order of their first definition, then the colour
// names that clues or the goal use without a "color" line, found by name. Collections
// may leave the colours to the program: such a name takes the palette's own colours in
// turn, entry 1 for the first, 2 for the next (entry 0, black, is the plain numbers').
struct Colours {
  std::vector<Colour> list;
  std::map<std::string, size_t, std::less<>> index;
  std::array<uint32_t, kPaletteSize> palette{};
  int defaulted = 0;

  int Find(std::string_view name) const {
    const auto it = index.find(name);
    return it == index.end() ? -1 : static_cast<int>(it->second);
  }
  // The colour of this name: its definition, or a default one given now. -1 when the
  // file names too many colours.
  int FindOrDefault(std::string_view name) {
    if (const int known = Find(name); known >= 0) return known;
    if (list.size() >= kMaxColours) return -1;
    const uint32_t colour = palette[static_cast<size_t>(1 + defaulted++ % 14)];
    index.emplace(std::string(name), list.size());
    list.push_back(Colour{std::string(name), colour});
    return static_cast<int>(list.size() - 1);
  }

  static constexpr size_t kMaxColours = 256;
};

// A clue as read: its number and the index of its colour definition (-1: black).
struct RawClue {
  int32_t number;
  int colour;
};

// "2,3a, 1" (commas or blanks between numbers, a colour name after the digits); a blank
// line or "0" means no clues.
bool ParseRule(std::string_view text, int number, Colours &colours, std::vector<RawClue> &out, std::string &error) {
  out.clear();
  size_t pos = 0;
  int tokens = 0;
  while (pos < text.size()) {
    while (pos < text.size() && (text[pos] == ',' || IsBlank(text[pos]) || text[pos] == '\r')) ++pos;
    if (pos == text.size()) break;
    size_t end = pos;
    while (end < text.size() && text[end] != ',' && !IsBlank(text[end])) ++end;
    const std::string_view token = text.substr(pos, end - pos);
    pos = end;
    // Zeros aside, a line holds at most 80 numbers; this bounds the work on any line.
    if (++tokens > 2 * kMaxCluesPerLine)
      return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonTooManyNumbers)));
    size_t digits = 0;
    while (digits < token.size() && IsDigit(token[digits])) ++digits;
    if (digits == 0) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonExpectedNumbers)));
    const long long value = LeadingDigits(token.substr(0, digits));
    const std::string_view name = token.substr(digits);
    int colour = -1;
    if (!name.empty()) {
      colour = colours.FindOrDefault(name);
      if (colour < 0) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonTooManyColours)));
    }
    if (value == 0) continue;
    if (value > kMaxSide) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonNumberAbove80)));
    if (out.size() >= static_cast<size_t>(kMaxCluesPerLine))
      return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonMoreThan80Numbers)));
    if (colour >= 0) colours.list[static_cast<size_t>(colour)].used = true;
    out.push_back(RawClue{static_cast<int32_t>(value), colour});
  }
  return true;
}

// A rule section: the line numbers and texts of its lines.
struct Section {
  bool present = false;
  int firstLine = 0;
  std::vector<std::string_view> lines;
};

// The clues of line i computed from the grid equal the line's clues (numbers and colours).
bool LineMatchesPicture(const PuzzleModel &m, bool isRow, int i) {
  const ClueLine &line = *m.Line(isRow, i);
  size_t k = 0;
  const int length = m.LineLength(isRow);
  for (int pos = 0; pos < length;) {
    const uint8_t v = m.CellAt(isRow, i, pos);
    int end = pos + 1;
    while (end < length && m.CellAt(isRow, i, end) == v) ++end;
    if (v != cell::White) {
      if (k >= line.clues.size() || line.clues[k].number != end - pos || line.clues[k].colour != v) return false;
      ++k;
    }
    pos = end;
  }
  return k == line.clues.size();
}

bool PictureMatchesClues(const PuzzleModel &m) {
  for (int isRow = 0; isRow < 2; ++isRow)
    for (int i = 0; i < m.LineCount(isRow); ++i)
      if (!LineMatchesPicture(m, isRow, i)) return false;
  return true;
}

}  // namespace

bool ReadNon(std::span<const uint8_t> bytes, PuzzleFileData &data, std::string &error) {
  // Some editors start UTF-8 text with a byte-order mark.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  LineReader in(bytes);
  std::optional<long long> width, height;
  Section rows, columns;
  std::optional<std::string_view> goal;
  Colours colours;
  colours.palette = data.model.palette;
  SummaryInfo summary;
  bool hasSummary = false;

  std::string_view line;
  while (in.Next(line)) {
    const std::string_view text = Trim(line);
    if (text.empty()) continue;
    size_t split = 0;
    while (split < text.size() && !IsBlank(text[split])) ++split;
    std::string keyword(text.substr(0, split));
    std::transform(keyword.begin(), keyword.end(), keyword.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const std::string_view value = Trim(text.substr(split));
    const int number = in.LineNumber();

    // "width 5" / "columns 5" give a size; "columns" alone starts the column clues.
    const bool isWidth = keyword == "width" || (keyword == "columns" && !value.empty());
    const bool isHeight = keyword == "height" || (keyword == "rows" && !value.empty());
    if (isWidth || isHeight) {
      long long v;
      if (!StrictInteger(value, v)) return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonSizeNotNumber)));
      (isWidth ? width : height) = v;
      if (!CheckSize(width.value_or(1), height.value_or(1), error)) return false;
    } else if (keyword == "rows" || keyword == "columns") {
      const bool isRows = keyword == "rows";
      const std::optional<long long> &count = isRows ? height : width;
      if (!count)
        return Fail(error, Failure::Generic,
                    AtLine(number, Str(isRows ? StrId::NonRowsBeforeHeight : StrId::NonColumnsBeforeWidth)));
      Section &section = isRows ? rows : columns;
      section = Section{true, number + 1, {}};
      for (long long k = 0; k < *count; ++k) {
        if (!in.Next(line)) return Fail(error, Failure::Generic, Str(StrId::NonTruncatedInList));
        section.lines.push_back(Trim(line));
      }
    } else if (keyword == "goal") {
      goal = Unquote(value);
    } else if (keyword == "color" || keyword == "colour") {
      size_t nameEnd = 0;
      while (nameEnd < value.size() && !IsBlank(value[nameEnd])) ++nameEnd;
      const std::string_view name = value.substr(0, nameEnd);
      std::string_view rest = Trim(value.substr(nameEnd));
      rest = rest.substr(0, std::min(rest.size(), rest.find_first_of(" \t")));
      uint32_t colour;
      if (name.empty() || !ParseHexColour(rest, colour))
        return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonBadColour)));
      if (const int known = colours.Find(name); known >= 0) {
        colours.list[static_cast<size_t>(known)].colour = colour;  // a later definition wins
      } else if (colours.list.size() < Colours::kMaxColours) {
        colours.index.emplace(std::string(name), colours.list.size());
        colours.list.push_back(Colour{std::string(name), colour});
      } else {
        return Fail(error, Failure::Generic, AtLine(number, Str(StrId::NonTooManyColours)));
      }
    } else {
      std::string *field = keyword == "title"       ? &summary.title
                           : keyword == "by"        ? &summary.author
                           : keyword == "catalogue" ? &summary.subject
                           : keyword == "copyright" ? &summary.comments
                           : keyword == "license"   ? &summary.keywords
                                                    : nullptr;
      if (field) {  // other keys are properties we do not keep
        *field = DecodeText(Unquote(value));
        hasSummary = true;
      }
    }
  }
  if (!width || !height) return Fail(error, Failure::Generic, Str(StrId::NonNoSize));

  // Parse every rule line now that all colours are known.
  const int w = static_cast<int>(*width), h = static_cast<int>(*height);
  std::vector<std::vector<RawClue>> rowRaw(static_cast<size_t>(h)), colRaw(static_cast<size_t>(w));
  for (int isRow = 0; isRow < 2; ++isRow) {
    const Section &section = isRow ? rows : columns;
    if (!section.present) continue;
    auto &raw = isRow ? rowRaw : colRaw;
    if (section.lines.size() != raw.size())
      return Fail(error, Failure::Generic,
                  Str(isRow ? StrId::NonHeightChangedAfterRows : StrId::NonWidthChangedAfterColumns));
    for (size_t i = 0; i < section.lines.size(); ++i)
      if (!ParseRule(section.lines[i], section.firstLine + static_cast<int>(i), colours, raw[i], error)) return false;
  }
  // The goal's cells: '0' is empty, and so is a letter whose colour is the background
  // (white, or the palette's own background colour);
  // any other character is filled: a colour letter with its colour, anything else black.
  constexpr int kGoalEmpty = -2, kGoalBlack = -1;
  std::vector<int> goalCells;
  if (goal && goal->size() == static_cast<size_t>(w) * h) {
    goalCells.reserve(goal->size());
    for (char c : *goal) {
      int v = kGoalBlack;
      if (c == '0') {
        v = kGoalEmpty;
      } else if (!IsDigit(c)) {
        v = colours.FindOrDefault(std::string_view(&c, 1));
        if (v < 0) return Fail(error, Failure::Generic, Str(StrId::NonTooManyColours));
        Colour &colour = colours.list[static_cast<size_t>(v)];
        if (colour.colour == Rgb(255, 255, 255) || colour.colour == data.model.palette[cell::White])
          v = kGoalEmpty;
        else
          colour.used = true;
      }
      goalCells.push_back(v);
    }
  }
  NearestColourMapper mapper(data.model.palette);
  for (Colour &c : colours.list)
    if (c.used) c.entry = mapper.Map(c.colour);
  // Distinct colours of the file stay distinct: two of them nearest to one entry (black
  // and a dark grey both to black) would merge clues and could make a line unfit.
  // Numbers without a colour name are black, entry 0, and come first.
  {
    bool blackUsed = std::find(goalCells.begin(), goalCells.end(), kGoalBlack) != goalCells.end();
    for (const auto *raw : {&rowRaw, &colRaw})
      for (const auto &line : *raw)
        for (const RawClue &c : line) blackUsed = blackUsed || c.colour < 0;
    std::vector<uint32_t> values;
    std::vector<uint8_t> entries;
    if (blackUsed) {
      values.push_back(Rgb(0, 0, 0));
      entries.push_back(0);
    }
    for (const Colour &c : colours.list)
      if (c.used) {
        values.push_back(c.colour);
        entries.push_back(c.entry);
      }
    if (!SeparateColourEntries(data.model.palette, values, entries))
      return Fail(error, Failure::Generic, Str(StrId::FmtMoreThan15ClueColours));
    size_t k = blackUsed ? 1 : 0;
    for (Colour &c : colours.list)
      if (c.used) c.entry = entries[k++];
  }

  PuzzleModel m = FreshModel(data.model, w, h, 1, 1);
  for (int isRow = 0; isRow < 2; ++isRow) {
    auto &raw = isRow ? rowRaw : colRaw;
    for (int i = 0; i < m.LineCount(isRow); ++i) {
      ClueLine &l = *m.Line(isRow, i);
      for (const RawClue &c : raw[static_cast<size_t>(i)])
        l.clues.push_back(
            Clue{c.number, c.colour < 0 ? uint8_t{0} : colours.list[static_cast<size_t>(c.colour)].entry, false});
      if (!l.Fits(m.LineLength(isRow)))
        return Fail(error, Failure::Generic,
                    FormatText(Str(isRow ? StrId::NonRowCluesDoNotFit : StrId::NonColumnCluesDoNotFit), {i + 1}));
    }
  }

  // The goal is the picture. Without both rule sections the clues come from it; with
  // them, a goal that does not match them is not the picture of this puzzle and is dropped.
  if (!goalCells.empty()) {
    PuzzleModel pictured = m;
    pictured.grid.assign(static_cast<size_t>(w) * h, cell::White);
    for (size_t i = 0; i < goalCells.size(); ++i)
      if (goalCells[i] != kGoalEmpty)
        pictured.grid[i] =
            goalCells[i] == kGoalBlack ? uint8_t{0} : colours.list[static_cast<size_t>(goalCells[i])].entry;
    if (rows.present && columns.present) {
      if (PictureMatchesClues(pictured)) m = std::move(pictured);
    } else {
      for (int isRow = 0; isRow < 2; ++isRow)
        if ((isRow ? rows : columns).present)
          for (int i = 0; i < m.LineCount(isRow); ++i)
            if (!LineMatchesPicture(pictured, isRow, i))
              return Fail(error, Failure::Generic, Str(StrId::NonCluesDoNotMatchGoal));
      m = std::move(pictured);
      m.ComputeCluesFromPicture();
    }
  } else if (!rows.present || !columns.present) {
    return Fail(error, Failure::Generic, Str(rows.present ? StrId::NonNoColumns : StrId::NonNoRows));
  }
  int rowSlots = 1, colSlots = 1;
  for (const ClueLine &l : m.rowLines) rowSlots = std::max(rowSlots, l.Count());
  for (const ClueLine &l : m.colLines) colSlots = std::max(colSlots, l.Count());
  m.rowClueSlots = std::max(m.rowClueSlots, rowSlots);
  m.colClueSlots = std::max(m.colClueSlots, colSlots);

  data.model = std::move(m);
  if (hasSummary) {
    data.summary = std::move(summary);
    data.hasSummary = true;
  }
  return true;
}

bool WriteNon(const PuzzleFileData &data, std::vector<uint8_t> &bytes, std::string &error) {
  const PuzzleModel &m = data.model;
  if (!CheckWritable(m, error)) return false;
  std::string text;
  auto property = [&](const char *key, const std::string &value) {
    if (!value.empty()) text += std::string(key) + " \"" + EncodeText(value) + "\"\n";
  };
  property("catalogue", data.summary.subject);
  property("title", data.summary.title);
  property("by", data.summary.author);
  property("copyright", data.summary.comments);
  property("license", data.summary.keywords);
  text += "width " + std::to_string(m.width) + "\n";
  text += "height " + std::to_string(m.height) + "\n";

  // Black-only puzzles use plain numbers; otherwise every colour used gets a letter.
  std::array<bool, 15> used{};
  for (int isRow = 0; isRow < 2; ++isRow)
    for (const ClueLine &l : isRow ? m.rowLines : m.colLines)
      for (const Clue &c : l.clues) used[c.colour] = true;
  const bool coloured = std::any_of(used.begin() + 1, used.end(), [](bool u) { return u; });
  std::array<char, 15> letter{};
  if (coloured) {
    char next = 'a';
    for (int e = 0; e < 15; ++e) {
      if (!used[e]) continue;
      letter[e] = next++;
      static constexpr char kHex[] = "0123456789abcdef";
      const uint32_t c = m.palette[e];
      std::string hex = "#";
      for (uint32_t channel : {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}) {
        hex += kHex[channel >> 4];
        hex += kHex[channel & 0xF];
      }
      text += std::string("color ") + letter[e] + " " + hex + "\n";
    }
  }
  for (int isRow = 1; isRow >= 0; --isRow) {
    text += isRow ? "\nrows\n" : "\ncolumns\n";
    for (const ClueLine &l : isRow ? m.rowLines : m.colLines) {
      if (l.clues.empty()) text += "0";
      for (size_t k = 0; k < l.clues.size(); ++k) {
        if (k) text += ",";
        text += std::to_string(l.clues[k].number);
        if (coloured) text += letter[l.clues[k].colour];
      }
      text += "\n";
    }
  }
  // Only a real picture becomes the goal, not a solving state: '1' for black cells, or the
  // letters of the clues' colours in a colour puzzle, '0' for empty ones.
  if (m.HasGrid() && !m.solvingMode && PictureMatchesClues(m)) {
    text += "\ngoal \"";
    for (uint8_t c : m.grid) text += c == cell::White ? '0' : !coloured ? '1' : c < 15 ? letter[c] : '0';
    text += "\"\n";
  }
  bytes.assign(text.begin(), text.end());
  return true;
}

}  // namespace quadrill
