// The picture formats .jc, .jcw, .jce and .de: exact layouts, round trips, hostile input.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "formats/foreign_formats.h"
#include "format_fixtures.h"

using namespace quadrill;
using quadrill::testing::Picture;

namespace {

using Bytes = std::vector<uint8_t>;
using Reader = bool (*)(std::span<const uint8_t>, PuzzleModel &, std::string &);
using Writer = bool (*)(PuzzleModel &, Bytes &, std::string &);

struct Format {
  const char *name;
  Reader read;
  Writer write;
};
const Format kFormats[] = {
    {"jc", ReadJc, WriteJc}, {"jcw", ReadJcw, WriteJcw}, {"jce", ReadJce, WriteJce}, {"de", ReadDe, WriteDe}};

std::vector<std::string> RandomRows(int width, int height, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> rows(height, std::string(width, '.'));
  for (auto &row : rows)
    for (char &c : row) c = random() % 2 ? '#' : '.';
  return rows;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes DeHeader() {
  const std::string_view comment(kDeComment);
  Bytes header = {0, 0, static_cast<uint8_t>(comment.size())};
  for (char c : comment) header.push_back(static_cast<uint8_t>(c));
  header.push_back(0);
  return header;
}

void ExpectSamePuzzle(const PuzzleModel &want, const PuzzleModel &have) {
  ASSERT_EQ(have.width, want.width);
  ASSERT_EQ(have.height, want.height);
  EXPECT_EQ(have.grid, want.grid);
  EXPECT_EQ(have.rowClueSlots, want.rowClueSlots);
  EXPECT_EQ(have.colClueSlots, want.colClueSlots);
  for (int r = 0; r < want.height; ++r) EXPECT_EQ(have.rowLines[r].clues, want.rowLines[r].clues) << "row " << r;
  for (int c = 0; c < want.width; ++c) EXPECT_EQ(have.colLines[c].clues, want.colLines[c].clues) << "column " << c;
}

const Format &FormatNamed(std::string_view name) {
  for (const Format &f : kFormats)
    if (name == f.name) return f;
  throw std::logic_error("no such format");
}

}  // namespace

// Writing gives exactly these bytes, and reading them gives the picture back.
TEST(ForeignPicture, ExactLayouts) {
  struct Case {
    const char *format;
    std::vector<std::string> picture;
    Bytes bytes;
  };
  const Case cases[] = {
      {"jc", {"#.", ".#", "##"}, {0x03, 'J', 'C', 'S', 2, 0, 3, 0, 1, 0, 0, 1, 1, 1}},
      // Column after column, 2 for black.
      {"jcw", {"#.", ".#", "##"}, {2, 3, 2, 0, 2, 0, 2, 2}},
      {"jce", {"#"}, {'j', 'e', 1, 1, 0x80}},
      // A cell count that is a multiple of 8 still gets a final (zero) byte.
      {"jce", {"#......#"}, {'j', 'e', 8, 1, 0x81, 0x00}},
      // No break between rows: the second row continues in the same byte.
      {"jce", {"#.#", "..#", "..#"}, {'j', 'e', 3, 3, 0xA4, 0x80}},
      // Width 10: the short last group (cells 8, 9) comes first, then cells 0-7.
      {"de", {"#......###", ".#.......#"}, Concat({DeHeader(), {10, 0, 2, 0, 0xC0, 0x81, 0x40, 0x40}})},
      // Width 16: cells 8-15 first.
      {"de", {"#.......#......#"}, Concat({DeHeader(), {16, 0, 1, 0, 0x81, 0x80}})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.format) + " " + c.picture[0]);
    const Format &f = FormatNamed(c.format);
    PuzzleModel model = Picture(c.picture);
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(f.write(model, bytes, error)) << error;
    EXPECT_EQ(bytes, c.bytes);
    PuzzleModel read;
    ASSERT_TRUE(f.read(c.bytes, read, error)) << error;
    ExpectSamePuzzle(Picture(c.picture), read);
  }
}

