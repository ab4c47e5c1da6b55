// The picture tools: strokes and shapes previewed cell by cell, the fill, the picker, selection and crop.
#include "view/tools/picture_tools.h"

#include <algorithm>

namespace quadrill {

// --- Pencil ------------------------------------------------------------------------------------

void PencilTool::OnLeftDown(int row, int col, uint8_t colour) {
  if (active) return;
  BeginMove();
  active = true;
  value = colour;
  SetPreviewCell(row, col);
  prevRow_ = row;
  prevCol_ = col;
}

void PencilTool::OnRightDown(int row, int col, uint8_t) {
  OnLeftDown(row, col, cell::White);
}

void PencilTool::OnMove(int row, int col) {
  if (!active) return;
  currentCells.clear();
  SetPreviewCells(SegmentCells(row, col, prevRow_, prevCol_));
  prevRow_ = row;
  prevCol_ = col;
}

void PencilTool::UpdatePreview() {
  for (const auto &c : currentCells)
    if (WriteCell(c.row, c.col, value)) Host().RedrawCell(c.row, c.col);
  previousCells.clear();
  Host().RedrawGridLines();
  Host().Repaint();
}

void PencilTool::OnButtonUp() {
  if (!active) return;
  active = false;
  FreeCells();
  if (Changed()) Model().ComputeCluesFromPicture();
  Host().UpdateViews();
  Host().RefreshSizeBar();
}

// --- Line, rectangle, ellipse ------------------------------------------------------------------

void ShapeTool::OnLeftDown(int row, int col, uint8_t colour) {
  if (active) return;
  BeginMove();
  anchorRow = row;
  anchorCol = col;
  value = colour;
  active = true;
  SetPreviewCells(Shape(row, col));
}

void ShapeTool::OnRightDown(int row, int col, uint8_t) {
  OnLeftDown(row, col, cell::White);
}

void ShapeTool::OnMove(int row, int col) {
  if (!active) return;
  SetPreviewCells(Shape(row, col));
}

// --- Fill and colour picker --------------------------------------------------------------------

void FillTool::OnLeftDown(int row, int col, uint8_t colour) {
  BeginMove();
  const bool filled = FloodFill(Model(), row, col, colour, [&](int r, int c) {
    if (WriteCell(r, c, colour)) Host().RedrawCell(r, c);
  });
  if (!filled) return;
  Model().ComputeCluesFromPicture();
  Host().UpdateViews();
  Host().RefreshSizeBar();
}

void FillTool::OnRightDown(int row, int col, uint8_t) {
  OnLeftDown(row, col, cell::White);
}

void ColorPickerTool::OnLeftDown(int row, int col, uint8_t) {
  const int c = Model().Cell(row, col) & 0x0F;
  if (c != cell::White) Host().SelectPaletteColour(c);
}

// --- Selection and crop ------------------------------------------------------------------------

void SelectTool::OnLeftDown(int row, int col, uint8_t colour) {
  curRow_ = row;
  curCol_ = col;
  RectTool::OnLeftDown(row, col, colour);
}

void SelectTool::OnMove(int row, int col) {
  curRow_ = row;
  curCol_ = col;
  RectTool::OnMove(row, col);
}

void SelectTool::UpdatePreview() {
  // Only the drawing changes: cells that left the outline look as before, those that entered
  // it are hatched; the picture itself is never written.
  const PuzzleModel &m = Model();
  const auto inCurrent = Membership(currentCells);
  const auto inPrevious = Membership(previousCells);
  const auto at = [&](const CellRecord &c) {
    return static_cast<size_t>(c.row) * static_cast<size_t>(m.width) + c.col;
  };
  for (const auto &c : previousCells)
    if (!inCurrent[at(c)]) Host().RedrawCell(c.row, c.col);
  for (const auto &c : currentCells)
    if (!inPrevious[at(c)]) Host().RedrawCellHatched(c.row, c.col);
  previousCells.clear();
  Host().RedrawGridLines();
  Host().Repaint();
}

void SelectTool::EndDrag(int &top, int &left, int &bottom, int &right) {
  FreeCells();
  active = false;
  top = std::min(anchorRow, curRow_);
  bottom = std::max(anchorRow, curRow_);
  left = std::min(anchorCol, curCol_);
  right = std::max(anchorCol, curCol_);
}

void SelectTool::OnButtonUp() {
  if (!active) return;
  int top, left, bottom, right;
  EndDrag(top, left, bottom, right);
  Host().LiftSelection(top, left, bottom, right);
}

void CropTool::OnButtonUp() {
  if (!active) return;
  int top, left, bottom, right;
  EndDrag(top, left, bottom, right);
  if (!Host().ConfirmCrop()) return;
  PuzzleModel &m = Model();
  Host().MarkModified();
  Host().PushUndoState();
  const int w = right - left + 1, h = bottom - top + 1;
  Grid kept(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) kept[static_cast<size_t>(r) * w + c] = m.Cell(top + r, left + c);
  // A puzzle is at least two cells wide and high; a thinner crop keeps white beside the cells.
  m.Resize(std::max(w, kMinSide), std::max(h, kMinSide));
  std::fill(m.grid.begin(), m.grid.end(), cell::White);
  for (int r = 0; r < h && r < m.height; ++r)
    for (int c = 0; c < w && c < m.width; ++c) m.Cell(r, c) = kept[static_cast<size_t>(r) * w + c];
  m.ComputeCluesFromPicture();
  Host().UpdateViews();
  Host().RefreshSizeBar();
}

}  // namespace quadrill
