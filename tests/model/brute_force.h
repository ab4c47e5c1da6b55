// Test oracle: every solution of a small puzzle by plain enumeration, in search order.
#pragma once

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill::testing {

// All full lines (values 0..14, 15 for empty) that a clue list allows.
inline void LinePlacements(const std::vector<Clue> &clues, int length, size_t i, int pos, std::vector<uint8_t> &line,
                           std::vector<std::vector<uint8_t>> &out) {
  if (i == clues.size()) {
    std::vector<uint8_t> full = line;
    for (int p = pos; p < length; ++p) full[static_cast<size_t>(p)] = 15;
    out.push_back(full);
    return;
  }
  const bool gap = i > 0 && clues[i - 1].colour == clues[i].colour;
  for (int start = pos + (gap ? 1 : 0); start + clues[i].number <= length; ++start) {
    for (int p = pos; p < start; ++p) line[static_cast<size_t>(p)] = 15;
    for (int p = start; p < start + clues[i].number; ++p) line[static_cast<size_t>(p)] = clues[i].colour;
    LinePlacements(clues, length, i + 1, start + clues[i].number, line, out);
  }
}

inline std::vector<std::vector<uint8_t>> LinePlacements(const std::vector<Clue> &clues, int length) {
  std::vector<std::vector<uint8_t>> out;
  std::vector<uint8_t> line(static_cast<size_t>(length), 15);
  LinePlacements(clues, length, 0, 0, line, out);
  return out;
}

// Every solution (row-major grids of 0..15), rows chosen from their placements and
// columns filtered as the rows are fixed.
inline std::vector<Grid> AllSolutions(const PuzzleModel &m) {
  const int w = m.width, h = m.height;
  std::vector<std::vector<std::vector<uint8_t>>> rows(static_cast<size_t>(h)), cols(static_cast<size_t>(w));
  for (int r = 0; r < h; ++r) rows[static_cast<size_t>(r)] = LinePlacements(m.rowLines[static_cast<size_t>(r)].clues, w);
  for (int c = 0; c < w; ++c) cols[static_cast<size_t>(c)] = LinePlacements(m.colLines[static_cast<size_t>(c)].clues, h);
  std::vector<Grid> out;
  Grid g(static_cast<size_t>(w) * h, 15);
  std::function<void(int, std::vector<std::vector<const std::vector<uint8_t> *>> &)> place =
      [&](int r, std::vector<std::vector<const std::vector<uint8_t> *>> &alive) {
        if (r == h) {
          out.push_back(g);
          return;
        }
        for (const auto &row : rows[static_cast<size_t>(r)]) {
          std::vector<std::vector<const std::vector<uint8_t> *>> next(static_cast<size_t>(w));
          bool ok = true;
          for (int c = 0; c < w && ok; ++c) {
            for (const auto *col : alive[static_cast<size_t>(c)])
              if ((*col)[static_cast<size_t>(r)] == row[static_cast<size_t>(c)]) next[static_cast<size_t>(c)].push_back(col);
            ok = !next[static_cast<size_t>(c)].empty();
          }
          if (!ok) continue;
          std::copy(row.begin(), row.end(), g.begin() + static_cast<std::ptrdiff_t>(r) * w);
          place(r + 1, next);
        }
      };
  std::vector<std::vector<const std::vector<uint8_t> *>> alive(static_cast<size_t>(w));
  for (int c = 0; c < w; ++c)
    for (const auto &col : cols[static_cast<size_t>(c)]) alive[static_cast<size_t>(c)].push_back(&col);
  place(0, alive);
  return out;
}

// Sorts solutions in the order the search finds them: compared cell by cell in shell
// order (column part of shell s, then its row part), empty before the colours, the
// colours in order of first appearance in the clues (rows, then columns).
inline void SortInSearchOrder(const PuzzleModel &m, std::vector<Grid> &solutions) {
  std::vector<int> rank(16, 99);
  int next = 0;
  rank[15] = next++;
  for (const auto *lines : {&m.rowLines, &m.colLines})
    for (const auto &l : *lines)
      for (const auto &c : l.clues)
        if (rank[c.colour] == 99) rank[c.colour] = next++;
  std::vector<int> order;
  for (int s = 0; s < std::min(m.width, m.height); ++s) {
    for (int r = s; r < m.height; ++r) order.push_back(r * m.width + s);
    for (int c = s + 1; c < m.width; ++c) order.push_back(s * m.width + c);
  }
  std::sort(solutions.begin(), solutions.end(), [&](const Grid &a, const Grid &b) {
    for (int i : order)
      if (a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)])
        return rank[a[static_cast<size_t>(i)]] < rank[b[static_cast<size_t>(i)]];
    return false;
  });
}

// A random picture of up to `colours` colours (0..colours-1 as palette indexes 0, 4, 9, 2).
inline PuzzleModel RandomPicture(std::mt19937 &rng, int maxSide, int colours, int fillPercent) {
  static const uint8_t kColours[] = {0, 4, 9, 2};
  PuzzleModel m;
  const int w = std::uniform_int_distribution<int>(2, maxSide)(rng);
  const int h = std::uniform_int_distribution<int>(2, maxSide)(rng);
  m.Resize(w, h);
  m.GetGrid(true);
  for (auto &c : m.grid)
    if (std::uniform_int_distribution<int>(0, 99)(rng) < fillPercent)
      c = kColours[std::uniform_int_distribution<int>(0, colours - 1)(rng)];
  m.ComputeCluesFromPicture();
  return m;
}

}  // namespace quadrill::testing
