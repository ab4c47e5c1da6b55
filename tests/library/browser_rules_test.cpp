// The puzzle browser's rules: filters, the row order of every column, row texts, marks and names.
#include "library/browser_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "document/puzzle_doc_fakes.h"
#include "formats/puzzle_file.h"

using namespace quadrill;
using quadrill::testing::SetPicture;

namespace {

TEST(BrowserFilter, PatternsByTable) {
  struct Case {
    const char *name, *pattern;
    bool listed;
  } cases[] = {
      {"a.jcd", ".*", true},
      {"noext", ".*", true},
      {"a.JCD", ".jcd;.jc", true},
      {"a.jc", ".jcd;.jc", true},
      {"a.jcd", ".jcd;.jc", true},
      {"a.j", ".jcd;.jc", false},
      {"a.c", ".jcd;.jc", false},
      {"a.jcdx", ".jcd;.jc", false},
      {"noext", ".jcd;.jc", false},
      {"a.b.jcross", ".jcross", true},
      {"a.jcross.bak", ".jcross", false},
      {"a.de", ".JCD;.DE", true},
      {"a.", ".jcd", false},
      {".jcd", ".jcd", true},
      {"a.jcd", "", false},
  };
  for (const auto &c : cases) EXPECT_EQ(MatchesFilter(c.name, c.pattern), c.listed) << c.name << " " << c.pattern;
}

TEST(BrowserFilter, ParsesThePromptsFilterList) {
  EXPECT_EQ(ParseFilterList("All|.jcd;.jc|Any|.*||"),
            (std::vector<std::pair<std::string, std::string>>{{"All", ".jcd;.jc"}, {"Any", ".*"}}));
  EXPECT_TRUE(ParseFilterList("").empty());
  EXPECT_EQ(ParseFilterList("One|.jcd").size(), 0u);  // no closing bar after the pattern
  EXPECT_EQ(ParseFilterList("One|.jcd|").size(), 1u);
}

TEST(BrowserRules, ExtensionsAreLowerCasedFromTheLastDot) {
  EXPECT_EQ(LowerExtension("A.B.JCD"), ".jcd");
  EXPECT_EQ(LowerExtension("none"), "");
  EXPECT_EQ(LowerExtension("dot."), ".");
}

BrowserRow Folder(const char *name) {
  BrowserRow r;
  r.name = name;
  r.isFolder = true;
  r.typeName = "Folder";
  return r;
}
BrowserRow File(const char *name, const char *type = "Puzzle") {
  BrowserRow r;
  r.name = name;
  r.typeName = type;
  return r;
}
BrowserRow Puzzle(const char *name, int w, int h, int colours, int percent, int solved, const char *type = "Puzzle") {
  BrowserRow r = File(name, type);
  r.hasInfo = true;
  r.info = PuzzleInfo{w, h, static_cast<uint8_t>(colours), static_cast<uint8_t>(percent), static_cast<uint8_t>(solved)};
  return r;
}

std::vector<std::string> Sorted(std::vector<BrowserRow> rows, BrowserColumn column, bool ascending) {
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const BrowserRow &a, const BrowserRow &b) { return CompareRows(a, b, column, ascending) < 0; });
  std::vector<std::string> names;
  for (const auto &r : rows) names.push_back(r.name);
  return names;
}

// A folder of everything: two folders, puzzles with information (one mid-solve at 40 %, one
// at 10 %), files without.
std::vector<BrowserRow> Mixed() {
  return {
      File("zeta.txt", "Text"),
      Puzzle("b20", 20, 20, 1, 100, 0),
      Folder("Zfolder"),
      Puzzle("c15", 15, 10, 3, 100, 2, "Colour"),
      Puzzle("d30", 30, 30, 2, 40, 0),
      File("alpha.jcd"),
      Puzzle("e10", 10, 10, 1, 10, 0),
      Folder("afolder"),
      Puzzle("a20", 20, 20, 1, 100, 5),
  };
}

