// Archive field encodings: little-endian numbers, counts, strings, times, pens and fonts.
#include "formats/archive.h"

#include <limits>

#include "formats/codepage1251.h"

namespace quadrill {

bool ArchiveReader::Need(size_t n) {
  if (!ok_ || n > Remaining()) {
    ok_ = false;
    return false;
  }
  return true;
}

uint8_t ArchiveReader::Byte() {
  return Need(1) ? bytes_[pos_++] : 0;
}

uint16_t ArchiveReader::UInt16() {
  if (!Need(2)) return 0;
  const uint16_t v = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

uint32_t ArchiveReader::UInt32() {
  if (!Need(4)) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes_[pos_ + static_cast<size_t>(i)];
  pos_ += 4;
  return v;
}

int32_t ArchiveReader::Int32() {
  return static_cast<int32_t>(UInt32());
}

uint32_t ArchiveReader::Count() {
  const uint16_t w = UInt16();
  return w == 0xFFFF ? UInt32() : w;
}

uint64_t ArchiveReader::StringLength(bool &wide) {
  const uint8_t b = Byte();
  if (b < 0xFF) return b;
  const uint16_t w = UInt16();
  if (w == 0xFFFE) {
    // The wide marker introduces a second length; a second marker is malformed.
    if (wide) {
      Fail();
      return 0;
    }
    wide = true;
    return StringLength(wide);
  }
  if (w < 0xFFFF) return w;
  return UInt32();
}

std::string ArchiveReader::String() {
  bool wide = false;
  const uint64_t length = StringLength(wide);
  const uint64_t bytes = wide ? length * 2 : length;
  if (!ok_ || bytes > Remaining()) {
    Fail();
    return {};
  }
  const auto raw = Take(static_cast<size_t>(bytes));
  if (!wide) return Cp1251ToUtf8(std::string_view(reinterpret_cast<const char *>(raw.data()), raw.size()));
  std::u16string text(static_cast<size_t>(length), u'\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
  return Cp1251ToUtf8(Utf16ToCp1251(text));
}

int64_t ArchiveReader::Seconds32() {
  return static_cast<int32_t>(UInt32());
}

int64_t ArchiveReader::Time32() {
  return UInt32();
}

LineStyle ArchiveReader::Line() {
  LineStyle line;
  line.width = Int32();
  line.style = Int32();
  line.colour = Colour();
  return line;
}

FontRecord ArchiveReader::Font() {
  FontRecord f;
  f.height = Int32();
  f.width = Int32();
  f.escapement = Int32();
  f.orientation = Int32();
  f.weight = Int32();
  f.italic = Byte();
  f.underline = Byte();
  f.strikeOut = Byte();
  f.charSet = Byte();
  f.outPrecision = Byte();
  f.clipPrecision = Byte();
  f.quality = Byte();
  f.pitchAndFamily = Byte();
  const auto face = Take(f.faceName.size());
  if (!face.empty()) {
    for (size_t i = 0; i < f.faceName.size(); ++i) f.faceName[i] = static_cast<char>(face[i]);
    // Everything that shows the name treats it as a C string.
    f.faceName.back() = '\0';
  }
  return f;
}

std::span<const uint8_t> ArchiveReader::Take(size_t n) {
  if (!Need(n)) return {};
  const auto part = bytes_.subspan(pos_, n);
  pos_ += n;
  return part;
}

void ArchiveWriter::UInt16(uint16_t v) {
  out_.push_back(static_cast<uint8_t>(v));
  out_.push_back(static_cast<uint8_t>(v >> 8));
}

void ArchiveWriter::UInt32(uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ArchiveWriter::Count(uint32_t n) {
  if (n < 0xFFFF) {
    UInt16(static_cast<uint16_t>(n));
  } else {
    UInt16(0xFFFF);
    UInt32(n);
  }
}

void ArchiveWriter::String(std::string_view utf8) {
  const std::string text = Utf8ToCp1251(utf8);
  const size_t n = text.size();
  if (n < 0xFF) {
    Byte(static_cast<uint8_t>(n));
  } else {
    Byte(0xFF);
    if (n <= 0xFFFD) {
      UInt16(static_cast<uint16_t>(n));
    } else {
      UInt16(0xFFFF);
      UInt32(static_cast<uint32_t>(n));
    }
  }
  out_.insert(out_.end(), text.begin(), text.end());
}

bool ArchiveWriter::Seconds32(int64_t v) {
  if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) return false;
  Int32(static_cast<int32_t>(v));
  return true;
}

bool ArchiveWriter::Time32(int64_t v) {
  if (v < 0 || v > std::numeric_limits<uint32_t>::max()) return false;
  UInt32(static_cast<uint32_t>(v));
  return true;
}

void ArchiveWriter::Line(const LineStyle &line) {
  Int32(line.width);
  Int32(line.style);
  Colour(line.colour);
}

void ArchiveWriter::StyleLines(const PuzzleStyle &s) {
  for (uint8_t b : s.invertNumbers) Byte(b);
  Byte(s.reservedStyleByte);
  Byte(s.highlightLines);
  Int32(s.highlightPeriod);
  Line(s.frameLine);
  Line(s.gridLine);
  Line(s.highlightLine);
  Line(s.pictureFrameLine);
  Font(s.numbersFont);
}

void ArchiveWriter::Font(const FontRecord &f) {
  Int32(f.height);
  Int32(f.width);
  Int32(f.escapement);
  Int32(f.orientation);
  Int32(f.weight);
  for (uint8_t b :
       {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision, f.clipPrecision, f.quality, f.pitchAndFamily})
    Byte(b);
  for (char c : f.faceName) Byte(static_cast<uint8_t>(c));
}

}  // namespace quadrill
