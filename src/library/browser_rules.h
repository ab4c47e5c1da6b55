// The puzzle browser's rules without windows: filter patterns, the row order, row texts,
// header marks, new folder names, the name a save gets, and a puzzle file's information.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/puzzle_index.h"

namespace quadrill {

struct PuzzleFileData;

// The file list's columns, in their order; the sort column of the options counts the same way.
enum class BrowserColumn : int { Name = 0, Type = 1, Size = 2, Colours = 3, Statistics = 4 };
inline constexpr int kBrowserColumnCount = 5;
// The information pass reports its progress in this many steps.
inline constexpr int kBrowserProgressSteps = 32;

// What the list knows of one entry.
struct BrowserRow {
  std::string name;       // display name
  std::string typeName;   // type description
  std::string extension;  // lower-cased, with its dot; empty without one
  bool isFolder = false;
  bool isLink = false;  // links never get puzzle information
  bool hasInfo = false;
  PuzzleInfo info;
};

// The lower-cased extension of a name from its last dot, with the dot; empty without a dot.
std::string LowerExtension(std::string_view name);

// Whether a file of this name is listed under the filter's pattern text (".*" for all files,
// else extensions with their dots separated by ";", compared without regard to case). An
// extension counts only as a whole item of the list: ".c" is not in ".jc".
bool MatchesFilter(std::string_view name, std::string_view pattern);

// The prompt's filter list, "description|pattern|...|" with one more "|" at the end, as pairs.
std::vector<std::pair<std::string, std::string>> ParseFilterList(std::string_view filter);

// Compares names the way the list shows them; the window passes the locale's collation.
using NameOrder = std::function<int(const std::string &, const std::string &)>;
// Case-insensitive comparison of UTF-8 names (Latin and Cyrillic letters folded), then bytes.
int CompareNamesFolded(const std::string &a, const std::string &b);

// The full order of two rows by a column: negative when a comes first. Folders come before
// files and rows with information before rows without whatever the direction.
int CompareRows(const BrowserRow &a, const BrowserRow &b, BrowserColumn column, bool ascending,
                const NameOrder &names = CompareNamesFolded);
// The order before the information is in: folders first, then names ascending.
int CompareRowsByName(const BrowserRow &a, const BrowserRow &b, const NameOrder &names = CompareNamesFolded);

// The texts of columns "Размер", "# цветов" and "статистика"; all empty without information.
struct BrowserRowTexts {
  std::string size, colours, statistics;
  bool operator==(const BrowserRowTexts &) const = default;
};
BrowserRowTexts RowTexts(const BrowserRow &row);

// A column caption with its sort mark: "+" and "-" removed, then "+" (ascending) or "-"
// (descending) appended when it is the sort column.
std::string MarkedCaption(std::string_view caption, bool isSortColumn, bool ascending);

// "New Folder", else "New Folder (2)", "New Folder (3)", ... the first that `taken` refuses.
std::string NewFolderName(const std::function<bool(const std::string &)> &taken);

// The name a save gets: a name without a dot takes the pattern's extension (the default
// extension under ".*"), a "." put before it when it has none.
std::string NameWithExtension(const std::string &name, const std::string &pattern, const std::string &defaultExtension);

// The progress value after row i (0-based) of count.
int ProgressAfterRow(int i, int count);

// What a loaded puzzle file tells the list: size, clue colours, the progress of a game saved
// mid-solve (at most 99, so that it stays in progress) and the best-times rows (at most 255).
PuzzleInfo InfoOf(const PuzzleFileData &data);

// The document type's name for a puzzle file's extension (any case), as the file types are
// registered ("Японский кроссворд"); empty when no puzzle type has that extension.
std::string PuzzleTypeName(std::string_view name);

// Whether a name is fit for a new name of an entry: not empty, not "." or "..", no "/" and no
// NUL; the dialog also refuses a name another entry of the folder bears.
bool IsValidEntryName(std::string_view name);

}  // namespace quadrill
