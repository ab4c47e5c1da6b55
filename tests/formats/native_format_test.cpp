// Native puzzle files: the "Contents" layout, round trips in both modes, outside readers,
// older versions, refused and damaged input, and what the writer refuses.
#include "formats/native_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>

#include "common/format_text.h"
#include "common/strings.h"
#include "formats/archive.h"
#include "formats/cfb.h"
#include "formats/property_set.h"
#include "formats/tools/oracle.h"

using namespace quadrill;

namespace {

using Bytes = std::vector<uint8_t>;

// The messages of a failed read or write, as the user reads them.
const std::string kErrUnknownFormat = "Неизвестный формат файла.";
const std::string kErrCannotOpen = "Невозможно открыть документ.";
const std::string kErrCannotSave = "Невозможно сохранить документ.";

// The message of a failed read or write, followed by its reason as the details show it.
std::string WithReason(std::string_view text, std::string_view reason) {
  return std::string(text) + " (" + std::string(reason) + ")";
}

Bytes Write(PuzzleFileData d) {
  Bytes out;
  std::string error;
  EXPECT_TRUE(WriteNativePuzzle(d, out, error)) << error;
  return out;
}

Bytes ContentsOf(const Bytes &file) {
  CompoundFileReader reader;
  std::string why;
  Bytes contents;
  EXPECT_TRUE(reader.Open(file, why) && reader.Read(u"Contents", contents, why)) << why;
  return contents;
}

Bytes Wrap(const Bytes &contents) {
  Bytes file;
  EXPECT_TRUE(WriteCompoundFile({{u"Contents", contents}}, file));
  return file;
}

// Every field a file carries.
void ExpectSameFile(const PuzzleFileData &a, const PuzzleFileData &b) {
  const PuzzleModel &x = a.model, &y = b.model;
  EXPECT_EQ(x.rowClueSlots, y.rowClueSlots);
  EXPECT_EQ(x.colClueSlots, y.colClueSlots);
  EXPECT_EQ(x.width, y.width);
  EXPECT_EQ(x.height, y.height);
  ASSERT_EQ(x.rowLines.size(), y.rowLines.size());
  ASSERT_EQ(x.colLines.size(), y.colLines.size());
  for (size_t i = 0; i < x.rowLines.size(); ++i) EXPECT_EQ(x.rowLines[i].clues, y.rowLines[i].clues) << "row " << i;
  for (size_t i = 0; i < x.colLines.size(); ++i) EXPECT_EQ(x.colLines[i].clues, y.colLines[i].clues) << "col " << i;
  EXPECT_EQ(x.grid, y.grid);
  EXPECT_EQ(x.solvingMode, y.solvingMode);
  EXPECT_EQ(x.variants, y.variants);
  EXPECT_EQ(x.snapshot, y.snapshot);
  EXPECT_EQ(x.palette, y.palette);
  EXPECT_EQ(a.style, b.style);
  EXPECT_EQ(a.elapsedSeconds, b.elapsedSeconds);
  EXPECT_EQ(a.achievements, b.achievements);
  EXPECT_EQ(a.summary, b.summary);
}

std::string Repeat(const std::string &unit, size_t n) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += unit;
  return s;
}

