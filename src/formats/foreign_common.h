// Helpers shared by the foreign-format readers and writers: byte and line readers, number
// parsing, error texts, the checks every reader and writer makes on sizes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill::foreign {

// How a read failed; the user sees one of two texts, the reason follows in parentheses.
enum class Failure {
  UnknownFormat,  // wrong signature or header line
  Generic,        // sizes out of range, malformed entries
  EndOfFile,      // the file ends inside a binary layout
};

// Fill `error` with the text of the failure (archive.h) and the reason, and return false,
// so that readers can `return Fail(...)`.
bool Fail(std::string &error, Failure failure, std::string_view reason);
bool FailSave(std::string &error, std::string_view reason);

// Little-endian reads that never run past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  bool U8(uint8_t &v);
  bool U16(uint16_t &v);
  // The next n bytes, or false when fewer remain.
  bool Take(size_t n, std::span<const uint8_t> &out);
  size_t Remaining() const { return bytes_.size() - pos_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
};

// Lines ended by CR LF or LF alone; the line end (and a CR left at the very end) is
// removed. A last line without a line end still counts; nothing after the final line end
// makes another line.
class LineReader {
 public:
  explicit LineReader(std::span<const uint8_t> bytes)
      : text_(reinterpret_cast<const char *>(bytes.data()), bytes.size()) {}
  bool Next(std::string_view &line);
  // Number of lines returned so far (1-based number of the last one).
  int LineNumber() const { return number_; }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  int number_ = 0;
};

// Values beyond this are held at it, so that no parse overflows and every range check
// still refuses them.
inline constexpr long long kParseLimit = 1000000000000LL;

bool IsBlank(char c);
bool IsDigit(char c);
std::string_view Trim(std::string_view s);
// Optional blanks, then decimal digits; 0 when there are none. No sign.
long long LeadingDigits(std::string_view s);
// Optional blanks, an optional sign, then decimal digits; 0 when there are none (atol).
long long LeadingInteger(std::string_view s);
// The whole text, blanks around it aside, must be an optionally signed decimal integer.
bool StrictInteger(std::string_view s, long long &v);

// A model to read into: the defaults of a new puzzle, with the palette, the search flag
// and the variant limit of `like` (the document's: no file carries them), lines for
// `width` x `height` and the given clue areas.
PuzzleModel FreshModel(const PuzzleModel &like, int width, int height, int rowSlots, int colSlots);

// Width and height must be 1..80, clue areas 0..80.
bool CheckSize(long long width, long long height, std::string &error);
bool CheckClueAreas(long long rowSlots, long long colSlots, std::string &error);

// A model the writers can serialise without producing a broken file: sizes in range,
// lines and grid of the model's size, clue numbers 1..80 and colours 0..14.
bool CheckWritable(const PuzzleModel &model, std::string &error);
// For picture writers: the newest variant becomes the grid, the variants go; then the grid
// must exist.
bool TakeFirstVariant(PuzzleModel &model, std::string &error);
// The clue-area size a writer stores: the model's, or more when a line holds more clues.
int WrittenSlots(const PuzzleModel &model, bool isRow);

void PutU16(std::vector<uint8_t> &out, unsigned v);
void PutText(std::vector<uint8_t> &out, std::string_view text);

}  // namespace quadrill::foreign
