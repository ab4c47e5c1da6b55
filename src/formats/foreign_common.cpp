// Shared pieces of the foreign formats: errors, bounded readers, number parsing, size checks.
#include "formats/foreign_common.h"

#include <algorithm>
#include <limits>

#include "common/format_text.h"
#include "common/strings.h"
#include "formats/archive.h"
#include "formats/foreign_formats.h"

namespace quadrill {

namespace foreign {

// Only Generic picks the cannot-open text; UnknownFormat and EndOfFile share the other one, so a
// cut-off file and a wrong signature differ only in the reason. An empty reason drops the
// parentheses, and any earlier text in error is replaced.
bool Fail(std::string &error, Failure failure, std::string_view reason) {
  error = Str(failure == Failure::Generic ? StrId::ErrCannotOpen : StrId::ErrUnknownFormat);
  if (!reason.empty()) {
    error += " (";
    error += reason;
    error += ")";
  }
  return false;
}

bool FailSave(std::string &error, std::string_view reason) {
  error = Str(StrId::ErrCannotSave);
  error += " (";
  error += reason;
  error += ")";
  return false;
}

bool ByteReader::U8(uint8_t &v) {
  // On failure neither v nor the position changes.
  if (Remaining() < 1) return false;
  v = bytes_[pos_++];
  return true;
}

bool ByteReader::U16(uint16_t &v) {
  if (Remaining() < 2) return false;
  // The first byte is the low one: 0x2C 0x01 gives 0x2C + 0x100 = 300.
  v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return true;
}

bool ByteReader::Take(size_t n, std::span<const uint8_t> &out) {
  // Comparing n with what remains, instead of adding it to pos_, cannot overflow however large n
  // is. The result is a view into the input, so the input must outlive it.
  if (Remaining() < n) return false;
  out = bytes_.subspan(pos_, n);
  pos_ += n;
  return true;
}

bool LineReader::Next(std::string_view &line) {
  if (pos_ >= text_.size()) return false;
  size_t end = text_.find('\n', pos_);
  // Without a line feed the next position is the text size, so the following call returns false.
  // "a\r\n\r\nb" yields "a", an empty line and "b".
  size_t next = end == std::string_view::npos ? text_.size() : end + 1;
  if (end == std::string_view::npos) end = text_.size();
  line = text_.substr(pos_, end - pos_);
  // Just one CR goes; further ones stay part of the line.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  pos_ = next;
  ++number_;
  return true;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// Digits from the start of s, held at kParseLimit; `used` receives how many were taken.
static long long Digits(std::string_view s, size_t &used) {
  long long v = 0;
  used = 0;
  while (used < s.size() && IsDigit(s[used])) {
    // Clamping after each digit keeps the product near 10^13 at most, well inside long long.
    // Digits past the limit are still counted in `used`, so StrictInteger accepts a long number
    // and leaves the refusal to the range check.
    v = std::min(kParseLimit, v * 10 + (s[used] - '0'));
    ++used;
  }
  return v;
}

long long LeadingDigits(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  size_t used;
  // Text after the digits is ignored: "12abc" gives 12, while "-5" gives 0 because the sign is no
  // digit.
  return Digits(s, used);
}

long long LeadingInteger(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  size_t used;
  const long long v = Digits(s, used);
  // Digits must follow the sign directly, so "- 5" and a lone "-" both give 0.
  return negative ? -v : v;
}

bool StrictInteger(std::string_view s, long long &v) {
  s = Trim(s);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  size_t used;
  v = Digits(s, used);
  // The first test refuses an empty text or a bare sign, the second anything left over, as in
  // "12x" or "- 5". By then v has been overwritten, so callers must not use it after false.
  if (used == 0 || used != s.size()) return false;
  if (negative) v = -v;
  return true;
}

// Readers fill this separate model and move it over the caller's one only at the end, so a failed
// read leaves the open document as it was.
PuzzleModel FreshModel(const PuzzleModel &like, int width, int height, int rowSlots, int colSlots) {
  PuzzleModel m(like.searchEnabled);
  m.variantLimit = like.variantLimit;
  m.palette = like.palette;
  m.width = width;
  m.height = height;
  // Sizes must have passed CheckSize: a negative int would turn into a huge count here.
  m.rowLines.assign(static_cast<size_t>(height), ClueLine{});
  m.colLines.assign(static_cast<size_t>(width), ClueLine{});
  m.rowClueSlots = rowSlots;
  m.colClueSlots = colSlots;
  return m;
}

// The parameters are long long so that a parsed value is checked before a caller narrows it to
// int.
bool CheckSize(long long width, long long height, std::string &error) {
  // A side of 0 would leave nothing to draw and divide the fill percentage by zero.
  if (width < 1 || width > kMaxSide)
    return Fail(error, Failure::Generic, FormatText(Str(StrId::FmtWidthRange), {width}));
  if (height < 1 || height > kMaxSide)
    return Fail(error, Failure::Generic, FormatText(Str(StrId::FmtHeightRange), {height}));
  return true;
}

// Zero is allowed here, unlike for a side: it means an area without room for clues.
bool CheckClueAreas(long long rowSlots, long long colSlots, std::string &error) {
  if (rowSlots < 0 || rowSlots > kMaxClueSlots)
    return Fail(error, Failure::Generic, FormatText(Str(StrId::FmtRowSlotsRange), {rowSlots}));
  if (colSlots < 0 || colSlots > kMaxClueSlots)
    return Fail(error, Failure::Generic, FormatText(Str(StrId::FmtColSlotsRange), {colSlots}));
  return true;
}

bool CheckWritable(const PuzzleModel &model, std::string &error) {
  if (model.width < 1 || model.width > kMaxSide || model.height < 1 || model.height > kMaxSide)
    return FailSave(error, Str(StrId::FmtSizeRange));
  // Writers index the lines by width and height, so the vectors have to agree with them first.
  if (model.rowLines.size() != static_cast<size_t>(model.height) ||
      model.colLines.size() != static_cast<size_t>(model.width))
    return FailSave(error, Str(StrId::FmtLineCountMismatch));
  // A missing grid is no error here, since the clue formats can be written without a picture; the
  // picture writers require one through TakeFirstVariant.
  if (model.HasGrid() && model.grid.size() != static_cast<size_t>(model.width) * model.height)
    return FailSave(error, Str(StrId::FmtGridSizeMismatch));
  if (model.rowClueSlots < 0 || model.rowClueSlots > kMaxClueSlots || model.colClueSlots < 0 ||
      model.colClueSlots > kMaxClueSlots)
    return FailSave(error, Str(StrId::FmtClueAreaRange));
  for (int isRow = 0; isRow < 2; ++isRow) {
    for (const ClueLine &line : isRow ? model.rowLines : model.colLines) {
      if (line.Count() > kMaxCluesPerLine) return FailSave(error, Str(StrId::FmtTooManyCluesInLine));
      for (const Clue &c : line.clues) {
        // Zero is refused because it marks an empty slot in the clue formats and would vanish on
        // reading.
        if (c.number < 1 || c.number > kMaxSide) return FailSave(error, Str(StrId::FmtClueNumberRange));
        // WriteJcross indexes arrays of 15 entries by colour, so 14 is the last usable value.
        if (c.colour > 14) return FailSave(error, Str(StrId::FmtClueColourRange));
      }
    }
  }
  return true;
}

bool TakeFirstVariant(PuzzleModel &model, std::string &error) {
  if (!model.variants.empty()) {
    // CheckWritable looks at the grid only, so the variant's size is checked here before it takes
    // the grid's place.
    if (model.variants.front().size() != static_cast<size_t>(model.width) * model.height)
      return FailSave(error, Str(StrId::FmtVariantSizeMismatch));
    // The copy has to come before the variants are cleared, as front() refers into them.
    model.grid = model.variants.front();
    model.ClearVariants();
  }
  if (!model.HasGrid()) return FailSave(error, Str(StrId::FmtNoPicture));
  return true;
}

int WrittenSlots(const PuzzleModel &model, bool isRow) {
  int slots = std::max(0, isRow ? model.rowClueSlots : model.colClueSlots);
  // Every line is stored with the same number of slots, so the longest one decides: an area of 5
  // with a line of 7 clues gives 7. A smaller result would make WriteJcross compute negative
  // positions.
  for (const ClueLine &line : isRow ? model.rowLines : model.colLines) slots = std::max(slots, line.Count());
  return slots;
}

void PutU16(std::vector<uint8_t> &out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void PutText(std::vector<uint8_t> &out, std::string_view text) {
  out.insert(out.end(), text.begin(), text.end());
}

}  // namespace foreign

namespace {

// Red sits in the lowest byte, then green, then blue. The channels are cast to int so that
// differences can be negative. The result stays squared because it is only compared: a difference
// of 10 counts about 34.5 in green but 1.3 in blue.
double ColourDistance(uint32_t colour, uint32_t entry) {
  const double dr = static_cast<int>(colour & 0xFF) - static_cast<int>(entry & 0xFF);
  const double dg = static_cast<int>((colour >> 8) & 0xFF) - static_cast<int>((entry >> 8) & 0xFF);
  const double db = static_cast<int>((colour >> 16) & 0xFF) - static_cast<int>((entry >> 16) & 0xFF);
  return (0.587 * dg) * (0.587 * dg) + (0.114 * db) * (0.114 * db) + (0.299 * dr) * (0.299 * dr);
}

}  // namespace

// Each call marks its result as taken, so the answer depends on the order of calls: an earlier
// colour can claim the entry a later one is closest to.
uint8_t NearestColourMapper::Map(uint32_t colour) {
  auto distance = [colour](uint32_t entry) { return ColourDistance(colour, entry); };
  // Entry 0 stays a candidate even when taken, so that every colour finds a home.
  int best = 0;
  double bestDistance = distance(palette_[0]);
  for (int i = 1; i < 15; ++i) {
    const double d = distance(palette_[i]);
    // A taken entry is passed over without touching bestDistance. If entry 0 is nearer than every
    // free entry it is returned again, so two colours can share it; SeparateColourEntries parts
    // them later. On a tie the lower index wins.
    if (d < bestDistance && !taken_[i]) {
      best = i;
      bestDistance = d;
    }
  }
  taken_[best] = true;
  return static_cast<uint8_t>(best);
}

bool SeparateColourEntries(const std::array<uint32_t, kPaletteSize> &palette, std::span<const uint32_t> colours,
                           std::span<uint8_t> entries) {
  if (colours.size() > 15 || entries.size() != colours.size()) return false;
  // Entries a colour of the list was given stay its own unless an earlier colour holds
  // it too; the colours that move take only entries nobody was given, so no colour that
  // meets no other is disturbed. At most 15 colours always leave enough of them.
  std::array<bool, kPaletteSize> given{}, held{};
  for (uint8_t e : entries) given[e & 0x0F] = true;
  for (size_t i = 0; i < colours.size(); ++i) {
    // The first colour to hold an entry keeps it. With entries 3, 0, 0 the first two stay and the
    // third moves to the nearest of 1, 2 and 4 to 14.
    if (entries[i] < 15 && !held[entries[i]]) {
      held[entries[i]] = true;
      continue;
    }
    int best = -1;
    double bestDistance = 0;
    for (int e = 0; e < 15; ++e) {
      // Skipping given entries as well as held ones keeps a moved colour from taking the place of
      // one further down the list.
      if (given[e] || held[e]) continue;
      const double d = ColourDistance(colours[i], palette[static_cast<size_t>(e)]);
      if (best < 0 || d < bestDistance) {
        best = e;
        bestDistance = d;
      }
    }
    // With entries below 15, best cannot be -1 here: a moving colour shares its entry with an
    // earlier one, so the other colours block at most 14 of the 15.
    entries[i] = static_cast<uint8_t>(best);
    held[static_cast<size_t>(best)] = true;
  }
  return true;
}

}  // namespace quadrill
