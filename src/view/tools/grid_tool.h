// GridTool and AnchoredTool: the base of every cell tool, with the two-array preview of a stroke.
#pragma once

#include <cstdint>
#include <vector>

#include "view/tools/tool_host.h"
#include "view/tools/tool_input.h"

namespace quadrill {

// One cell of a preview and the byte it held before the preview touched it.
struct CellRecord {
  int32_t row = 0;
  int32_t col = 0;
  uint8_t saved = 0;
  bool operator==(const CellRecord &) const = default;
};

class GridTool {
 public:
  explicit GridTool(ToolHost &host) : host_(host) {}
  GridTool(const GridTool &) = delete;
  GridTool &operator=(const GridTool &) = delete;
  virtual ~GridTool() = default;

  // Operations in their fixed order; the input routing calls nothing else.
  virtual void OnRightDown(int row, int col, uint8_t colour) = 0;
  virtual void OnLeftDown(int row, int col, uint8_t colour) = 0;
  // Writes the stroke, ends it and lets the model recompute the clues from the picture.
  virtual void OnButtonUp();
  virtual void OnMove(int row, int col) = 0;
  // Restores the cells that left the preview and writes the stroke's value into the rest.
  virtual void UpdatePreview();
  virtual void OnKeyDown(ToolKey) {}
  virtual void OnKeyUp(ToolKey) {}
  virtual void Cancel() {}
  virtual ToolCursor GetCursor() const = 0;
  virtual void SetOverGrid(bool over) { overGrid = over; }
  virtual bool IsBusy() const { return active; }

  bool IsActive() const { return active; }
  bool IsOverGrid() const { return overGrid; }
  uint8_t Value() const { return value; }
  const std::vector<CellRecord> &CurrentCells() const { return currentCells; }

 protected:
  PuzzleModel &Model() { return host_.Model(); }
  const PuzzleModel &Model() const { return host_.Model(); }
  ToolHost &Host() { return host_; }
  const ToolHost &Host() const { return host_; }

  // The current preview becomes the previous one and the current one the given rectangle
  // (inclusive corners); cells of both keep the byte saved when they first entered.
  void SetPreviewRect(int r0, int c0, int r1, int c1);
  void SetPreviewCell(int row, int col);
  // The current preview becomes the previous one and the current one these cells, clipped to
  // the grid; a cell of both keeps the byte saved when it first entered.
  template <class Cells>
  void SetPreviewCells(const Cells &cells);
  void FreeCells();
  // Writes a byte into the grid; the first write of a move that changes anything pushes the undo state.
  bool WriteCell(int row, int col, uint8_t byte);
  // Writes `value` into every cell of the current preview.
  void WritePreview();
  // Starts a new move: the next change pushes an undo state again.
  void BeginMove() { changed_ = false; }
  bool Changed() const { return changed_; }

  bool active = false;
  std::vector<CellRecord> previousCells;
  std::vector<CellRecord> currentCells;
  uint8_t value = cell::Unknown;
  bool overGrid = false;

  // One flag per grid cell: whether it is among `cells`.
  std::vector<uint8_t> Membership(const std::vector<CellRecord> &cells) const;

 private:
  ToolHost &host_;
  bool changed_ = false;
};

template <class Cells>
void GridTool::SetPreviewCells(const Cells &cells) {
  const PuzzleModel &m = Model();
  previousCells = std::move(currentCells);
  currentCells.clear();
  // A cell already previewed holds the stroke's value, so its original byte comes from the old record.
  std::vector<int> savedAt(static_cast<size_t>(m.width) * static_cast<size_t>(m.height), -1);
  for (const auto &c : previousCells)
    savedAt[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col] = c.saved;
  currentCells.reserve(cells.size());
  for (const auto &c : cells) {
    if (c.row < 0 || c.col < 0 || c.row >= m.height || c.col >= m.width) continue;
    const int s = savedAt[static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col];
    currentCells.push_back({c.row, c.col, s >= 0 ? static_cast<uint8_t>(s) : m.Cell(c.row, c.col)});
  }
}

// A tool whose stroke or shape is spanned from the cell where the drag began.
class AnchoredTool : public GridTool {
 public:
  using GridTool::GridTool;
  virtual bool IsDragging() const { return active; }
  int AnchorRow() const { return anchorRow; }
  int AnchorCol() const { return anchorCol; }

 protected:
  int anchorRow = 0;
  int anchorCol = 0;
};

}  // namespace quadrill