TEST(ForeignPicture, RoundTripsEverySizeShape) {
  const std::vector<std::vector<std::string>> pictures = {
      {"#"},
      {"........"},
      RandomRows(10, 3, 1),
      RandomRows(16, 2, 2),
      RandomRows(17, 9, 3),
      RandomRows(80, 80, 4),
      {std::string(80, '#')},
  };
  for (const Format &f : kFormats) {
    for (const auto &rows : pictures) {
      SCOPED_TRACE(std::string(f.name) + " " + std::to_string(rows[0].size()) + "x" + std::to_string(rows.size()));
      PuzzleModel model = Picture(rows);
      Bytes bytes;
      std::string error;
      ASSERT_TRUE(f.write(model, bytes, error)) << error;
      PuzzleModel read;
      read.variants.push_back(Grid(4, 0));  // a reader starts from nothing of the old puzzle
      read.snapshot.push_back(Grid(4, 0));
      ASSERT_TRUE(f.read(bytes, read, error)) << error;
      ExpectSamePuzzle(model, read);
      EXPECT_TRUE(read.variants.empty());
      EXPECT_TRUE(read.snapshot.empty());
    }
  }
}

// Colours and solving marks are stored as black: the formats know nothing else.
TEST(ForeignPicture, EveryNonWhiteCellIsStoredBlack) {
  for (const Format &f : kFormats) {
    PuzzleModel model = Picture({"4.e", "#1."});
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(f.write(model, bytes, error)) << f.name;
    PuzzleModel read;
    ASSERT_TRUE(f.read(bytes, read, error)) << f.name;
    EXPECT_EQ(read.grid, Picture({"#.#", "##."}).grid) << f.name;
  }
}

TEST(ForeignPicture, WriterMakesTheNewestVariantThePicture) {
  for (const Format &f : kFormats) {
    PuzzleModel model = Picture({"##.", "..."});
    const Grid newest = Picture({".#.", "#.#"}).grid;
    model.variants = {newest, Picture({"...", "###"}).grid};
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(f.write(model, bytes, error)) << f.name;
    EXPECT_EQ(model.grid, newest) << f.name;
    EXPECT_TRUE(model.variants.empty()) << f.name;
    PuzzleModel read;
    ASSERT_TRUE(f.read(bytes, read, error)) << f.name;
    EXPECT_EQ(read.grid, newest) << f.name;

    // A puzzle that only has variants gets its grid from the newest one.
    PuzzleModel noGrid = Picture({"##.", "..."});
    noGrid.FreeGrid();
    noGrid.variants = {newest};
    ASSERT_TRUE(f.write(noGrid, bytes, error)) << f.name;
    EXPECT_EQ(noGrid.grid, newest) << f.name;
  }
}

TEST(ForeignPicture, WriterRefusesWhatItCannotStore) {
  for (const Format &f : kFormats) {
    PuzzleModel noPicture = Picture({"##"});
    noPicture.FreeGrid();
    PuzzleModel wrongVariant = Picture({"##"});
    wrongVariant.variants = {Grid(3, 0)};
    for (PuzzleModel *m : {&noPicture, &wrongVariant}) {
      Bytes bytes;
      std::string error;
      EXPECT_FALSE(f.write(*m, bytes, error)) << f.name;
      EXPECT_EQ(error.rfind("Невозможно сохранить документ.", 0), 0u) << error;
    }
  }
}

