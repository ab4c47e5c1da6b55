// The black-and-white clue formats .jcr (binary) and .cwd (text).
#include <string>

#include "common/strings.h"
#include "formats/foreign_common.h"
#include "formats/foreign_formats.h"

namespace quadrill {

using namespace foreign;

namespace {

// Adds a black clue next to the grid (tail) or farthest from it (head) when it still fits
// the line; clues that do not fit are dropped, as these formats have always been read.
// `need` holds the cells the line's clues take so far (all black: one gap per pair).
bool AddIfFits(ClueLine &line, int length, long long value, bool atHead, long long &need) {
  const long long more = value + (line.clues.empty() ? 0 : 1);
  if (need + more > length) return false;
  need += more;
  const Clue clue{static_cast<int32_t>(value), 0, false};
  if (atHead)
    line.clues.insert(line.clues.begin(), clue);
  else
    line.clues.push_back(clue);
  return true;
}

}  // namespace

// --- .jcr -------------------------------------------------------------------------

bool ReadJcr(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  ByteReader in(bytes);
  uint8_t width, height, rowSlots, colSlots;
  if (!in.U8(width) || !in.U8(height) || !in.U8(rowSlots) || !in.U8(colSlots))
    return Fail(error, Failure::EndOfFile, Str(StrId::FmtTruncated));
  if (!CheckSize(width, height, error) || !CheckClueAreas(rowSlots, colSlots, error)) return false;
  PuzzleModel m = FreshModel(model, width, height, rowSlots, colSlots);
  // Each line is stored from the grid outwards, so every value read goes to the head.
  auto readLine = [&](ClueLine &line, int length, int slots) {
    std::span<const uint8_t> values;
    if (!in.Take(static_cast<size_t>(slots), values)) return false;
    long long need = 0;
    for (uint8_t v : values)
      if (v != 0) AddIfFits(line, length, v, true, need);
    return true;
  };
  for (int c = 0; c < width; ++c)
    if (!readLine(m.colLines[c], height, colSlots)) return Fail(error, Failure::EndOfFile, Str(StrId::FmtTruncated));
  // Rows are stored bottom row first.
  for (int i = 0; i < height; ++i)
    if (!readLine(m.rowLines[height - 1 - i], width, rowSlots))
      return Fail(error, Failure::EndOfFile, Str(StrId::FmtTruncated));
  model = std::move(m);
  return true;
}

bool WriteJcr(const PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!CheckWritable(model, error)) return false;
  const int rowSlots = WrittenSlots(model, true), colSlots = WrittenSlots(model, false);
  bytes = {static_cast<uint8_t>(model.width), static_cast<uint8_t>(model.height), static_cast<uint8_t>(rowSlots),
           static_cast<uint8_t>(colSlots)};
  auto writeLine = [&](const ClueLine &line, int slots) {
    for (int n = 0; n < slots; ++n) {
      const Clue *c = line.At(n);
      bytes.push_back(c ? static_cast<uint8_t>(c->number & 0xFF) : 0);
    }
  };
  for (const ClueLine &line : model.colLines) writeLine(line, colSlots);
  for (int r = model.height - 1; r >= 0; --r) writeLine(model.rowLines[r], rowSlots);
  return true;
}

// --- .cwd ------------------------------------------------------------------------

namespace {

// One row or column line: blank-separated values appended towards the grid; zeros and
// text without leading digits are skipped, the clue area grows to hold every clue.
void ReadCwdLine(std::string_view text, ClueLine &line, int length, int32_t &slots) {
  // Scanning for "a digit in the rest" at every token would be quadratic on long lines.
  const size_t lastDigit = text.find_last_of("0123456789");
  if (lastDigit == std::string_view::npos) return;
  size_t pos = 0;
  long long need = 0;
  while (pos <= lastDigit) {
    while (IsBlank(text[pos])) ++pos;  // stops at the last digit at the latest
    size_t end = text.find(' ', pos);
    if (end == std::string_view::npos) end = text.size();
    const long long v = LeadingDigits(text.substr(pos, end - pos));
    pos = end;
    // A clue that does not fit is dropped, and then it needs no room in the clue area.
    if (v != 0) {
      const int count = line.Count();
      if (AddIfFits(line, length, v, false, need) && count >= slots) ++slots;
    }
  }
}

}  // namespace

bool ReadCwd(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  LineReader in(bytes);
  std::string_view line;
  if (!in.Next(line)) return Fail(error, Failure::Generic, Str(StrId::FmtNoHeight));
  const long long height = LeadingDigits(line);
  if (!in.Next(line)) return Fail(error, Failure::Generic, Str(StrId::FmtNoWidth));
  const long long width = LeadingDigits(line);
  if (!CheckSize(width, height, error)) return false;
  PuzzleModel m = FreshModel(model, static_cast<int>(width), static_cast<int>(height), 1, 1);
  // A file that ends early keeps what it holds: the lines not reached stay without clues.
  bool more = true;
  for (int r = 0; r < m.height && (more = in.Next(line)); ++r)
    ReadCwdLine(line, m.rowLines[r], m.width, m.rowClueSlots);
  if (more) more = in.Next(line);  // the empty separator line
  for (int c = 0; more && c < m.width && (more = in.Next(line)); ++c)
    ReadCwdLine(line, m.colLines[c], m.height, m.colClueSlots);
  model = std::move(m);
  return true;
}

bool WriteCwd(const PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!CheckWritable(model, error)) return false;
  std::string text = std::to_string(model.height) + "\r\n" + std::to_string(model.width) + "\r\n";
  auto writeLine = [&](const ClueLine &line) {
    for (const Clue &c : line.clues) text += std::to_string(c.number) + " ";
    text += "\r\n";
  };
  for (const ClueLine &line : model.rowLines) writeLine(line);
  text += "\r\n";
  for (const ClueLine &line : model.colLines) writeLine(line);
  bytes.assign(text.begin(), text.end());
  return true;
}

}  // namespace quadrill
