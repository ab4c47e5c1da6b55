// The puzzle browser's rules: filter patterns, row order, row texts, marks and names.
#include "library/browser_rules.h"

#include <algorithm>
#include <cstring>

#include "common/format_text.h"
#include "common/strings.h"
#include "document/doc_templates.h"
#include "formats/puzzle_file.h"

namespace quadrill {

namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char &c : out) c = LowerAscii(c);
  return out;
}

// The next code point of UTF-8 text (a stray byte stands for itself), advancing `i`.
char32_t NextCodePoint(const std::string &s, size_t &i) {
  const auto b = static_cast<unsigned char>(s[i]);
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  if (i + extra >= s.size()) extra = 0;
  char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
  for (int k = 1; k <= extra; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) {
      extra = 0;
      cp = b;
      break;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  i += 1 + extra;
  return cp;
}

// Folds Latin and Cyrillic capitals to small letters.
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c - U'A' + U'a';
  if (c >= 0x0410 && c <= 0x042F) return c + 0x20;  // А-Я
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;  // Ѐ-Џ, Ё among them
  return c;
}

int Sign(long long v) {
  return v < 0 ? -1 : v > 0 ? 1 : 0;
}

}  // namespace

std::string LowerExtension(std::string_view name) {
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  return LowerAscii(name.substr(dot));
}

bool MatchesFilter(std::string_view name, std::string_view pattern) {
  const std::string lowered = LowerAscii(pattern);
  if (lowered == ".*") return true;
  const std::string ext = LowerExtension(name);
  if (ext.empty()) return false;
  size_t start = 0;
  while (start <= lowered.size()) {
    size_t end = lowered.find(';', start);
    if (end == std::string::npos) end = lowered.size();
    if (std::string_view(lowered).substr(start, end - start) == ext) return true;
    start = end + 1;
  }
  return false;
}

std::vector<std::pair<std::string, std::string>> ParseFilterList(std::string_view filter) {
  std::vector<std::pair<std::string, std::string>> out;
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start < filter.size()) {
    const size_t bar = filter.find('|', start);
    if (bar == std::string_view::npos) break;  // a part without its closing bar is no part
    parts.push_back(filter.substr(start, bar - start));
    start = bar + 1;
  }
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;  // the closing "|" of the list
    out.emplace_back(std::string(parts[i]), std::string(parts[i + 1]));
  }
  return out;
}

int CompareNamesFolded(const std::string &a, const std::string &b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const char32_t x = Fold(NextCodePoint(a, i));
    const char32_t y = Fold(NextCodePoint(b, j));
    if (x != y) return x < y ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return Sign(a.compare(b));
}

int CompareRowsByName(const BrowserRow &a, const BrowserRow &b, const NameOrder &names) {
  if (a.isFolder != b.isFolder) return a.isFolder ? -1 : 1;
  return Sign(names(a.name, b.name));
}

int CompareRows(const BrowserRow &a, const BrowserRow &b, BrowserColumn column, bool ascending,
                const NameOrder &names) {
  if (a.isFolder != b.isFolder) return a.isFolder ? -1 : 1;
  const int direction = ascending ? 1 : -1;
  const int byName = Sign(names(a.name, b.name));
  if (column == BrowserColumn::Name) return direction * byName;
  if (a.hasInfo != b.hasInfo) return a.hasInfo ? -1 : 1;
  int order = 0;
  switch (column) {
    case BrowserColumn::Type:
      order = Sign(a.typeName.compare(b.typeName));
      break;
    case BrowserColumn::Size:
      if (a.hasInfo)
        order = Sign(static_cast<long long>(a.info.width) * a.info.height -
                     static_cast<long long>(b.info.width) * b.info.height);
      break;
    case BrowserColumn::Colours:
      if (a.hasInfo) order = Sign(static_cast<long long>(a.info.colours) - b.info.colours);
      break;
    case BrowserColumn::Statistics:
      if (!a.hasInfo) break;
      if (a.info.inProgress() != b.info.inProgress())
        order = a.info.inProgress() ? -1 : 1;
      else if (a.info.inProgress())
        order = Sign(static_cast<long long>(a.info.percent) - b.info.percent);
      else
        order = Sign(static_cast<long long>(a.info.timesSolved) - b.info.timesSolved);
      break;
    case BrowserColumn::Name:
      break;
  }
  return direction * (order != 0 ? order : byName);
}

BrowserRowTexts RowTexts(const BrowserRow &row) {
  BrowserRowTexts t;
  if (!row.hasInfo) return t;
  t.size = FormatStr(StrId::BrowserSizeText, {row.info.width, row.info.height});
  t.colours = std::to_string(row.info.colours);
  if (row.info.inProgress())
    t.statistics = FormatStr(StrId::BrowserPercentSolved, {row.info.percent});
  else if (row.info.timesSolved == 0)
    t.statistics = std::string(Str(StrId::BrowserNeverSolved));
  else
    t.statistics = FormatStr(StrId::BrowserTimesSolved, {row.info.timesSolved});
  return t;
}

std::string MarkedCaption(std::string_view caption, bool isSortColumn, bool ascending) {
  std::string out;
  for (char c : caption)
    if (c != '+' && c != '-') out += c;
  if (isSortColumn) out += ascending ? '+' : '-';
  return out;
}

std::string NewFolderName(const std::function<bool(const std::string &)> &taken) {
  const std::string base(Str(StrId::NewFolderName));
  if (!taken(base)) return base;
  for (long n = 2;; ++n) {
    std::string name = FormatStr(StrId::NewFolderNumbered, {base, n});
    if (!taken(name)) return name;
  }
}

std::string NameWithExtension(const std::string &name, const std::string &pattern,
                              const std::string &defaultExtension) {
  if (name.find('.') != std::string::npos) return name;
  std::string ext = pattern == ".*" ? defaultExtension : pattern.substr(0, pattern.find(';'));
  if (ext.empty()) return name;
  if (ext.front() != '.') ext.insert(ext.begin(), '.');
  return name + ext;
}

int ProgressAfterRow(int i, int count) {
  if (count <= 0) return kBrowserProgressSteps;
  return static_cast<int>(static_cast<long long>(kBrowserProgressSteps) * i / count);
}

PuzzleInfo InfoOf(const PuzzleFileData &data) {
  const PuzzleModel &m = data.model;
  PuzzleInfo info;
  info.width = m.width;
  info.height = m.height;
  info.colours = static_cast<uint8_t>(std::clamp(m.ColourCount() - 1, 0, 255));
  info.timesSolved = static_cast<uint8_t>(std::min<size_t>(data.achievements.size(), 255));
  info.percent = 100;
  if (m.solvingMode && m.HasGrid() && m.width > 0 && m.height > 0) {
    const auto marked =
        static_cast<long long>(std::count_if(m.grid.begin(), m.grid.end(), [](uint8_t c) { return c != 15; }));
    info.percent = static_cast<uint8_t>(std::min<long long>(marked * 100 / m.width / m.height, 99));
  }
  return info;
}

std::string PuzzleTypeName(std::string_view name) {
  const std::string ext = LowerExtension(name);
  if (ext.size() < 2) return {};
  for (const CPuzzleDocTemplate &t : PuzzleTemplates())
    if (LowerAscii(t.filterExtension) == ext) return t.fileTypeName.empty() ? t.fileTypeId : t.fileTypeName;
  return {};
}

bool IsValidEntryName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

}  // namespace quadrill