// Every way a file can be wrong gives its error and leaves the model as it was.
TEST(ForeignPicture, RefusesBadFiles) {
  const std::string unknown = "Неизвестный формат файла.";
  const std::string cannotOpen = "Невозможно открыть документ.";
  struct Case {
    const char *format;
    Bytes bytes;
    const std::string &error;
  };
  const Case cases[] = {
      {"jc", {}, unknown},
      {"jc", {0x03, 'J', 'C', 'X', 1, 0, 1, 0, 1}, unknown},
      {"jc", {0x03, 'J', 'C', 'S', 81, 0, 1, 0}, cannotOpen},
      {"jc", {0x03, 'J', 'C', 'S', 1, 0, 81, 0}, cannotOpen},
      {"jc", {0x03, 'J', 'C', 'S', 0, 0, 1, 0}, cannotOpen},
      {"jc", {0x03, 'J', 'C', 'S', 0xFF, 0xFF, 0xFF, 0xFF}, cannotOpen},
      {"jc", {0x03, 'J', 'C', 'S', 2, 0, 2, 0, 1, 1, 1}, unknown},
      {"jcw", {81, 1}, cannotOpen},
      {"jcw", {1, 0}, cannotOpen},
      {"jcw", {2, 2, 2, 2, 2}, unknown},
      {"jce", {'J', 'E', 1, 1, 0x80}, unknown},
      {"jce", {'j', 'e', 1, 81, 0}, cannotOpen},
      {"jce", {'j', 'e', 3, 3, 0xFF}, unknown},  // 9 cells need 2 bytes
      {"de", {1, 0, 0, 0, 1, 0, 1, 0, 0x80}, unknown},
      {"de", {0, 0, 0xFF, 0xFF, 0xFF, 'x'}, unknown},  // a comment longer than the file
      {"de", {0, 0, 0, 0, 81, 0, 1, 0}, cannotOpen},
      {"de", {0, 0, 0, 0, 9, 0, 2, 0, 0x80, 0x80, 0x80}, unknown},  // 2 rows of 2 bytes
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.format) + " case of " + std::to_string(c.bytes.size()) + " bytes");
    PuzzleModel model = Picture({"#.", ".#"});
    const PuzzleModel before = model;
    std::string error;
    EXPECT_FALSE(FormatNamed(c.format).read(c.bytes, model, error));
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(model.grid, before.grid);
    EXPECT_EQ(model.width, before.width);
  }
}

// Any file cut short fails (signature or data missing: both are the unknown-format text);
// extra bytes at the end are ignored.
TEST(ForeignPicture, TruncatedFilesFailAndTrailingBytesAreIgnored) {
  for (const Format &f : kFormats) {
    PuzzleModel model = Picture(RandomRows(11, 5, 7));
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(f.write(model, bytes, error));
    for (size_t n = 0; n < bytes.size(); ++n) {
      PuzzleModel read;
      EXPECT_FALSE(f.read(std::span(bytes.data(), n), read, error)) << f.name << " " << n;
      EXPECT_EQ(error.rfind("Неизвестный формат файла. (", 0), 0u) << f.name << " " << n << ": " << error;
    }
    Bytes longer = bytes;
    longer.insert(longer.end(), {1, 2, 3});
    PuzzleModel read;
    ASSERT_TRUE(f.read(longer, read, error)) << f.name;
    ExpectSamePuzzle(model, read);
  }
}

TEST(ForeignPicture, DeSkipsAnyComment) {
  Bytes file = {0, 0, 0xFF, 0x2C, 0x01};  // a 300-byte comment behind the 0xFF marker
  file.insert(file.end(), 301, 'c');
  file.insert(file.end(), {2, 0, 1, 0, 0x40});
  PuzzleModel read;
  std::string error;
  ASSERT_TRUE(ReadDe(file, read, error)) << error;
  EXPECT_EQ(read.grid, Picture({".#"}).grid);
}

TEST(ForeignPicture, JceReadsOnlyTheBytesItNeeds) {
  PuzzleModel read;
  std::string error;
  ASSERT_TRUE(ReadJce(Bytes{'j', 'e', 8, 1, 0x81}, read, error)) << error;  // without the final zero byte
  EXPECT_EQ(read.grid, Picture({"#......#"}).grid);
}
