// The puzzle view's own state (pane, zoom, grid switch, cross-hair, shown variant) as plain data.
#pragma once

#include <optional>

#include "model/puzzle_model.h"

namespace quadrill {

// What part of the puzzle a pane of a split window shows.
namespace pane {
constexpr int Whole = 0;
constexpr int Grid = 1;
constexpr int ColumnClues = 2;
constexpr int RowClues = 3;
constexpr int Thumbnail = 4;
}  // namespace pane

// Grid cells [left, right) x [top, bottom), rows counted from the top.
struct GridRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const GridRect &) const = default;
};

struct CellPos {
  int row = 0;
  int col = 0;
  bool operator==(const CellPos &) const = default;
};

// The empty slot the clue cursor opens for a new clue: the clues from `pos` outward (positions
// counted from the grid) are drawn one slot further out.
struct ClueGap {
  bool inRows = true;
  int line = 0;
  int pos = 0;
  bool operator==(const ClueGap &) const = default;
};

struct PuzzleViewState {
  int paneKind = pane::Whole;
  int zoomPercent = 100;
  bool showGrid = true;  // Command::ShowGrid
  int crossHairRow = -1;
  int crossHairCol = -1;
  int lastCellRow = 0;
  int lastCellCol = 0;
  GridRect visibleGridRect;  // the grid pane's visible cells, shown by the thumbnail pane
  // The shown solution variant: a 1-based position in the model's variants (newest first), 0 for none.
  int variantIndex = 0;
  std::optional<ClueGap> clueGap;
};

// The grid the view draws: the backup while the solver runs (none after a fresh start, so no
// cell is drawn), else the current variant while the model holds variants, else the model's
// grid. nullptr when there is nothing to draw.
inline const Grid *ShownGrid(const PuzzleModel &model, bool solverRunning, int variantIndex) {
  const Grid *g = nullptr;
  if (solverRunning) {
    g = &model.backupGrid;
  } else if (!model.variants.empty() && variantIndex >= 1 && variantIndex <= static_cast<int>(model.variants.size())) {
    g = &model.variants[static_cast<size_t>(variantIndex - 1)];
  } else {
    g = &model.grid;
  }
  const size_t cells = static_cast<size_t>(model.width) * static_cast<size_t>(model.height);
  return g->size() == cells && cells > 0 ? g : nullptr;
}

}  // namespace quadrill
