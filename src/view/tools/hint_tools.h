// HintHTool and HintVTool: a click asks the line solver to decide what it can in the row or column.
#pragma once

#include "view/tools/crs_cell_tool.h"

namespace quadrill {

enum class HintOutcome {
  None,           // no hint asked yet
  Contradiction,  // the line contradicts its clues: nothing done, no penalty
  Cancelled,      // the player declined the warning
  NothingNew,     // the line solver decided no further cell (the penalty is paid)
  Applied,        // new cells were written with the hint mark
};

class LineHintTool : public CrsCellTool {
 public:
  LineHintTool(ToolHost &host, bool rows) : CrsCellTool(host), rows_(rows) {}
  void OnLeftDown(int row, int col, uint8_t colour) override;
  void OnRightDown(int row, int col, uint8_t colour) override { OnLeftDown(row, col, colour); }
  ToolCursor GetCursor() const override;

  HintOutcome LastOutcome() const { return outcome_; }
  int LastNewCells() const { return newCells_; }

 private:
  bool rows_;
  HintOutcome outcome_ = HintOutcome::None;
  int newCells_ = 0;
};

class HintHTool : public LineHintTool {
 public:
  explicit HintHTool(ToolHost &host) : LineHintTool(host, true) {}
};

class HintVTool : public LineHintTool {
 public:
  explicit HintVTool(ToolHost &host) : LineHintTool(host, false) {}
};

}  // namespace quadrill
