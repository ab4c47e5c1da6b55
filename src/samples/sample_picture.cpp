// Reading the sample puzzles' text pictures and turning them into puzzle files.
#include "samples/sample_picture.h"

#include <cstdlib>

namespace quadrill {

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The cell a picture character stands for; -1 for a character that is none.
int CellOf(char c) {
  if (c == '.') return cell::White;
  if (c == '#' || c == '0') return 0;
  if (c >= '1' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'e') return c - 'a' + 10;
  return -1;
}

bool Fail(std::string &error, std::string text) {
  error = std::move(text);
  return false;
}

}  // namespace

bool ParseSamplePicture(std::string_view text, SamplePicture &out, std::string &error) {
  SamplePicture p;
  bool inGrid = false;
  int lineNo = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    const std::string at = "line " + std::to_string(lineNo) + ": ";
    if (!inGrid) {
      if (line.empty()) {
        inGrid = true;
        continue;
      }
      const size_t colon = line.find(':');
      const std::string_view key = Trim(line.substr(0, colon));
      const std::string_view value = colon == std::string_view::npos ? "" : Trim(line.substr(colon + 1));
      if (key == "title") {
        p.title = value;
      } else if (key == "author") {
        p.author = value;
      } else if (key.starts_with("colour ")) {
        const int index = std::atoi(std::string(key.substr(7)).c_str());
        if (index < 1 || index > 14 || value.size() != 7 || value[0] != '#')
          return Fail(error, at + "a colour is 'colour N: #rrggbb' with N from 1 to 14");
        const unsigned long rgb = std::strtoul(std::string(value.substr(1)).c_str(), nullptr, 16);
        p.palette[static_cast<size_t>(index)] = Rgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
      } else {
        return Fail(error, at + "unknown key '" + std::string(key) + "'");
      }
      continue;
    }
    if (line.empty()) continue;  // blank lines after the picture
    for (char c : line)
      if (CellOf(c) < 0) return Fail(error, at + "'" + std::string(1, c) + "' is no cell");
    if (!p.rows.empty() && line.size() != p.rows.front().size()) return Fail(error, at + "rows differ in length");
    p.rows.emplace_back(line);
  }
  if (p.title.empty()) return Fail(error, "the picture has no title");
  const auto w = p.rows.empty() ? 0 : p.rows.front().size();
  if (p.rows.size() < 2 || p.rows.size() > 80 || w < 2 || w > 80)
    return Fail(error, "the picture must be 2 to 80 cells each way");
  out = std::move(p);
  return true;
}

PuzzleFileData MakeSamplePuzzle(const SamplePicture &picture) {
  PuzzleFileData data;
  PuzzleModel &m = data.model;
  m.palette = picture.palette;
  m.height = static_cast<int>(picture.rows.size());
  m.width = static_cast<int>(picture.rows.front().size());
  m.rowLines.assign(static_cast<size_t>(m.height), ClueLine{});
  m.colLines.assign(static_cast<size_t>(m.width), ClueLine{});
  m.grid.assign(static_cast<size_t>(m.width) * m.height, cell::White);
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < m.width; ++c)
      m.Cell(r, c) = static_cast<uint8_t>(CellOf(picture.rows[static_cast<size_t>(r)][static_cast<size_t>(c)]));
  m.ComputeCluesFromPicture();
  data.summary.title = picture.title;
  data.summary.author = picture.author;
  data.hasSummary = true;
  return data;
}

std::string SampleFileName(const std::string &sourceName, const SamplePicture &picture) {
  const size_t dash = sourceName.find('-');
  const std::string number = dash == std::string::npos ? std::string() : sourceName.substr(0, dash) + " ";
  return number + picture.title + ".jcd";
}

}  // namespace quadrill
