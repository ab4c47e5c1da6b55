// Fixtures shared by the file-format tests: pictures from text, clue lists as plain pairs.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill::testing {

using Bytes = std::vector<uint8_t>;
using Line = std::vector<std::pair<int, int>>;  // (number, colour) in reading order

inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

inline std::vector<Line> LinesOf(const PuzzleModel &m, bool isRow) {
  std::vector<Line> out;
  for (const ClueLine &l : isRow ? m.rowLines : m.colLines) {
    out.emplace_back();
    for (const Clue &c : l.clues) out.back().emplace_back(c.number, c.colour);
  }
  return out;
}

// A puzzle from a picture: '#' black, '.' white, a hex digit that palette index. Clue
// areas start at one slot and grow to fit; without keepPicture only the clues remain.
inline PuzzleModel Picture(const std::vector<std::string> &rows, bool keepPicture = true) {
  PuzzleModel m;
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(rows[0].size());
  m.rowLines.assign(rows.size(), ClueLine{});
  m.colLines.assign(rows[0].size(), ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.GetGrid(true);
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < m.width; ++c) {
      const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (ch != '.') m.Cell(r, c) = ch == '#' ? 0 : static_cast<uint8_t>(std::stoi(std::string(1, ch), nullptr, 16));
    }
  m.ComputeCluesFromPicture();
  if (!keepPicture) m.FreeGrid();
  return m;
}

// The public sample puzzles with one of the extensions, sorted; nothing when the shared
// folder (QUADRILL_SHARED, set by CTest) is not there, so the caller can skip.
inline std::optional<std::vector<std::filesystem::path>> SampleFiles(std::initializer_list<std::string_view> extensions) {
  const char *shared = std::getenv("QUADRILL_SHARED");
  if (!shared) return std::nullopt;
  const std::filesystem::path bench = std::filesystem::path(shared) / "bench";
  if (!std::filesystem::is_directory(bench)) return std::nullopt;
  std::vector<std::filesystem::path> files;
  for (const auto &entry : std::filesystem::directory_iterator(bench))
    for (std::string_view ext : extensions)
      if (entry.path().extension() == ext) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace quadrill::testing
