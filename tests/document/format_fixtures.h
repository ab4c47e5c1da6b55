// Fixtures shared by the file-format tests: pictures from text, clue lists as plain pairs.
#pragma once

#include <cstdint>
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

}  // namespace quadrill::testing