// A 12 x 9 colour picture with every style field changed, three best times (one name of
// 300 characters, one date after 2038) and a filled summary.
PuzzleFileData PicturePuzzle() {
  PuzzleFileData d;
  PuzzleModel &m = d.model;
  m.Resize(12, 9);
  m.GetGrid(true);
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < m.width; ++c) m.Cell(r, c) = (r * c + r) % 5 == 0 ? static_cast<uint8_t>((r + c) % 4) : 15;
  m.ComputeCluesFromPicture();
  m.palette[3] = 0x123456;
  PuzzleStyle &s = d.style;
  s.palette = m.palette;
  s.invertNumbers[2] = 0;
  s.highlightLines = 0;
  s.highlightPeriod = 7;
  s.frameLine = {3, 1, 0x111111};
  s.gridLine = {1, 2, 0x222222};
  s.highlightLine = {2, 4, 0x333333};
  s.pictureFrameLine = {1, 0, 0x444444};
  s.numbersFont.height = -12;
  s.numbersFont.weight = 700;
  s.numbersFont.italic = 1;
  s.numbersFont.charSet = 204;
  s.numbersFont.faceName = {'T', 'i', 'm', 'e', 's'};
  s.textColor1 = 0x010101;
  s.textColor2 = 0x020202;
  s.numbersBackColor = 0x030303;
  s.backgroundColor = 0x040404;
  s.cursorColor = 0x050505;
  s.crossColor = 0x060606;
  s.numbersGradient = 0;
  s.numbersGradientColor = 0x070707;
  d.elapsedSeconds = 3725;
  d.achievements = {{"Иван", 1700000000, 125}, {Repeat("Ж", 300), 4000000000LL, 0}, {"", 0, 3 * 86400}};
  d.summary.title = "Кошка";
  d.summary.author = "Иван Петров";
  d.summary.comments = "Сделано в Quadrill";
  d.summary.created = 133000000000000000ull;
  d.summary.lastSaved = 133500000000000000ull;
  d.hasSummary = true;
  return d;
}

// The same puzzle being solved: crosses, guesses and hints in the grid, the picture in
// the snapshot, two solver variants and done marks that no line check would give.
PuzzleFileData SolvingPuzzle() {
  PuzzleFileData d = PicturePuzzle();
  PuzzleModel &m = d.model;
  m.SaveSnapshot();
  Grid other = m.grid;
  other[5] = 2;
  m.variants = {other, m.grid};
  m.solvingMode = true;
  std::fill(m.grid.begin(), m.grid.end(), cell::Unknown);
  m.Cell(0, 0) = 0;
  m.Cell(0, 1) = cell::Cross;
  m.Cell(1, 0) = cell::Cross | cell::GuessFlag;
  m.Cell(1, 1) = 2 | cell::GuessFlag;
  m.Cell(2, 3) = 3 | cell::HintFlag;
  m.Cell(2, 4) = cell::Cross | cell::HintFlag | cell::GuessFlag;
  m.rowLines[0].clues.front().done = true;
  m.colLines[5].clues.back().done = true;
  d.elapsedSeconds = 59;
  return d;
}

