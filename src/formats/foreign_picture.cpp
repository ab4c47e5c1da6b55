// The black-and-white picture formats .jc, .jcw, .jce and .de.
#include <cstring>

#include "common/strings.h"
#include "formats/foreign_common.h"
#include "formats/foreign_formats.h"

namespace quadrill {

using namespace foreign;

namespace {

constexpr uint8_t kJcSignature[4] = {0x03, 'J', 'C', 'S'};
constexpr uint8_t kJceSignature[2] = {'j', 'e'};

bool Truncated(std::string &error) {
  return Fail(error, Failure::EndOfFile, Str(StrId::FmtTruncated));
}

// Builds the picture from `black(row, col)` and the clues from the picture. The clue
// areas start at 1 and grow to the longest lines.
template <typename IsBlack>
void StorePicture(PuzzleModel &model, int width, int height, IsBlack black) {
  PuzzleModel m = FreshModel(model, width, height, 1, 1);
  m.grid.assign(static_cast<size_t>(width) * height, cell::White);
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (black(r, c)) m.Cell(r, c) = 0;
  m.ComputeCluesFromPicture();
  model = std::move(m);
}

// What every picture writer does first; afterwards the grid holds the picture to store.
bool PreparePicture(PuzzleModel &model, std::string &error) {
  return CheckWritable(model, error) && TakeFirstVariant(model, error);
}

bool IsBlack(const PuzzleModel &model, int r, int c) {
  return model.Cell(r, c) != cell::White;
}

}  // namespace

// --- .jc: signature, uint16 width and height, one byte per cell row by row ----------

bool ReadJc(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  ByteReader in(bytes);
  std::span<const uint8_t> signature;
  if (!in.Take(4, signature) || std::memcmp(signature.data(), kJcSignature, 4) != 0)
    return Fail(error, Failure::UnknownFormat, Str(StrId::FmtNoJcSignature));
  uint16_t width, height;
  if (!in.U16(width) || !in.U16(height)) return Truncated(error);
  if (!CheckSize(width, height, error)) return false;
  std::span<const uint8_t> cells;
  if (!in.Take(static_cast<size_t>(width) * height, cells)) return Truncated(error);
  StorePicture(model, width, height, [&](int r, int c) { return cells[static_cast<size_t>(r) * width + c] != 0; });
  return true;
}

bool WriteJc(PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!PreparePicture(model, error)) return false;
  bytes.assign(std::begin(kJcSignature), std::end(kJcSignature));
  PutU16(bytes, static_cast<unsigned>(model.width));
  PutU16(bytes, static_cast<unsigned>(model.height));
  for (int r = 0; r < model.height; ++r)
    for (int c = 0; c < model.width; ++c) bytes.push_back(IsBlack(model, r, c) ? 1 : 0);
  return true;
}

// --- .jcw: byte width and height, one byte per cell column by column, 2 = black ------

bool ReadJcw(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  ByteReader in(bytes);
  uint8_t width, height;
  if (!in.U8(width) || !in.U8(height)) return Truncated(error);
  if (!CheckSize(width, height, error)) return false;
  std::span<const uint8_t> cells;
  if (!in.Take(static_cast<size_t>(width) * height, cells)) return Truncated(error);
  StorePicture(model, width, height, [&](int r, int c) { return cells[static_cast<size_t>(c) * height + r] == 2; });
  return true;
}

bool WriteJcw(PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!PreparePicture(model, error)) return false;
  bytes = {static_cast<uint8_t>(model.width), static_cast<uint8_t>(model.height)};
  for (int c = 0; c < model.width; ++c)
    for (int r = 0; r < model.height; ++r) bytes.push_back(IsBlack(model, r, c) ? 2 : 0);
  return true;
}

// --- .jce: "je", byte width and height, one bit per cell from the top bit down --------