TEST(BrowserSort, EveryColumnBothWays) {
  struct Case {
    BrowserColumn column;
    bool ascending;
    std::vector<std::string> order;
  } cases[] = {
      {BrowserColumn::Name, true, {"afolder", "Zfolder", "a20", "alpha.jcd", "b20", "c15", "d30", "e10", "zeta.txt"}},
      {BrowserColumn::Name, false, {"Zfolder", "afolder", "zeta.txt", "e10", "d30", "c15", "b20", "alpha.jcd", "a20"}},
      // Type: with info first, then type names, then names; without info by type then name.
      {BrowserColumn::Type, true, {"afolder", "Zfolder", "c15", "a20", "b20", "d30", "e10", "alpha.jcd", "zeta.txt"}},
      {BrowserColumn::Type, false, {"Zfolder", "afolder", "e10", "d30", "b20", "a20", "c15", "zeta.txt", "alpha.jcd"}},
      {BrowserColumn::Size, true, {"afolder", "Zfolder", "e10", "c15", "a20", "b20", "d30", "alpha.jcd", "zeta.txt"}},
      {BrowserColumn::Size, false, {"Zfolder", "afolder", "d30", "b20", "a20", "c15", "e10", "zeta.txt", "alpha.jcd"}},
      {BrowserColumn::Colours,
       true,
       {"afolder", "Zfolder", "a20", "b20", "e10", "d30", "c15", "alpha.jcd", "zeta.txt"}},
      {BrowserColumn::Colours,
       false,
       {"Zfolder", "afolder", "c15", "d30", "e10", "b20", "a20", "zeta.txt", "alpha.jcd"}},
      // Statistics: in progress first (by percent), then by times solved.
      {BrowserColumn::Statistics,
       true,
       {"afolder", "Zfolder", "e10", "d30", "b20", "c15", "a20", "alpha.jcd", "zeta.txt"}},
      {BrowserColumn::Statistics,
       false,
       {"Zfolder", "afolder", "a20", "c15", "b20", "d30", "e10", "zeta.txt", "alpha.jcd"}},
  };
  for (const auto &c : cases)
    EXPECT_EQ(Sorted(Mixed(), c.column, c.ascending), c.order) << static_cast<int>(c.column) << c.ascending;
}

// The comparison is a strict weak order in every column and direction, and the "always" rules
// hold whatever the direction: checked over random rows.
TEST(BrowserSort, IsAnOrderWithFoldersAndInfoFirst) {
  std::mt19937 rng(3);
  std::vector<BrowserRow> rows;
  const char *types[] = {"A", "B"};
  for (int i = 0; i < 40; ++i) {
    const std::string name = std::string(1, static_cast<char>('a' + rng() % 5)) + std::to_string(i);
    BrowserRow r = rng() % 5 == 0 ? Folder(name.c_str()) : File(name.c_str(), types[rng() % 2]);
    if (!r.isFolder && rng() % 3) {
      r.hasInfo = true;
      r.info = PuzzleInfo{static_cast<int32_t>(rng() % 4 + 2), static_cast<int32_t>(rng() % 4 + 2),
                          static_cast<uint8_t>(rng() % 3 + 1), static_cast<uint8_t>(rng() % 2 ? 100 : rng() % 100),
                          static_cast<uint8_t>(rng() % 3)};
    }
    rows.push_back(r);
  }
  for (int col = 0; col < kBrowserColumnCount; ++col)
    for (bool asc : {true, false}) {
      const auto column = static_cast<BrowserColumn>(col);
      for (const auto &a : rows)
        for (const auto &b : rows) {
          const int ab = CompareRows(a, b, column, asc), ba = CompareRows(b, a, column, asc);
          EXPECT_EQ(ab, -ba);
          if (&a == &b) {
            EXPECT_EQ(ab, 0);
          }
          if (a.isFolder && !b.isFolder) {
            EXPECT_LT(ab, 0);
          }
          if (column != BrowserColumn::Name && !a.isFolder && !b.isFolder && a.hasInfo && !b.hasInfo) {
            EXPECT_LT(ab, 0);
          }
          for (const auto &c : rows) {
            if (ab < 0 && CompareRows(b, c, column, asc) < 0) {
              EXPECT_LT(CompareRows(a, c, column, asc), 0);
            }
          }
        }
    }
}

TEST(BrowserSort, BeforeTheInformationFoldersThenNames) {
  EXPECT_LT(CompareRowsByName(Folder("z"), File("a")), 0);
  EXPECT_LT(CompareRowsByName(File("Ab"), File("ac")), 0);
  EXPECT_EQ(CompareRowsByName(File("x"), File("x")), 0);
}

TEST(BrowserSort, NamesFoldCaseInLatinAndCyrillic) {
  EXPECT_LT(CompareNamesFolded("apple", "Banana"), 0);
  EXPECT_LT(CompareNamesFolded("Банан", "вишня"), 0);
  EXPECT_LT(CompareNamesFolded("ёж", "Ёжик"), 0);
  EXPECT_NE(CompareNamesFolded("Abc", "abc"), 0);  // equal letters fall back to the bytes
  EXPECT_LT(CompareNamesFolded("ab", "abc"), 0);
  EXPECT_GT(CompareNamesFolded(std::string("\xff"), "a"), 0);  // a stray byte is no crash
}

