// The base behaviour of the cell tools: incremental preview, writing the stroke, undo on first change.
#include "view/tools/grid_tool.h"

#include <algorithm>

namespace quadrill {

std::vector<uint8_t> GridTool::Membership(const std::vector<CellRecord> &cells) const {
  const PuzzleModel &m = host_.Model();
  std::vector<uint8_t> in(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), 0);
  for (const auto &c : cells) in[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col] = 1;
  return in;
}

void GridTool::SetPreviewRect(int r0, int c0, int r1, int c1) {
  PuzzleModel &m = Model();
  const int top = std::clamp(std::min(r0, r1), 0, m.height - 1), bottom = std::clamp(std::max(r0, r1), 0, m.height - 1);
  const int left = std::clamp(std::min(c0, c1), 0, m.width - 1), right = std::clamp(std::max(c0, c1), 0, m.width - 1);
  previousCells = std::move(currentCells);
  // A cell already previewed holds the stroke's value, so its original byte comes from the old record.
  std::vector<int> savedAt(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), -1);
  for (const auto &c : previousCells)
    savedAt[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col] = c.saved;
  currentCells.clear();
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      const int s = savedAt[static_cast<size_t>(r) * static_cast<size_t>(m.width) + c];
      currentCells.push_back({r, c, s >= 0 ? static_cast<uint8_t>(s) : m.Cell(r, c)});
    }
  }
}

void GridTool::SetPreviewCell(int row, int col) {
  previousCells.clear();
  currentCells.assign(1, CellRecord{row, col, Model().Cell(row, col)});
}

void GridTool::FreeCells() {
  previousCells.clear();
  previousCells.shrink_to_fit();
  currentCells.clear();
  currentCells.shrink_to_fit();
}

bool GridTool::WriteCell(int row, int col, uint8_t byte) {
  PuzzleModel &m = Model();
  if (m.Cell(row, col) == byte) return false;
  if (!changed_) {
    changed_ = true;
    host_.PushUndoState();
    host_.MarkModified();
  }
  m.Cell(row, col) = byte;
  return true;
}

void GridTool::WritePreview() {
  for (const auto &c : currentCells) WriteCell(c.row, c.col, value);
}

void GridTool::UpdatePreview() {
  PuzzleModel &m = Model();
  const auto inCurrent = Membership(currentCells);
  for (const auto &c : previousCells) {
    if (inCurrent[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col]) continue;
    // Restoring a cell can only undo this move's own preview, so it needs no undo state.
    if (m.Cell(c.row, c.col) != c.saved) {
      m.Cell(c.row, c.col) = c.saved;
      host_.RedrawCell(c.row, c.col);
    }
  }
  for (const auto &c : currentCells)
    if (WriteCell(c.row, c.col, value)) host_.RedrawCell(c.row, c.col);
  previousCells.clear();
  host_.RedrawGridLines();
  host_.Repaint();
}

void GridTool::OnButtonUp() {
  if (!active) return;
  WritePreview();
  FreeCells();
  active = false;
  if (changed_) Model().ComputeCluesFromPicture();
  host_.UpdateViews();
  host_.RefreshSizeBar();
}

}  // namespace quadrill
