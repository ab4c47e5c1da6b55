// The model's own serialised form: every field that makes up the puzzle and its solving state.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

// Every field of the model that an undo step restores, in declaration order. The run
// settings and scratch of the solver (backupGrid, searchEnabled, variantLimit, the
// candidate values, searchDepth, the lines' packed clues and slack) and the palette,
// which belongs to the puzzle's appearance, are not part of it. model_state.cpp checks
// the size of PuzzleModel, so a field added later must be placed here or among those.
template <class Model, class Visitor>
void VisitModelState(Model &m, Visitor &&v) {
  v(m.rowLines);
  v(m.colLines);
  v(m.rowClueSlots);
  v(m.colClueSlots);
  v(m.grid);
  v(m.width);
  v(m.height);
  v(m.knownCells);
  v(m.solvingMode);
  v(m.progressPercent);
  v(m.variants);
  v(m.snapshot);
  v(m.rowErrors);
  v(m.colErrors);
  v(m.solvedPercent);
}

// The state as bytes, little-endian, field by field.
std::vector<uint8_t> SerializeModelState(const PuzzleModel &m);
// Puts a state read from `bytes` into `m`, keeping the fields that are not part of it;
// false (and `m` unchanged) when the bytes are not a whole state.
bool RestoreModelState(std::span<const uint8_t> bytes, PuzzleModel &m);

}  // namespace quadrill