TEST(NativeFormat, EmptyModelContentsIs334Bytes) {
  PuzzleFileData d;
  const Bytes contents = ContentsOf(Write(d));
  ASSERT_EQ(contents.size(), 334u);
  EXPECT_EQ(Bytes(contents.begin(), contents.begin() + 8), (Bytes{5, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(NativeFormat, ReservedStyleByteIsWrittenAsHeldThenSet) {
  PuzzleFileData d;
  d.style.reservedStyleByte = 0;
  Bytes file;
  std::string error;
  ASSERT_TRUE(WriteNativePuzzle(d, file, error));
  EXPECT_EQ(d.style.reservedStyleByte, 1);
  // Header, clue areas and size, 30 empty lines, four words, palette, invertNumbers.
  EXPECT_EQ(ContentsOf(file)[8 + 16 + 60 + 20 + 64 + 15], 0);
  PuzzleFileData back;
  back.style.reservedStyleByte = 0;
  ASSERT_TRUE(ReadNativePuzzle(file, back, error)) << error;
  EXPECT_EQ(back.style.reservedStyleByte, 1);
}

TEST(NativeFormat, RoundTrips) {
  for (const PuzzleFileData &d : {PicturePuzzle(), SolvingPuzzle()}) {
    SCOPED_TRACE(d.model.solvingMode ? "solving" : "picture");
    const Bytes file = Write(d);
    PuzzleFileData back;
    std::string error;
    ASSERT_TRUE(ReadNativePuzzle(file, back, error)) << error;
    ExpectSameFile(back, d);
    EXPECT_TRUE(back.hasSummary);
    int known = 0;
    for (uint8_t c : d.model.grid) known += c != 15;
    EXPECT_EQ(back.model.progressPercent, known * 100 / 12 / 9);
    // The 300-character name: the 0xFF marker and a 16-bit length.
    const Bytes contents = ContentsOf(file), marker = {0xFF, 0x2C, 0x01, 0xC6, 0xC6};
    EXPECT_NE(std::search(contents.begin(), contents.end(), marker.begin(), marker.end()), contents.end());
  }
}

TEST(NativeFormat, EightyCluesInALineReopen) {
  PuzzleFileData d;
  d.model.Resize(80, 2);
  d.model.GetGrid(true);
  for (int c = 0; c < 80; ++c) d.model.Cell(0, c) = static_cast<uint8_t>(1 + c % 2);
  d.model.ComputeCluesFromPicture();
  ASSERT_EQ(d.model.rowClueSlots, 80);
  PuzzleFileData back;
  std::string error;
  ASSERT_TRUE(ReadNativePuzzle(Write(d), back, error)) << error;
  ExpectSameFile(back, d);
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(NativeFormat, OlefileAndGsfReadOurFiles) {
  PuzzleFileData d = SolvingPuzzle();
  const Bytes file = Write(d), contents = ContentsOf(file), summary = WriteSummaryInformation(d.summary);
  quadrill::testing::TempDir dir;
  const std::string path = dir.Write("puzzle.jcd", file);

  int status = 0;
  const auto dump = Lines(quadrill::testing::Run(
      quadrill::testing::Python() + " " + quadrill::testing::ToolsDir() + "/ole_dump.py " + path, &status));
  ASSERT_EQ(status, 0);
  auto streamLine = [](const std::string &name, const Bytes &b) {
    char crc[16];
    snprintf(crc, sizeof crc, "%08x", quadrill::testing::Crc32(b));
    return "stream " + name + " " + std::to_string(b.size()) + " " + crc;
  };
  std::vector<std::string> streams(dump.begin(), dump.begin() + std::min<size_t>(2, dump.size()));
  std::sort(streams.begin(), streams.end());
  EXPECT_EQ(streams, (std::vector<std::string>{streamLine("Contents", contents),
                                               streamLine("\\x05SummaryInformation", summary)}));
  for (const char *fact : {"codepage 1251", "title Кошка", "author Иван Петров", "comments Сделано в Quadrill",
                           "create_time 133000000000000000", "last_saved_time 133500000000000000"})
    EXPECT_NE(std::find(dump.begin(), dump.end(), fact), dump.end()) << fact;

  const std::string listed = quadrill::testing::Run("gsf list " + path, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(listed.find(std::to_string(contents.size()) + " Contents\n"), std::string::npos) << listed;
  EXPECT_NE(listed.find(std::to_string(summary.size()) + " \x05SummaryInformation\n"), std::string::npos) << listed;
  const std::string cat = quadrill::testing::Run("gsf cat " + path + " Contents", &status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(Bytes(cat.begin(), cat.end()) == contents);
  EXPECT_NE(quadrill::testing::Run("gsf props " + path + " msole:codepage").find("1251"), std::string::npos);
}

// A hand-built "Contents" stream of any version: a 3 x 2 picture
//   # # .      row clues 2 and 1 1, column clues 2, 1, 1
//   # . #
// with values that differ from every default.
struct Fields {
  uint32_t version = 5, reserved = 0;
  int32_t rowSlots = 2, colSlots = 1, width = 3, height = 2;
  std::vector<std::vector<Clue>> lines = {{{2, 0}}, {{1, 0}, {1, 0}}, {{2, 0}}, {{1, 0}}, {{1, 0}}};
  std::optional<uint32_t> firstCount;  // written instead of the first line's clue count
  bool grid = true, solving = false, extraGrid = false;
  std::optional<uint32_t> variantCount, snapshotCount, achievementCount;
  int32_t period = 3;
  int64_t elapsed = 77, bestTime = 33;
};

const Grid kPicture = {0, 0, 15, 0, 15, 0};
const Grid kVariant = {0, 0, 15, 15, 0, 0};
const Grid kSnapshot = {15, 0, 0, 0, 15, 0};
const Grid kExtra = {0, 15, 15, 15, 15, 15};

Bytes Build(const Fields &f) {
  ArchiveWriter w;
  w.UInt32(f.version);
  w.UInt32(f.reserved);
  for (int32_t v : {f.rowSlots, f.colSlots, f.width, f.height}) w.Int32(v);
  for (size_t i = 0; i < f.lines.size(); ++i) {
    w.Count(i == 0 && f.firstCount ? *f.firstCount : static_cast<uint32_t>(f.lines[i].size()));
    for (const auto &c : f.lines[i]) {
      w.Int32(c.number);
      w.Byte(c.colour);
    }
  }
  w.UInt32(f.grid);
  if (f.grid) w.Bytes(kPicture);
  w.UInt32(f.solving);
  w.UInt32(f.extraGrid);
  if (f.extraGrid) w.Bytes(kExtra);
  if (f.version >= 2) {
    w.UInt32(f.variantCount.value_or(1));
    w.Bytes(kVariant);
  }
  if (f.version >= 3) {
    w.UInt32(f.snapshotCount.value_or(1));
    w.Bytes(kSnapshot);
    for (uint8_t done : {1, 0, 1, 0, 1, 0}) w.Byte(done);  // row 0, row 1 (two), columns
  }
  for (int i = 0; i < 16; ++i) w.Colour(0x100000u + static_cast<uint32_t>(i));
  for (int i = 0; i < 15; ++i) w.Byte(i % 2);
  w.Byte(1);
  w.Byte(1);
  w.Int32(f.period);
  w.Line({1, 1, 0xA1});
  w.Line({2, 2, 0xA2});
  w.Line({3, 4, 0xA3});
  w.Line({1, 0, 0xA4});
  FontRecord font;
  font.height = -11;
  w.Font(font);
  if (f.version >= 2) {
    for (uint32_t c : {0xB1u, 0xB2u, 0xB3u, 0xB4u}) w.Colour(c);
    EXPECT_TRUE(w.Seconds32(f.elapsed));
    w.UInt32(f.achievementCount.value_or(1));
    w.String("Оля");
    EXPECT_TRUE(w.Time32(1600000000));
    EXPECT_TRUE(w.Seconds32(f.bestTime));
  }
  if (f.version >= 3) w.Colour(0xC1);
  if (f.version >= 4) w.Colour(0xC2);
  if (f.version >= 5) {
    w.Colour(0xC3);
    w.Byte(0);
  }
  return w.Release();
}

// The document's state before it reads: a style unlike the built-in one and a best time.
PuzzleFileData Prior() {
  PuzzleFileData d;
  d.style.textColor1 = 0xD1;
  d.style.textColor2 = 0xD2;
  d.style.numbersBackColor = 0xD3;
  d.style.backgroundColor = 0xD4;
  d.style.cursorColor = 0xD5;
  d.style.crossColor = 0xD6;
  d.style.numbersGradient = 0;
  d.style.numbersGradientColor = 0xD7;
  d.style.monoCellColor = 0xD8;
  d.elapsedSeconds = 1000;
  d.achievements = {{"Старый", 1, 2}};
  return d;
}

TEST(NativeFormat, ReadsEveryVersion) {
  for (uint32_t version = 1; version <= 5; ++version) {
    SCOPED_TRACE(version);
    Fields f;
    f.version = version;
    const Bytes stream = Build(f);
    for (const Bytes &file : {stream, Wrap(stream)}) {
      PuzzleFileData d = Prior();
      std::string error;
      ASSERT_TRUE(ReadNativePuzzle(file, d, error)) << error;
      const PuzzleModel &m = d.model;
      EXPECT_EQ(m.width, 3);
      EXPECT_EQ(m.height, 2);
      EXPECT_EQ(m.rowLines[1].clues, (std::vector<Clue>{{1, 0, false}, {1, 0, version >= 3}}));
      EXPECT_EQ(m.rowLines[0].clues[0].done, version >= 3);
      EXPECT_EQ(m.colLines[1].clues[0].done, version >= 3);
      EXPECT_FALSE(m.colLines[0].clues[0].done);
      EXPECT_EQ(m.grid, kPicture);
      EXPECT_EQ(m.variants, version >= 2 ? std::deque<Grid>{kVariant} : std::deque<Grid>{});
      EXPECT_EQ(m.snapshot, version >= 3 ? std::vector<Grid>{kSnapshot} : std::vector<Grid>{});
      EXPECT_EQ(m.palette[15], 0x10000Fu);
      EXPECT_EQ(d.style.palette, m.palette);
      EXPECT_EQ(d.style.invertNumbers[1], 1);
      EXPECT_EQ(d.style.highlightPeriod, 3);
      EXPECT_EQ(d.style.highlightLine, (LineStyle{3, 4, 0xA3}));
      EXPECT_EQ(d.style.numbersFont.height, -11);
      EXPECT_EQ(d.style.reservedStyleByte, 1);
      EXPECT_EQ(d.style.textColor1, version >= 2 ? 0xB1u : 0xD1u);
      EXPECT_EQ(d.style.backgroundColor, version >= 2 ? 0xB4u : 0xD4u);
      EXPECT_EQ(d.style.cursorColor, version >= 3 ? 0xC1u : 0xD5u);
      EXPECT_EQ(d.style.crossColor, version >= 4 ? 0xC2u : 0xD6u);
      EXPECT_EQ(d.style.numbersGradientColor, version >= 5 ? 0xC3u : 0xFFFFFFu);
      EXPECT_EQ(d.style.numbersGradient, version >= 5 ? 0 : 1);
      EXPECT_EQ(d.style.monoCellColor, 0xD8u);
      EXPECT_EQ(d.elapsedSeconds, version >= 2 ? 77 : 0);
      const std::vector<AchievementRecord> times = {{"Оля", 1600000000, 33}};
      EXPECT_EQ(d.achievements, version >= 2 ? times : std::vector<AchievementRecord>());
      EXPECT_FALSE(d.hasSummary);
      EXPECT_EQ(d.summary, SummaryInfo());
    }
  }
}

TEST(NativeFormat, MarksOfFilesWithoutThem) {
  // The reader leaves the marks of a file without them to the document, which marks by
  // the marking option; the lines are still checked for errors.
  for (bool solving : {false, true}) {
    Fields f;
    f.version = 2;
    f.solving = solving;
    PuzzleFileData d;
    std::string error;
    ASSERT_TRUE(ReadNativePuzzle(Build(f), d, error)) << error;
    EXPECT_FALSE(d.model.rowLines[0].clues[0].done);
    EXPECT_FALSE(d.model.colLines[0].clues[0].done);
    EXPECT_FALSE(d.model.rowLines[0].error);
  }
}

TEST(NativeFormat, ExtraSnapshotGridComesFirst) {
  for (uint32_t version : {1u, 3u}) {
    Fields f;
    f.version = version;
    f.extraGrid = true;
    PuzzleFileData d;
    std::string error;
    ASSERT_TRUE(ReadNativePuzzle(Build(f), d, error)) << error;
    const std::vector<Grid> both = {kExtra, kSnapshot}, extra = {kExtra};
    EXPECT_EQ(d.model.snapshot, version >= 3 ? both : extra);
  }
}

TEST(NativeFormat, SafeReadingsOfOddValues) {
  Fields f;
  f.rowSlots = 1;  // row 1 holds two clues
  f.colSlots = 0;
  f.period = 0;
  PuzzleFileData d;
  std::string error;
  ASSERT_TRUE(ReadNativePuzzle(Build(f), d, error)) << error;
  EXPECT_EQ(d.model.rowClueSlots, 2);
  EXPECT_EQ(d.model.colClueSlots, 1);
  EXPECT_EQ(d.style.highlightPeriod, 5);
  EXPECT_EQ(d.style.highlightLines, 0);
}

TEST(NativeFormat, RefusedStreams) {
  struct Case {
    const char *label;
    std::function<void(Fields &)> change;
    std::string error;  // the message and its reason; empty: the stream is read
    bool notice = false;
  };
  const auto unknown = [](StrId reason, std::initializer_list<FormatArg> args) {
    return WithReason(kErrUnknownFormat, FormatStr(reason, args));
  };
  const auto cannot = [](StrId reason, std::initializer_list<FormatArg> args) {
    return WithReason(kErrCannotOpen, FormatStr(reason, args));
  };
  const std::string truncated = WithReason(kErrUnknownFormat, Str(StrId::NativeTruncated));
  const std::string row1 = FormatStr(StrId::NativeRowN, {1}), column1 = FormatStr(StrId::NativeColumnN, {1}),
                    column2 = FormatStr(StrId::NativeColumnN, {2});
  const Case cases[] = {
      {"version 0", [](Fields &f) { f.version = 0; }, unknown(StrId::NativeVersion, {0}), true},
      {"version 6", [](Fields &f) { f.version = 6; }, unknown(StrId::NativeVersion, {6}), true},
      {"reserved word", [](Fields &f) { f.reserved = 1; }, unknown(StrId::NativeReservedWord, {1}), true},
      {"width 81", [](Fields &f) { f.width = 81; }, cannot(StrId::FmtWidthRange, {81})},
      {"width 0", [](Fields &f) { f.width = 0; }, cannot(StrId::FmtWidthRange, {0})},
      {"height 81", [](Fields &f) { f.height = 81; }, cannot(StrId::FmtHeightRange, {81})},
      {"height -1", [](Fields &f) { f.height = -1; }, cannot(StrId::FmtHeightRange, {-1})},
      {"81 row clue slots", [](Fields &f) { f.rowSlots = 81; }, cannot(StrId::FmtRowSlotsRange, {81})},
      {"negative column clue slots", [](Fields &f) { f.colSlots = -1; }, cannot(StrId::FmtColSlotsRange, {-1})},
      {"80 clue slots each", [](Fields &f) { f.rowSlots = f.colSlots = 80; }, ""},
      {"width 1",
       [](Fields &f) {
         f.width = 1;
         f.grid = false;
         f.version = 1;
         f.lines = {{}, {}, {}};
       },
       ""},
      {"81 clues in a line",
       [](Fields &f) {
         f.lines[0].assign(81, Clue{1, 0});
       },
       cannot(StrId::NativeLineTooManyClues, {row1, 81})},
      {"a count of 2^31 clues", [](Fields &f) { f.firstCount = 0x80000000u; },
       cannot(StrId::NativeLineTooManyClues, {row1, 0x80000000u})},
      {"more clues than bytes", [](Fields &f) { f.firstCount = 80; }, truncated},
      {"clue number 0", [](Fields &f) { f.lines[2][0].number = 0; },
       cannot(StrId::NativeClueNumberRange, {column1, 0})},
      {"clue number 81", [](Fields &f) { f.lines[2][0].number = 81; },
       cannot(StrId::NativeClueNumberRange, {column1, 81})},
      {"clue colour 15", [](Fields &f) { f.lines[3][0].colour = 15; },
       cannot(StrId::NativeClueColourRange, {column2, 15})},
      {"4 billion variants", [](Fields &f) { f.variantCount = 0xFFFFFFFFu; }, truncated},
      {"2 variants", [](Fields &f) { f.variantCount = 2; }, truncated},
      {"a billion snapshot grids", [](Fields &f) { f.snapshotCount = 1u << 30; }, truncated},
      {"4 billion best times", [](Fields &f) { f.achievementCount = 0xFFFFFFFFu; }, truncated},
      {"2 best times", [](Fields &f) { f.achievementCount = 2; }, truncated},
  };
  const Bytes before = Write(PicturePuzzle());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Fields f;
    c.change(f);
    PuzzleFileData d = PicturePuzzle();
    std::string error;
    bool notice = !c.notice;
    const bool read = ReadNativePuzzle(Build(f), d, error, &notice);
    EXPECT_EQ(read, c.error.empty());
    EXPECT_EQ(notice, c.notice);
    if (!read) {
      EXPECT_EQ(error, c.error);
      EXPECT_TRUE(Write(d) == before) << "the caller's data changed";
    }
  }
}

// A time is seconds spent: a negative one, which only a damaged file or a clock set back
// can give, reads as none, as the texts would show it.
TEST(NativeFormat, NegativeTimesReadAsNone) {
  for (int64_t negative : {int64_t{-1}, int64_t{INT32_MIN}}) {
    SCOPED_TRACE(negative);
    Fields f;
    f.elapsed = negative;
    f.bestTime = negative;
    PuzzleFileData d;
    std::string error;
    ASSERT_TRUE(ReadNativePuzzle(Build(f), d, error)) << error;
    EXPECT_EQ(d.elapsedSeconds, 0);
    ASSERT_EQ(d.achievements.size(), 1u);
    EXPECT_EQ(d.achievements[0].seconds, 0);
    EXPECT_EQ(d.achievements[0].date, 1600000000);
  }
}

TEST(NativeFormat, EveryTruncatedStreamIsRefused) {
  const Bytes contents = ContentsOf(Write(SolvingPuzzle()));
  const Bytes before = Write(PicturePuzzle());
  for (size_t n = 0; n < contents.size(); ++n) {
    PuzzleFileData d = PicturePuzzle();
    std::string error;
    ASSERT_FALSE(ReadNativePuzzle(Bytes(contents.begin(), contents.begin() + n), d, error)) << n;
    EXPECT_EQ(error, WithReason(kErrUnknownFormat, Str(StrId::NativeTruncated))) << n;
    if (n % 97 == 0) {
      EXPECT_TRUE(Write(d) == before) << n;
    }
  }
}

// A file cut anywhere, in the container or in either stream, is refused or reads exactly
// as the whole file (only the padding after the last stream may be missing); it never
// opens with the tail of "Contents" read as zeros. Forty variants make "Contents" a
// stream of its own sectors at the end of the file, without them it lives in the mini
// stream.
TEST(NativeFormat, CutFilesAreRefusedOrReadWhole) {
  PuzzleFileData large = SolvingPuzzle();
  for (int k = 0; k < 40; ++k) large.model.variants.push_back(large.model.variants.front());
  for (const PuzzleFileData &full : {PicturePuzzle(), large}) {
    SCOPED_TRACE(full.model.variants.size());
    const Bytes good = Write(full);
    ASSERT_EQ(good.size() % 512, 0u);
    int readWhole = 0;
    for (size_t n = 0; n < good.size(); ++n) {
      PuzzleFileData d;
      std::string error;
      if (ReadNativePuzzle(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)), d, error)) {
        ExpectSameFile(d, full);
        ++readWhole;
      } else {
        EXPECT_TRUE(error.starts_with(kErrCannotOpen + " (") || error.starts_with(kErrUnknownFormat + " ("))
            << n << ": " << error;
      }
      if (::testing::Test::HasFailure()) FAIL() << "cut to " << n << " bytes";
    }
    EXPECT_LT(readWhole, 512) << "only cuts inside the padding of the last sector may read";
  }
  // One byte into the last sector of the large "Contents".
  const Bytes good = Write(large);
  PuzzleFileData d = Prior();
  std::string error;
  EXPECT_FALSE(ReadNativePuzzle(Bytes(good.begin(), good.end() - 511), d, error));
  EXPECT_EQ(error,
            WithReason(kErrCannotOpen, FormatStr(StrId::CfbInStream, {"Contents", Str(StrId::CfbStreamCutShort)})));
}

TEST(NativeFormat, DamagedContainers) {
  const Bytes good = Write(PicturePuzzle());
  CompoundFileReader reader;
  std::string why;
  ASSERT_TRUE(reader.Open(good, why));
  // Open a file of ours, damaged as described, and see what comes of it.
  struct Case {
    const char *label;
    std::function<Bytes()> file;
    std::string error;  // the message and its reason; empty: read, with a fresh summary
  };
  const auto inContents = [](std::string_view why) {
    return WithReason(kErrCannotOpen, FormatStr(StrId::CfbInStream, {"Contents", why}));
  };
  const Case cases[] = {
      {"cut after the header", [&] { return Bytes(good.begin(), good.begin() + 700); },
       WithReason(kErrCannotOpen, Str(StrId::CfbFatSectorOutOfRange))},
      {"cut inside the mini stream", [&] { return Bytes(good.begin(), good.end() - 600); },
       inContents(FormatStr(StrId::CfbInMiniStream, {Str(StrId::CfbSectorOutOfRange)}))},
      {"FAT sector out of range",
       [&] {
         Bytes b = good;
         b[76 + 3] = 0x70;
         return b;
       },
       WithReason(kErrCannotOpen, Str(StrId::CfbFatSectorOutOfRange))},
      {"empty Contents", [] { return Wrap({}); }, WithReason(kErrUnknownFormat, Str(StrId::NativeTruncated))},
      {"no Contents at all",
       [] {
         Bytes b;
         EXPECT_TRUE(WriteCompoundFile({{u"Other", {5, 0, 0, 0, 0, 0, 0, 0}}}, b));
         return b;
       },
       inContents(Str(StrId::CfbNoSuchStream))},
      {"unreadable summary",
       [&] {
         Bytes contents, b;
         EXPECT_TRUE(reader.Read(u"Contents", contents, why));
         EXPECT_TRUE(WriteCompoundFile({{u"Contents", contents}, {std::u16string(kSummaryStreamName), {1, 2, 3}}}, b));
         return b;
       },
       ""},
  };
  const Bytes before = Write(Prior());
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    PuzzleFileData d = Prior();
    std::string error;
    const bool read = ReadNativePuzzle(c.file(), d, error);
    EXPECT_EQ(read, c.error.empty());
    if (read) {
      EXPECT_FALSE(d.hasSummary);
      EXPECT_EQ(d.summary, SummaryInfo());
      EXPECT_EQ(d.model.width, 12);
    } else {
      EXPECT_EQ(error, c.error);
      EXPECT_TRUE(Write(d) == before);
    }
  }
}

TEST(NativeFormat, WriterRefusesWhatCouldNotBeReadBack) {
  struct Case {
    const char *label;
    std::function<void(PuzzleFileData &)> change;
    StrId reason;
  };
  const Case cases[] = {
      {"elapsed time of 2^32 s", [](PuzzleFileData &d) { d.elapsedSeconds = 1LL << 32; }, StrId::NativeTimeOutOfRange},
      {"elapsed time of 2^31 s", [](PuzzleFileData &d) { d.elapsedSeconds = 1LL << 31; }, StrId::NativeTimeOutOfRange},
      {"date before 1970", [](PuzzleFileData &d) { d.achievements[0].date = -1; }, StrId::NativeTimeOutOfRange},
      {"date after 2106", [](PuzzleFileData &d) { d.achievements[0].date = 1LL << 32; }, StrId::NativeTimeOutOfRange},
      {"solving time of 2^32 s", [](PuzzleFileData &d) { d.achievements[1].seconds = 1LL << 32; },
       StrId::NativeTimeOutOfRange},
      {"grid of another size", [](PuzzleFileData &d) { d.model.grid.pop_back(); }, StrId::FmtGridSizeMismatch},
      {"variant of another size", [](PuzzleFileData &d) { d.model.variants.push_back(Grid(3)); },
       StrId::FmtVariantSizeMismatch},
      {"snapshot of another size", [](PuzzleFileData &d) { d.model.snapshot.push_back(Grid(3)); },
       StrId::NativeSnapshotSizeMismatch},
      {"81 clues in a line", [](PuzzleFileData &d) { d.model.rowLines[0].clues.assign(81, Clue{}); },
       StrId::FmtTooManyCluesInLine},
      {"clue colour 15",
       [](PuzzleFileData &d) {
         d.model.colLines[0].clues.push_back(Clue{1, 15});
       },
       StrId::FmtClueColourRange},
      {"width 81", [](PuzzleFileData &d) { d.model.width = 81; }, StrId::FmtSizeRange},
      {"lines missing", [](PuzzleFileData &d) { d.model.rowLines.pop_back(); }, StrId::FmtLineCountMismatch},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    PuzzleFileData d = PicturePuzzle();
    c.change(d);
    d.style.reservedStyleByte = 0;
    Bytes out = {42};
    std::string error;
    EXPECT_FALSE(WriteNativePuzzle(d, out, error));
    EXPECT_EQ(error, WithReason(kErrCannotSave, Str(c.reason)));
    EXPECT_EQ(out, Bytes{42});
    EXPECT_EQ(d.style.reservedStyleByte, 0);
  }
}

}  // namespace