bool ReadJce(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  ByteReader in(bytes);
  std::span<const uint8_t> signature;
  if (!in.Take(2, signature) || std::memcmp(signature.data(), kJceSignature, 2) != 0)
    return Fail(error, Failure::UnknownFormat, Str(StrId::FmtNoJceSignature));
  uint8_t width, height;
  if (!in.U8(width) || !in.U8(height)) return Truncated(error);
  if (!CheckSize(width, height, error)) return false;
  const size_t count = static_cast<size_t>(width) * height;
  std::span<const uint8_t> bits;
  if (!in.Take((count + 7) / 8, bits)) return Truncated(error);
  StorePicture(model, width, height, [&](int r, int c) {
    const size_t i = static_cast<size_t>(r) * width + c;
    return (bits[i / 8] & (0x80 >> (i % 8))) != 0;
  });
  return true;
}

bool WriteJce(PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!PreparePicture(model, error)) return false;
  bytes = {kJceSignature[0], kJceSignature[1], static_cast<uint8_t>(model.width), static_cast<uint8_t>(model.height)};
  // The stream always ends with a byte holding the remaining bits, which is an extra zero
  // byte when the cell count is a multiple of 8; readers of the format expect it.
  const size_t count = static_cast<size_t>(model.width) * model.height;
  std::vector<uint8_t> stream(count / 8 + 1, 0);
  for (size_t i = 0; i < count; ++i)
    if (model.grid[i] != cell::White) stream[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
  bytes.insert(bytes.end(), stream.begin(), stream.end());
  return true;
}

// --- .de: reserved word 0, a comment, uint16 width and height, rows of 8-cell groups
// stored last group first --------------------------------------------------------------

bool ReadDe(std::span<const uint8_t> bytes, PuzzleModel &model, std::string &error) {
  ByteReader in(bytes);
  uint16_t reserved;
  if (!in.U16(reserved)) return Truncated(error);
  if (reserved != 0) return Fail(error, Failure::UnknownFormat, Str(StrId::FmtDeFirstWordNotZero));
  uint8_t shortLength;
  if (!in.U8(shortLength)) return Truncated(error);
  size_t length = shortLength;
  if (shortLength == 0xFF) {
    uint16_t longLength;
    if (!in.U16(longLength)) return Truncated(error);
    length = longLength;
  }
  std::span<const uint8_t> comment;
  if (!in.Take(length + 1, comment)) return Truncated(error);
  uint16_t width, height;
  if (!in.U16(width) || !in.U16(height)) return Truncated(error);
  if (!CheckSize(width, height, error)) return false;
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  std::span<const uint8_t> cells;
  if (!in.Take(rowBytes * height, cells)) return Truncated(error);
  StorePicture(model, width, height, [&](int r, int c) {
    const size_t group = static_cast<size_t>(c) / 8;
    const uint8_t byte = cells[static_cast<size_t>(r) * rowBytes + (rowBytes - 1 - group)];
    return (byte & (0x80 >> (c % 8))) != 0;
  });
  return true;
}

bool WriteDe(PuzzleModel &model, std::vector<uint8_t> &bytes, std::string &error) {
  if (!PreparePicture(model, error)) return false;
  bytes.clear();
  PutU16(bytes, 0);
  const size_t length = std::strlen(kDeComment);
  if (length < 0xFF) {
    bytes.push_back(static_cast<uint8_t>(length));
  } else {
    bytes.push_back(0xFF);
    PutU16(bytes, static_cast<unsigned>(length));
  }
  PutText(bytes, kDeComment);
  bytes.push_back(0);
  PutU16(bytes, static_cast<unsigned>(model.width));
  PutU16(bytes, static_cast<unsigned>(model.height));
  const int rowBytes = (model.width + 7) / 8;
  for (int r = 0; r < model.height; ++r) {
    for (int group = rowBytes - 1; group >= 0; --group) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const int c = group * 8 + bit;
        if (c < model.width && IsBlack(model, r, c)) byte |= static_cast<uint8_t>(0x80 >> bit);
      }
      bytes.push_back(byte);
    }
  }
  return true;
}

}  // namespace quadrill
