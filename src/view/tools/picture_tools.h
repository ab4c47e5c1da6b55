// The picture tools of picture-editing mode: pencil, line, rectangle, ellipse, fill, colour
// picker, selection and crop. The left button draws the palette colour, the right one 15.
#pragma once

#include "view/tools/grid_tool.h"
#include "view/tools/picture_raster.h"

namespace quadrill {

// Free-hand drawing: each move paints the segment from the previous mouse cell; nothing drawn
// is ever restored, so the whole path stays.
class PencilTool : public GridTool {
 public:
  using GridTool::GridTool;
  void OnRightDown(int row, int col, uint8_t colour) override;
  void OnLeftDown(int row, int col, uint8_t colour) override;
  void OnButtonUp() override;
  void OnMove(int row, int col) override;
  void UpdatePreview() override;
  ToolCursor GetCursor() const override { return overGrid ? ToolCursor::PicturePencil : ToolCursor::None; }

 private:
  int prevRow_ = 0;
  int prevCol_ = 0;
};

// The shapes spanned from the anchor: the preview follows the mouse and is written at button up.
class ShapeTool : public AnchoredTool {
 public:
  using AnchoredTool::AnchoredTool;
  void OnRightDown(int row, int col, uint8_t colour) override;
  void OnLeftDown(int row, int col, uint8_t colour) override;
  void OnMove(int row, int col) override;
  ToolCursor GetCursor() const override { return overGrid ? ToolCursor::PictureCross : ToolCursor::None; }

 protected:
  virtual std::vector<RasterCell> Shape(int row, int col) const = 0;
};

class LineTool : public ShapeTool {
 public:
  using ShapeTool::ShapeTool;

 protected:
  std::vector<RasterCell> Shape(int row, int col) const override {
    return SegmentCells(row, col, anchorRow, anchorCol);
  }
};

class RectTool : public ShapeTool {
 public:
  using ShapeTool::ShapeTool;

 protected:
  std::vector<RasterCell> Shape(int row, int col) const override {
    return RectOutlineCells(anchorRow, anchorCol, row, col);
  }
};

class EllipseTool : public ShapeTool {
 public:
  using ShapeTool::ShapeTool;

 protected:
  std::vector<RasterCell> Shape(int row, int col) const override {
    return EllipseOutlineCells(anchorRow, anchorCol, row, col);
  }
};

// Fills the 4-connected region of the clicked cell's colour at once; never busy.
class FillTool : public GridTool {
 public:
  using GridTool::GridTool;
  void OnRightDown(int row, int col, uint8_t colour) override;
  void OnLeftDown(int row, int col, uint8_t colour) override;
  void OnMove(int, int) override {}
  void UpdatePreview() override {}
  ToolCursor GetCursor() const override { return ToolCursor::Fill; }
};

// Either button takes the clicked cell's colour into the palette bar; the picture stays.
class ColorPickerTool : public GridTool {
 public:
  using GridTool::GridTool;
  void OnRightDown(int row, int col, uint8_t colour) override { OnLeftDown(row, col, colour); }
  void OnLeftDown(int row, int col, uint8_t colour) override;
  void OnMove(int, int) override {}
  void UpdatePreview() override {}
  ToolCursor GetCursor() const override { return ToolCursor::Picker; }
};

// A rectangle drawn hatched over the picture, which is not written; at button up its cells are
// lifted off as the floating selection.
class SelectTool : public RectTool {
 public:
  using RectTool::RectTool;
  void OnRightDown(int, int, uint8_t) override {}
  void OnLeftDown(int row, int col, uint8_t colour) override;
  void OnButtonUp() override;
  void OnMove(int row, int col) override;
  void UpdatePreview() override;
  int CurRow() const { return curRow_; }
  int CurCol() const { return curCol_; }

 protected:
  // Ends the drag; the rectangle's corners in order.
  void EndDrag(int &top, int &left, int &bottom, int &right);

 private:
  int curRow_ = 0;
  int curCol_ = 0;
};

// The selection's rectangle becomes the whole puzzle, after a question.
class CropTool : public SelectTool {
 public:
  using SelectTool::SelectTool;
  void OnButtonUp() override;
};

}  // namespace quadrill
