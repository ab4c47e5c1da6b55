// Archive encodings shared by the puzzle files and blobs: bounds-checked reader and writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "formats/puzzle_style.h"

namespace quadrill {

// Sizes of the fixed records.
inline constexpr size_t kLineStyleBytes = 12;
inline constexpr size_t kFontRecordBytes = 60;

// Reads little-endian archive fields from a byte span. A read past the end sets a
// sticky failure, returns zero values and consumes nothing more, so callers check
// Ok() at convenient points and always before sizing anything by a value read.
class ArchiveReader {
 public:
  explicit ArchiveReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool Ok() const { return ok_; }
  size_t Remaining() const { return bytes_.size() - pos_; }
  size_t Position() const { return pos_; }
  // Marks the stream as ended early (a count larger than what is left, say).
  void Fail() { ok_ = false; }

  uint8_t Byte();
  uint16_t UInt16();
  int32_t Int32();
  uint32_t UInt32();
  uint32_t Colour() { return UInt32(); }
  // The count form: a uint16 below 0xFFFF, else 0xFFFF and a uint32.
  uint32_t Count();
  // The archived string in any of its length forms, narrow or wide, as UTF-8.
  std::string String();
  // A 32-bit count of seconds, sign-extended.
  int64_t Seconds32();
  // A 32-bit date in seconds since 1970, read as unsigned so that dates up to 2106 survive.
  int64_t Time32();
  LineStyle Line();
  FontRecord Font();
  // The next n bytes; an empty span (and a failure) when fewer remain.
  std::span<const uint8_t> Take(size_t n);

 private:
  bool Need(size_t n);
  uint64_t StringLength(bool &wide);

  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  bool ok_ = true;
};

// Appends archive fields to a byte vector.
class ArchiveWriter {
 public:
  void Byte(uint8_t v) { out_.push_back(v); }
  void UInt16(uint16_t v);
  void Int32(int32_t v) { UInt32(static_cast<uint32_t>(v)); }
  void UInt32(uint32_t v);
  void Colour(uint32_t v) { UInt32(v); }
  void Count(uint32_t n);
  // UTF-8 text written as code page 1251 in the shortest narrow length form.
  void String(std::string_view utf8);
  // False (nothing written) when the value does not survive the sign-extending read.
  [[nodiscard]] bool Seconds32(int64_t v);
  // False (nothing written) for dates before 1970 or after 2106.
  [[nodiscard]] bool Time32(int64_t v);
  void Line(const LineStyle &line);
  void Font(const FontRecord &font);
  // The style's line group as puzzle files and the default-style blob both store it:
  // invertNumbers, the reserved byte, highlightLines, highlightPeriod, the four lines, the font.
  void StyleLines(const PuzzleStyle &s);
  void Bytes(std::span<const uint8_t> bytes) { out_.insert(out_.end(), bytes.begin(), bytes.end()); }

  const std::vector<uint8_t> &Data() const { return out_; }
  std::vector<uint8_t> Release() { return std::move(out_); }

 private:
  std::vector<uint8_t> out_;
};

}  // namespace quadrill
