// Puzzle files: kinds by extension and content, the save rules, loading and safe saving.
#include "formats/puzzle_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/strings.h"
#include "format_fixtures.h"
#include "formats/file_formats.h"

using namespace quadrill;
using quadrill::testing::Bytes;
using quadrill::testing::Line;
using quadrill::testing::LinesOf;
using quadrill::testing::Picture;
namespace fs = std::filesystem;

namespace {

const FileKind kAllKinds[] = {FileKind::Native, FileKind::Jc, FileKind::Cwd,    FileKind::Jcw, FileKind::Jce,
                              FileKind::Jcr,    FileKind::De, FileKind::Jcross, FileKind::Non};

// A puzzle from a picture of palette indexes ('.' white).
PuzzleFileData Puzzle(const std::vector<std::string> &rows, bool keepPicture = true) {
  PuzzleFileData d;
  d.model = Picture(rows, keepPicture);
  return d;
}

Bytes ReadAll(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteAll(const fs::path &path, const Bytes &bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PuzzleFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("quadrill-puzzle-file-" + std::to_string(std::random_device{}()) + "-" + info->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

}  // namespace

TEST(PuzzleFile, KindsByExtension) {
  struct Case {
    const char *path;
    bool known;
    FileKind kind;
  };
  const Case cases[] = {
      {"a.jcd", true, FileKind::Native},
      {"A.JCD", true, FileKind::Native},
      {"b.jc", true, FileKind::Jc},
      {"c.cwd", true, FileKind::Cwd},
      {"d.jcw", true, FileKind::Jcw},
      {"e.JcE", true, FileKind::Jce},
      {"f.jcr", true, FileKind::Jcr},
      {"g.de", true, FileKind::De},
      {"h.jcross", true, FileKind::Jcross},
      {"x/y.z/i.non", true, FileKind::Non},
      {"/p/q.tar.jc", true, FileKind::Jc},
      {"a.txt", false, {}},
      {"jcd", false, {}},
      {"x.jc/noext", false, {}},
      {"a.jc ", false, {}},
      {"a.", false, {}},
  };
  for (const Case &c : cases) {
    FileKind kind = FileKind::Jcw;
    EXPECT_EQ(KindFromExtension(c.path, kind), c.known) << c.path;
    EXPECT_EQ(kind, c.known ? c.kind : FileKind::Jcw) << c.path;
  }
  for (FileKind kind : kAllKinds) {
    FileKind back;
    ASSERT_TRUE(KindFromExtension(std::string("p.") + ExtensionOf(kind), back));
    EXPECT_EQ(back, kind);
  }
  EXPECT_STREQ(ExtensionOf(FileKind::Native), "jcd");
  EXPECT_STREQ(ExtensionOf(FileKind::Jcross), "jcross");
  EXPECT_STREQ(ExtensionOf(static_cast<FileKind>(1)), "");
}

TEST(PuzzleFile, CanSaveAsRefusesWhatAFormatCannotHold) {
  PuzzleFileData mono = Puzzle({"0.0", "00."});
  PuzzleFileData monoClues = Puzzle({"0.0", "00."}, false);
  PuzzleFileData colour = Puzzle({"4.0", "06."});
  PuzzleFileData monoSolving = mono;
  monoSolving.model.solvingMode = true;
  PuzzleFileData monoSolvingNoGrid = monoClues;
  monoSolvingNoGrid.model.solvingMode = true;
  PuzzleFileData colourSolving = Puzzle({"4.0", "06."}, false);
  colourSolving.model.solvingMode = true;
  PuzzleFileData redOnly = Puzzle({"4.4", "44."});  // one colour: not a colour puzzle

  // Expected refusal per kind column: none = accepted.
  constexpr std::optional<StrId> ok, inColour = StrId::RefuseColour, noPicture = StrId::RefuseNoPicture,
                                     solving = StrId::RefuseSolvingMode;
  struct Case {
    const char *what;
    const PuzzleFileData *data;
    std::optional<StrId> native, picture, clues, jcross, non;
  };
  const Case cases[] = {
      {"black and white picture", &mono, ok, ok, ok, ok, ok},
      {"clues only", &monoClues, ok, noPicture, ok, ok, ok},
      {"colour picture", &colour, ok, inColour, inColour, ok, ok},
      {"one colour that is not black", &redOnly, ok, ok, ok, ok, ok},
      {"solving", &monoSolving, ok, solving, solving, solving, solving},
      {"solving without a grid", &monoSolvingNoGrid, ok, solving, solving, solving, solving},
      {"colour, solving", &colourSolving, ok, inColour, inColour, solving, solving},
  };
  for (const Case &c : cases) {
    const std::pair<FileKind, std::optional<StrId>> expected[] = {
        {FileKind::Native, c.native}, {FileKind::Jc, c.picture},    {FileKind::Jcw, c.picture},
        {FileKind::Jce, c.picture},   {FileKind::De, c.picture},    {FileKind::Cwd, c.clues},
        {FileKind::Jcr, c.clues},     {FileKind::Jcross, c.jcross}, {FileKind::Non, c.non},
    };
    for (auto [kind, id] : expected) {
      std::string error = "untouched";
      EXPECT_EQ(CanSaveAs(*c.data, kind, error), !id) << c.what << " as " << ExtensionOf(kind);
      if (id) {
        EXPECT_EQ(error, Str(*id)) << c.what << " as " << ExtensionOf(kind);
      }
    }
  }
  EXPECT_EQ(Str(32964), "В этом формате кроссворд можно сохранить только в режиме редактирования картинки  или чисел.");
  for (int kind : {1, 6, 8, 12}) {
    std::string error = "x";
    EXPECT_FALSE(CanSaveAs(mono, static_cast<FileKind>(kind), error)) << kind;
    EXPECT_TRUE(error.empty()) << kind;
    Bytes bytes;
    EXPECT_FALSE(SavePuzzleBytes(mono, static_cast<FileKind>(kind), bytes, error)) << kind;
    EXPECT_FALSE(error.empty()) << kind;
  }
}

// Bytes written in every kind are read back by the reader the name or the content picks.
TEST(PuzzleFile, LoadsEveryKindByNameAndTheSelfAnnouncingOnesByContent) {
  for (FileKind kind : kAllKinds) {
    PuzzleFileData data = Puzzle({"0.00", ".0.0", "000."});
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(SavePuzzleBytes(data, kind, bytes, error)) << ExtensionOf(kind) << ": " << error;
    const bool announces = kind == FileKind::Native || kind == FileKind::Jc || kind == FileKind::Jce ||
                           kind == FileKind::Jcross || kind == FileKind::Non;
    for (const std::string &name :
         {std::string("x.") + ExtensionOf(kind), std::string("dir.txt/X.") + ExtensionOf(kind), std::string("x.txt"),
          std::string("noextension")}) {
      const bool byName = name.find(ExtensionOf(kind)) != std::string::npos;
      PuzzleFileData read;
      FileKind found = FileKind::Jcw;
      const bool ok = LoadPuzzleBytes(bytes, name, read, found, error);
      ASSERT_EQ(ok, byName || announces) << name << ": " << error;
      if (!ok) {
        EXPECT_EQ(error, "Неизвестный формат файла. (тип файла не распознан)") << name;
        continue;
      }
      EXPECT_EQ(found, kind) << name;
      EXPECT_EQ(LinesOf(read.model, true), LinesOf(data.model, true)) << name;
      EXPECT_EQ(LinesOf(read.model, false), LinesOf(data.model, false)) << name;
    }
  }
}

TEST(PuzzleFile, ACompoundFileIsNativeWhateverItsName) {
  PuzzleFileData data = Puzzle({"0.", ".0"});
  Bytes bytes;
  std::string error;
  ASSERT_TRUE(SavePuzzleBytes(data, FileKind::Native, bytes, error)) << error;
  PuzzleFileData read;
  FileKind kind;
  ASSERT_TRUE(LoadPuzzleBytes(bytes, "looks-like.jc", read, kind, error)) << error;
  EXPECT_EQ(kind, FileKind::Native);
  EXPECT_EQ(read.model.grid, data.model.grid);
}

// A failed load changes nothing; a good one keeps what no file carries.
TEST(PuzzleFile, LoadReplacesOnlyOnSuccessAndKeepsTheProgramsSettings) {
  PuzzleFileData out = Puzzle({"0.", ".0"});
  out.model.searchEnabled = false;
  out.model.variantLimit = 7;
  out.style.highlightPeriod = 3;
  out.summary.title = "old";
  FileKind kind = FileKind::Jcw;
  std::string error;
  EXPECT_FALSE(LoadPuzzleBytes({0x03, 'J', 'C', 'S', 99, 0, 1, 0}, "x.jc", out, kind, error));
  EXPECT_EQ(error, "Невозможно открыть документ. (ширина 99 вне 1..80)");
  EXPECT_EQ(kind, FileKind::Jcw);
  EXPECT_EQ(out.summary.title, "old");
  EXPECT_EQ(out.model.width, 2);

  const std::string non = "title \"new\"\nwidth 3\nheight 1\nrows\n1,1\ncolumns\n1\n0\n1\n";
  ASSERT_TRUE(LoadPuzzleBytes(Bytes(non.begin(), non.end()), "x.non", out, kind, error)) << error;
  EXPECT_EQ(kind, FileKind::Non);
  EXPECT_EQ(out.model.width, 3);
  EXPECT_EQ(out.summary.title, "new");
  EXPECT_FALSE(out.model.searchEnabled);
  EXPECT_EQ(out.model.variantLimit, 7);
  EXPECT_EQ(out.style.highlightPeriod, 3);
}

TEST_F(PuzzleFileOnDisk, SavesAndLoadsEveryKind) {
  for (FileKind kind : kAllKinds) {
    PuzzleFileData data = Puzzle({"0.00", ".0.0", "000."});
    const fs::path path = dir_ / (std::string("p.") + ExtensionOf(kind));
    std::string error;
    ASSERT_TRUE(SavePuzzleFile(path.string(), data, kind, error)) << error;
    PuzzleFileData read;
    FileKind found;
    ASSERT_TRUE(LoadPuzzleFile(path.string(), read, found, error)) << error;
    EXPECT_EQ(found, kind);
    EXPECT_EQ(LinesOf(read.model, true), LinesOf(data.model, true));
    EXPECT_EQ(LinesOf(read.model, false), LinesOf(data.model, false));
  }
  EXPECT_EQ(Names().size(), std::size(kAllKinds));  // no temporary file is left behind
}

TEST_F(PuzzleFileOnDisk, ARefusedOrFailedSaveLeavesTheOldFile) {
  const fs::path path = dir_ / "old.jce";
  const Bytes old = {'j', 'e', 1, 1, 0x80};
  WriteAll(path, old);
  PuzzleFileData colour = Puzzle({"4.0", "06."});
  std::string error;
  EXPECT_FALSE(SavePuzzleFile(path.string(), colour, FileKind::Jce, error));
  EXPECT_EQ(error, "Невозможно сохранить цветной кроссворд в этом формате.");
  EXPECT_EQ(ReadAll(path), old);

  PuzzleFileData mono = Puzzle({"0."});
  EXPECT_FALSE(SavePuzzleFile((dir_ / "missing" / "x.jc").string(), mono, FileKind::Jc, error));
  EXPECT_EQ(error.rfind("Невозможно сохранить документ. (", 0), 0u) << error;
  fs::create_directory(dir_ / "folder.jc");
  EXPECT_FALSE(SavePuzzleFile((dir_ / "folder.jc").string(), mono, FileKind::Jc, error));
  EXPECT_EQ(error.rfind("Невозможно сохранить документ. (", 0), 0u) << error;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  EXPECT_FALSE(SavePuzzleFile(path.string(), mono, FileKind::Jce, error));
  EXPECT_EQ(error, "Невозможно сохранить документ. (файл только для чтения: " + path.string() + ")");
  EXPECT_EQ(ReadAll(path), old);
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder.jc", "old.jce"}));
}

TEST_F(PuzzleFileOnDisk, ASaveKeepsPermissionsAndLinks) {
  const fs::path real = dir_ / "real.jc", link = dir_ / "link.jc";
  WriteAll(real, {1});
  fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(real.filename(), link);
  PuzzleFileData mono = Puzzle({"0."});
  std::string error;
  ASSERT_TRUE(SavePuzzleFile(link.string(), mono, FileKind::Jc, error)) << error;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadAll(real), (Bytes{0x03, 'J', 'C', 'S', 2, 0, 1, 0, 1, 0}));
  EXPECT_EQ(fs::status(real).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.jc", "real.jc"}));
}

TEST_F(PuzzleFileOnDisk, LoadRefusesWhatIsNoPuzzleFile) {
  struct Case {
    fs::path path;
    std::string error;
  };
  fs::create_directory(dir_ / "folder.jc");
  {
    std::ofstream big(dir_ / "big.non", std::ios::binary);
    big.seekp((16 << 20));
    big.put('x');
  }
  const Case cases[] = {
      {dir_ / "absent.jc", "Невозможно найти файл. (" + (dir_ / "absent.jc").string() + ")"},
      {dir_ / "folder.jc", "Невозможно открыть документ. (это папка: " + (dir_ / "folder.jc").string() + ")"},
      {dir_ / "big.non", "Невозможно открыть документ. (файл больше 16 МБ)"},
      {"/dev/null", "Невозможно открыть документ. (не обычный файл: /dev/null)"},
  };
  for (const Case &c : cases) {
    PuzzleFileData out;
    FileKind kind;
    std::string error;
    EXPECT_FALSE(LoadPuzzleFile(c.path.string(), out, kind, error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
}

// A random puzzle of the kinds files bring: a picture with its clues, or clues alone of
// any count and length, also lines whose clues do not fit. Colours are black only, one
// other colour, or several.
PuzzleFileData RandomPuzzle(std::mt19937 &rng) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int w = pick(1, 7), h = pick(1, 7);
  std::vector<uint8_t> colours;
  switch (pick(0, 2)) {
    case 0:
      colours = {0};
      break;
    case 1:
      colours = {static_cast<uint8_t>(pick(1, 14))};
      break;
    default:
      for (int n = pick(2, 5); n > 0; --n) colours.push_back(static_cast<uint8_t>(pick(0, 14)));
  }
  auto colour = [&] { return colours[static_cast<size_t>(pick(0, static_cast<int>(colours.size()) - 1))]; };
  PuzzleFileData d;
  PuzzleModel &m = d.model;
  m.width = w;
  m.height = h;
  m.rowLines.assign(static_cast<size_t>(h), ClueLine{});
  m.colLines.assign(static_cast<size_t>(w), ClueLine{});
  m.SetClueAreaSizes(pick(0, 3), pick(0, 3));
  if (pick(0, 1) == 0) {
    m.GetGrid(true);
    for (auto &c : m.grid) c = pick(0, 2) == 0 ? cell::White : colour();
    m.ComputeCluesFromPicture();
  } else {
    for (auto *lines : {&m.rowLines, &m.colLines})
      for (ClueLine &l : *lines)
        for (int n = pick(0, 3); n > 0; --n) l.clues.push_back(Clue{pick(1, std::max(w, h)), colour(), false});
  }
  return d;
}

// What a format gives back of a puzzle: its size, its clues (black in a format of black
// and white) and, for a picture format, which cells are painted.
std::string AsFormatHoldsIt(const PuzzleModel &m, const FileFormat &f) {
  std::string s = std::to_string(m.width) + "x" + std::to_string(m.height) + ":";
  for (int isRow = 0; isRow < 2; ++isRow) {
    for (const Line &line : LinesOf(m, isRow)) {
      for (auto [number, colour] : line)
        s += std::to_string(number) + "/" + std::to_string(f.save.refusesColour ? 0 : colour) + " ";
      s += "|";
    }
  }
  if (f.save.refusesNoPicture)
    for (uint8_t c : m.grid) s += c == cell::White ? '.' : '#';
  return s;
}

// Whatever a save writes reads back as the same puzzle; what a format cannot give back
// is refused with a text saying why.
TEST(PuzzleFile, EveryFormatReadsBackWhatItWrites) {
  std::mt19937 rng(1812);
  int written = 0, unfitRefused = 0;
  for (int round = 0; round < 400; ++round) {
    const PuzzleFileData puzzle = RandomPuzzle(rng);
    bool fits = true;
    for (int isRow = 0; isRow < 2; ++isRow)
      for (const ClueLine &l : isRow ? puzzle.model.rowLines : puzzle.model.colLines)
        fits = fits && l.Fits(puzzle.model.LineLength(isRow));
    for (const FileFormat &f : FileFormats()) {
      SCOPED_TRACE(std::string("round ") + std::to_string(round) + " as ." + f.extension);
      PuzzleFileData copy = puzzle;
      std::string error;
      if (!CanSaveAs(copy, f.kind, error)) {
        EXPECT_FALSE(error.empty());
        if (!fits && error == Str(StrId::RefuseUnfitClues)) ++unfitRefused;
        continue;
      }
      Bytes bytes;
      ASSERT_TRUE(SavePuzzleBytes(copy, f.kind, bytes, error)) << error;
      PuzzleFileData read;
      FileKind kind;
      ASSERT_TRUE(LoadPuzzleBytes(bytes, std::string("x.") + f.extension, read, kind, error)) << error;
      EXPECT_EQ(kind, f.kind);
      EXPECT_EQ(AsFormatHoldsIt(read.model, f), AsFormatHoldsIt(puzzle.model, f));
      ++written;
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(written, 1000);
  EXPECT_GT(unfitRefused, 100);
}

// A 1 x 1 puzzle whose row clue is 2, as a .jcd can bring it.
TEST(PuzzleFile, ALineWhoseCluesDoNotFitIsRefusedWhereItCannotBeReadBack) {
  PuzzleFileData d;
  d.model.width = d.model.height = 1;
  d.model.rowLines.assign(1, ClueLine{});
  d.model.colLines.assign(1, ClueLine{});
  d.model.rowLines[0].clues = {Clue{2, 0, false}};
  d.model.colLines[0].clues = {Clue{1, 0, false}};
  for (const FileFormat &f : FileFormats()) {
    std::string error;
    const bool kept = f.kind == FileKind::Native || f.kind == FileKind::Jcross;
    EXPECT_EQ(CanSaveAs(d, f.kind, error), kept) << f.extension;
    if (!kept && !f.save.refusesNoPicture) {
      EXPECT_EQ(error, Str(StrId::RefuseUnfitClues)) << f.extension;
    }
  }
}

// Colours as a file gives them back: each colour named by the order of its first use, so
// that two puzzles compare equal when one only renames the other's colours.
std::string CluesUpToColourNames(const PuzzleModel &m) {
  std::array<int, 256> name;
  name.fill(-1);
  int next = 0;
  std::string s;
  for (int isRow = 0; isRow < 2; ++isRow)
    for (const Line &line : LinesOf(m, isRow)) {
      for (auto [number, colour] : line) {
        if (name[static_cast<size_t>(colour)] < 0) name[static_cast<size_t>(colour)] = next++;
        s += std::to_string(number) + "/" + std::to_string(name[static_cast<size_t>(colour)]) + " ";
      }
      s += "|";
    }
  return s;
}

// A palette whose colours lie close together (dark greys, near reds) gives two clue
// colours one nearest default entry; written as .non or .jcross and read by a document of
// the default palette, the clues still keep their colours apart.
TEST(PuzzleFile, ColoursNearOneEntryStayApartInTheColourFormats) {
  std::mt19937 rng(3003);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int compared = 0;
  for (int round = 0; round < 300; ++round) {
    PuzzleFileData d = RandomPuzzle(rng);
    for (int e = 0; e < 15; ++e) {
      const int base = pick(0, 2) * 100, spread = pick(0, 40);
      d.model.palette[static_cast<size_t>(e)] =
          Rgb(std::min(255, base + pick(0, spread)), std::min(255, pick(0, spread)), std::min(255, pick(0, spread)));
    }
    for (FileKind kind : {FileKind::Non, FileKind::Jcross}) {
      SCOPED_TRACE(std::string("round ") + std::to_string(round) + " as ." + ExtensionOf(kind));
      PuzzleFileData copy = d;
      Bytes bytes;
      std::string error;
      if (!CanSaveAs(copy, kind, error)) continue;
      ASSERT_TRUE(SavePuzzleBytes(copy, kind, bytes, error)) << error;
      PuzzleFileData read;
      FileKind found;
      ASSERT_TRUE(LoadPuzzleBytes(bytes, std::string("x.") + ExtensionOf(kind), read, found, error)) << error;
      EXPECT_EQ(CluesUpToColourNames(read.model), CluesUpToColourNames(d.model));
      ++compared;
      if (::testing::Test::HasFailure()) return;
    }
  }
  EXPECT_GT(compared, 300);

  // Black and #202020 side by side in a row of two.
  PuzzleFileData two = Puzzle({"01"}, false);
  two.model.palette[1] = Rgb(32, 32, 32);
  for (FileKind kind : {FileKind::Non, FileKind::Jcross}) {
    PuzzleFileData copy = two, read;
    Bytes bytes;
    std::string error;
    FileKind found;
    ASSERT_TRUE(SavePuzzleBytes(copy, kind, bytes, error)) << error;
    ASSERT_TRUE(LoadPuzzleBytes(bytes, std::string("x.") + ExtensionOf(kind), read, found, error)) << error;
    ASSERT_EQ(read.model.rowLines[0].Count(), 2) << ExtensionOf(kind);
    EXPECT_EQ(read.model.rowLines[0].clues[0].colour, 0) << ExtensionOf(kind);
    EXPECT_NE(read.model.rowLines[0].clues[1].colour, 0) << ExtensionOf(kind);
  }
}

// Every public sample converts into every format that can hold it and back, clues intact.
TEST(PuzzleFile, ConvertsThePublicSamplesIntoEveryFormatThatHoldsThem) {
  const auto samples = quadrill::testing::SampleFiles({".non", ".jcross"});
  if (!samples) GTEST_SKIP() << "the public sample puzzles are not there (QUADRILL_SHARED)";
  int files = 0, conversions = 0;
  for (const auto &sample : *samples) {
    const std::string ext = sample.extension().string();
    SCOPED_TRACE(sample.filename().string());
    PuzzleFileData data;
    FileKind kind;
    std::string error;
    ASSERT_TRUE(LoadPuzzleFile(sample.string(), data, kind, error)) << error;
    EXPECT_EQ(kind, ext == ".non" ? FileKind::Non : FileKind::Jcross);
    ++files;
    for (FileKind target : kAllKinds) {
      if (!CanSaveAs(data, target, error)) continue;
      PuzzleFileData copy = data;
      Bytes bytes;
      ASSERT_TRUE(SavePuzzleBytes(copy, target, bytes, error)) << ExtensionOf(target) << ": " << error;
      PuzzleFileData read;
      ASSERT_TRUE(LoadPuzzleBytes(bytes, std::string("x.") + ExtensionOf(target), read, kind, error))
          << ExtensionOf(target) << ": " << error;
      EXPECT_EQ(LinesOf(read.model, true), LinesOf(data.model, true)) << ExtensionOf(target);
      EXPECT_EQ(LinesOf(read.model, false), LinesOf(data.model, false)) << ExtensionOf(target);
      ++conversions;
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(conversions, files);
}
