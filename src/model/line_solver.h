// LineSolver: exact deduction, hinting and checking of one row or column.
#pragma once

#include <cstdint>

#include "model/puzzle_model.h"

namespace quadrill {

// Working cell encoding shared with the whole-puzzle solver.
namespace work {
constexpr uint8_t Undecided = 0x8F;
constexpr uint8_t Empty = 31;
constexpr int Pitch = kMaxSide;  // row pitch of the working grid
}  // namespace work

struct LineResult {
  int newCells = 0;
  bool ok = true;  // false: no placement of the clues agrees with the decided cells
};

class LineSolver {
 public:
  // Decides every cell of the line that has one value in all placements of the
  // clues consistent with its decided cells. `cells` is the first cell of the line in
  // the working grid, `stride` 1 for a row and work::Pitch for a column. The clues
  // come from line.packed. The crossing line of every newly decided cell gets dirty
  // (crossing may be null). Allocates nothing.
  static LineResult SolveLine(uint8_t *cells, int stride, int length, const ClueLine &line, ClueLine *crossing);

  // Same as SolveLine on explicit clue words (colour << 8 | number & 0xFF).
  static LineResult SolveWords(uint8_t *cells, int stride, int length, const uint16_t *packed, int count,
                               ClueLine *crossing);

  // The candidate-set form of SolveWords. Each cell is a set of value bits: bit 0 for
  // empty, bit valueBit[c] for colour c. Every set loses the values that no placement
  // consistent with all the sets gives its cell. The positions of the cells that
  // changed go to changedPos and their former sets to oldSets (length entries at
  // most each). Returns the number of changed cells, or -1 when no placement exists
  // (then nothing is changed). Allocates nothing.
  static int SolveSets(uint16_t *cells, int stride, int length, const uint16_t *packed, int count,
                       const uint8_t *valueBit, uint8_t *changedPos, uint16_t *oldSets);

  // The player's row or column hint: writes newly decided cells into the model's grid
  // with HintFlag (and GuessFlag in guess mode). Returns their number, or -1 when
  // the line contradicts its clues.
  static int HintLine(PuzzleModel &m, bool isRow, int line, bool guessMode);

  // Whether the line can still be completed (strict: already matches exactly, unknown
  // cells counting as empty). Updates the line's error flag and, with updateMarks,
  // the clues' done marks.
  static bool CheckLine(PuzzleModel &m, bool isRow, int line, int &totalClues, int &doneClues, bool updateMarks,
                        bool strict);

  // CheckLine on every row, then every column; updates rowErrors, colErrors and
  // solvedPercent.
  static bool CheckAllLines(PuzzleModel &m, bool updateMarks, bool strict);
};

}  // namespace quadrill
