// Shared body of the foreign-format fuzz targets: read any bytes; what is accepted must write and reread the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"

namespace quadrill::fuzz {

inline bool SameClues(const PuzzleModel &a, const PuzzleModel &b) {
  if (a.width != b.width || a.height != b.height || a.grid != b.grid) return false;
  auto same = [](const std::vector<ClueLine> &x, const std::vector<ClueLine> &y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
      if (x[i].clues != y[i].clues) return false;
    return true;
  };
  return same(a.rowLines, b.rowLines) && same(a.colLines, b.colLines);
}

// `name` carries the extension that picks the reader.
inline int RoundTrip(const uint8_t *data, size_t size, const char *name) {
  const std::vector<uint8_t> bytes(data, data + size);
  PuzzleFileData puzzle;
  FileKind kind;
  std::string error;
  if (!LoadPuzzleBytes(bytes, name, puzzle, kind, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  // A puzzle the format accepted and may hold again must come back unchanged.
  if (!CanSaveAs(puzzle, kind, error)) return 0;
  PuzzleFileData written = puzzle;
  std::vector<uint8_t> once;
  if (!SavePuzzleBytes(written, kind, once, error)) __builtin_trap();
  PuzzleFileData again;
  FileKind kindAgain;
  if (!LoadPuzzleBytes(once, name, again, kindAgain, error) || kindAgain != kind) __builtin_trap();
  if (!SameClues(written.model, again.model)) __builtin_trap();
  return 0;
}

}  // namespace quadrill::fuzz
