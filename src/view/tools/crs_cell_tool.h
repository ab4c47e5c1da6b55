// The solving tools: CrsCellTool (line strokes), CrsCellToolRect (free rectangles), CrsCellToolPixel (one cell).
#pragma once

#include <string>

#include "view/tools/grid_tool.h"

namespace quadrill {

class CrsCellTool : public AnchoredTool {
 public:
  explicit CrsCellTool(ToolHost &host) : AnchoredTool(host) {}

  void OnRightDown(int row, int col, uint8_t colour) override;
  void OnLeftDown(int row, int col, uint8_t colour) override;
  // Commits the stroke (nothing is written in count mode).
  void OnButtonUp() override;
  void OnMove(int row, int col) override;
  void UpdatePreview() override;
  void OnKeyDown(ToolKey key) override;
  void OnKeyUp(ToolKey key) override;
  void Cancel() override;
  ToolCursor GetCursor() const override;
  void SetOverGrid(bool over) override;
  bool IsBusy() const override { return active || ctrlCount || countMode; }

  // What the input routing resets after every finished move.
  void ResetKeys();

  bool CountMode() const { return countMode; }
  bool CtrlCount() const { return ctrlCount; }
  bool FreeRectangle() const { return freeRectangle; }
  ToolKey HeldKey() const { return heldKey; }
  int CurRow() const { return curRow; }
  int CurCol() const { return curCol; }
  // The tooltip text for the present state; empty when no tooltip is due.
  std::string TooltipText() const;

 protected:
  // Whether a press keeps following the mouse while it is held.
  virtual bool TracksWhileActive() const { return true; }
  // The free-rectangle setting a stroke starts with when count mode was not on.
  virtual bool RectangleByDefault() const { return Host().Options().pencilRectangles; }
  // Whether strokes are rectangles whatever the keys say (releasing Insert leaves them so).
  virtual bool AlwaysRectangle() const { return false; }
  void EndCountMode();
  void UpdateTooltip();

  int curRow = 0;
  int curCol = 0;
  bool countMode = false;
  bool ctrlCount = false;
  bool freeRectangle = false;
  ToolKey heldKey = ToolKey::None;

 private:
  void DirectionFill(ToolKey key, int start);
  void Commit();

  uint8_t colour_ = 0;  // the stroke's colour, for the Home and End fills
};

class CrsCellToolRect : public CrsCellTool {
 public:
  explicit CrsCellToolRect(ToolHost &host) : CrsCellTool(host) { freeRectangle = true; }

 protected:
  bool RectangleByDefault() const override { return true; }
  bool AlwaysRectangle() const override { return true; }
};

class CrsCellToolPixel : public CrsCellTool {
 public:
  explicit CrsCellToolPixel(ToolHost &host) : CrsCellTool(host) {}
  void OnRightDown(int row, int col, uint8_t colour) override;
  void OnLeftDown(int row, int col, uint8_t colour) override;

  // Set by the pages that test the player: a wrong colour is refused against the saved picture.
  bool checkAgainstSolution = false;

 protected:
  bool TracksWhileActive() const override { return false; }

 private:
  // True when the press may go on; false after the refusal message.
  bool CheckPixel(int row, int col, uint8_t colour);
};

// The message of a refused pixel whose solution colour is s.
std::string WrongPixelText(uint8_t solution, bool multiColour);

}  // namespace quadrill