TEST(BrowserRowTextsTest, ByTable) {
  struct Case {
    BrowserRow row;
    BrowserRowTexts texts;
  } cases[] = {
      {Puzzle("a", 20, 20, 1, 100, 0), {"20x20", "1", "не решался"}},
      {Puzzle("b", 15, 10, 4, 100, 2), {"15x10", "4", "решался 2 раз(а)"}},
      {Puzzle("c", 30, 30, 3, 40, 0), {"30x30", "3", "40% решено"}},
      {Puzzle("d", 30, 30, 3, 0, 1), {"30x30", "3", "0% решено"}},
      {File("e"), {"", "", ""}},
      {Folder("f"), {"", "", ""}},
  };
  for (const auto &c : cases) EXPECT_EQ(RowTexts(c.row), c.texts) << c.row.name;
}

TEST(BrowserHeader, SortMarks) {
  EXPECT_EQ(MarkedCaption("Размер", true, true), "Размер+");
  EXPECT_EQ(MarkedCaption("Размер+", true, false), "Размер-");
  EXPECT_EQ(MarkedCaption("Размер-", false, true), "Размер");
  EXPECT_EQ(MarkedCaption("# цветов", false, false), "# цветов");
  EXPECT_EQ(MarkedCaption("a+-b", true, true), "ab+");
}

TEST(BrowserNames, NewFolders) {
  std::set<std::string> taken;
  auto isTaken = [&](const std::string &n) { return taken.count(n) > 0; };
  EXPECT_EQ(NewFolderName(isTaken), "New Folder");
  taken.insert("New Folder");
  EXPECT_EQ(NewFolderName(isTaken), "New Folder (2)");
  taken.insert("New Folder (2)");
  taken.insert("New Folder (4)");
  EXPECT_EQ(NewFolderName(isTaken), "New Folder (3)");
}

TEST(BrowserNames, SaveNamesTakeTheExtension) {
  struct Case {
    const char *name, *pattern, *defaultExt, *result;
  } cases[] = {
      {"abc", ".jcd", "jcd", "abc.jcd"},     {"abc", ".*", "jcd", "abc.jcd"},  {"abc", ".*", ".jc", "abc.jc"},
      {"abc.txt", ".jcd", "jcd", "abc.txt"}, {"abc", "jce", "jcd", "abc.jce"}, {"abc", ".*", "", "abc"},
      {"abc", ".jcd;.jc", "jcd", "abc.jcd"},
  };
  for (const auto &c : cases) EXPECT_EQ(NameWithExtension(c.name, c.pattern, c.defaultExt), c.result) << c.name;
}

TEST(BrowserNames, EntryNames) {
  for (const char *bad : {"", ".", "..", "a/b"}) EXPECT_FALSE(IsValidEntryName(bad)) << bad;
  for (const char *good : {"a", ".hidden", "Новая папка", "a b"}) EXPECT_TRUE(IsValidEntryName(good)) << good;
}

TEST(BrowserNames, PuzzleTypes) {
  EXPECT_EQ(PuzzleTypeName("a.JCD"), "Японский кроссворд");
  EXPECT_FALSE(PuzzleTypeName("a.jcross").empty());
  EXPECT_FALSE(PuzzleTypeName("a.non").empty());
  EXPECT_EQ(PuzzleTypeName("a.txt"), "");
  EXPECT_EQ(PuzzleTypeName("jcd"), "");
}

TEST(BrowserProgress, ThirtyTwoStepsOverTheRows) {
  EXPECT_EQ(ProgressAfterRow(0, 10), 0);
  EXPECT_EQ(ProgressAfterRow(5, 10), 16);
  EXPECT_EQ(ProgressAfterRow(10, 10), 32);
  EXPECT_EQ(ProgressAfterRow(0, 0), 32);
  for (int count = 1; count < 100; ++count)
    for (int i = 1; i <= count; ++i) EXPECT_GE(ProgressAfterRow(i, count), ProgressAfterRow(i - 1, count));
}

TEST(BrowserInfo, FromALoadedPuzzle) {
  PuzzleFileData data;
  SetPicture(data.model, {"#.#.", "....", "1221"});
  data.achievements.resize(2);
  EXPECT_EQ(InfoOf(data), (PuzzleInfo{4, 3, 3, 100, 2}));  // clue colours 0, 1 and 2
  // Mid-solve: 5 of 12 cells marked.
  data.model.solvingMode = true;
  std::fill(data.model.grid.begin(), data.model.grid.end(), uint8_t{15});
  for (int i = 0; i < 5; ++i) data.model.grid[i] = i % 2 ? 31 : 0;
  EXPECT_EQ(InfoOf(data).percent, 41);
  EXPECT_TRUE(InfoOf(data).inProgress());
  // Every cell marked but not finished: still in progress.
  std::fill(data.model.grid.begin(), data.model.grid.end(), uint8_t{31});
  EXPECT_EQ(InfoOf(data).percent, 99);
  data.achievements.resize(300);
  EXPECT_EQ(InfoOf(data).timesSolved, 255);
}

}  // namespace
