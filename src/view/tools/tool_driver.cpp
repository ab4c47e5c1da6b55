// Input routing to the active grid tool: presses, moves, keys, focus and capture loss.
#include "view/tools/tool_driver.h"

#include <algorithm>
#include <cstdlib>

#include "view/tools/crs_cell_tool.h"
#include "view/tools/picture_tools.h"

namespace quadrill {

namespace {

// Shape size shown while dragging: each difference grows by one in magnitude, signed by the direction.
int Span(int from, int to) {
  return to >= from ? to - from + 1 : to - from - 1;
}

}  // namespace

void ToolDriver::SetTool(std::unique_ptr<GridTool> tool) {
  if (tool_ && tool_->IsBusy()) tool_->Cancel();
  tool_ = std::move(tool);
}

bool ToolDriver::ButtonDown(MouseButton button, const PointerEvent &e) {
  if (!tool_ || host_.Options().solverRunning || !host_.Model().HasGrid()) return false;
  if (button == MouseButton::Middle) {
    const bool wasBusy = tool_->IsBusy();
    tool_->OnKeyDown(ToolKey::Shift);
    if (wasBusy && !tool_->IsBusy()) Finish();
    return true;
  }
  host_.ResumeTimerIfPaused();
  if (!e.onGrid) return false;
  lastRow_ = e.row;
  lastCol_ = e.col;
  tool_->SetOverGrid(true);
  const uint8_t colour = host_.CurrentColour();
  if (button == MouseButton::Left)
    tool_->OnLeftDown(e.row, e.col, colour);
  else
    tool_->OnRightDown(e.row, e.col, colour);
  tool_->UpdatePreview();
  auto *crs = dynamic_cast<CrsCellTool *>(tool_.get());
  if (crs) host_.MoveCrossHair(e.row, e.col);
  if (tool_->IsBusy()) {
    host_.CaptureMouse();
    if (dynamic_cast<AnchoredTool *>(tool_.get())) host_.SetStatusPane(StatusPane::ShapeSize, 1, 1, 0, 0);
  } else {
    Finish();
  }
  return true;
}

void ToolDriver::ButtonUp(MouseButton button) {
  if (!tool_) return;
  host_.ClearStatusPane(StatusPane::ShapeSize);
  if (button == MouseButton::Middle) {
    const bool wasBusy = tool_->IsBusy();
    tool_->OnKeyUp(ToolKey::Shift);
    if (wasBusy && !tool_->IsBusy()) Finish();
    return;
  }
  host_.ReleaseMouse();
  if (tool_->IsBusy()) {
    tool_->OnButtonUp();
    Finish();
  }
}

void ToolDriver::Move(const PointerEvent &e) {
  if (!tool_) return;
  if (host_.Options().solverRunning || !host_.Model().HasGrid()) {
    host_.SetCursor(ToolCursor::None);
    return;
  }
  const bool busy = tool_->IsBusy();
  if (!e.onGrid && !busy) {
    tool_->SetOverGrid(false);
    host_.SetCursor(ToolCursor::None);
    return;
  }
  int row = e.row, col = e.col;
  const PuzzleModel &m = host_.Model();
  tool_->SetOverGrid(true);
  if (row < 0 || row >= m.height || col < 0 || col >= m.width) {
    // Dragging on beyond the grid keeps the stroke at the last cell it reached.
    if (row < 0 || row >= m.height) row = lastRow_;
    if (col < 0 || col >= m.width) col = lastCol_;
    tool_->SetOverGrid(false);
  }
  host_.SetCursor(tool_->GetCursor());
  if (row < 0 || col < 0) return;
  if (row != lastRow_ || col != lastCol_) {
    tool_->OnMove(row, col);
    if (tool_->IsBusy()) tool_->UpdatePreview();
    if (dynamic_cast<CrsCellTool *>(tool_.get())) host_.MoveCrossHair(row, col);
    lastRow_ = row;
    lastCol_ = col;
    const auto *anchored = dynamic_cast<AnchoredTool *>(tool_.get());
    if (anchored && anchored->IsDragging()) {
      const int ar = anchored->AnchorRow(), ac = anchored->AnchorCol();
      host_.SetStatusPane(StatusPane::CellPosition, ac + 1, ar + 1, m.width - ac, m.height - ar);
      // A selection has a size, not a direction.
      if (dynamic_cast<const SelectTool *>(anchored))
        host_.SetStatusPane(StatusPane::ShapeSize, std::abs(Span(ac, col)), std::abs(Span(ar, row)), 0, 0);
      else
        host_.SetStatusPane(StatusPane::ShapeSize, Span(ac, col), Span(ar, row), 0, 0);
    } else {
      host_.SetStatusPane(StatusPane::CellPosition, col + 1, row + 1, m.width - col, m.height - row);
    }
  }
  host_.ClearStatusPane(StatusPane::ClueValue);
}

void ToolDriver::Leave() {
  host_.ClearStatusPane(StatusPane::CellPosition);
  host_.ClearStatusPane(StatusPane::ShapeSize);
  host_.ClearStatusPane(StatusPane::ClueValue);
  if (tool_) tool_->SetOverGrid(false);
}

void ToolDriver::KeyDown(ToolKey key) {
  if (!tool_) return;
  const bool wasBusy = tool_->IsBusy();
  tool_->OnKeyDown(key);
  host_.SetCursor(tool_->GetCursor());
  if (wasBusy && !tool_->IsBusy()) Finish();
}

void ToolDriver::KeyUp(ToolKey key) {
  if (!tool_) return;
  const bool wasBusy = tool_->IsBusy();
  tool_->OnKeyUp(key);
  host_.SetCursor(tool_->GetCursor());
  if (wasBusy && !tool_->IsBusy()) Finish();
}

void ToolDriver::FocusLost() {
  if (!tool_) return;
  const bool wasBusy = tool_->IsBusy();
  tool_->Cancel();
  if (wasBusy && !tool_->IsBusy()) Finish();
}

void ToolDriver::CaptureLost() {
  host_.ClearStatusPane(StatusPane::ShapeSize);
  host_.ClearStatusPane(StatusPane::ClueValue);
  // Without the capture no button-up will come, so a stroke in progress ends here.
  if (tool_ && tool_->IsBusy()) {
    tool_->Cancel();
    if (!tool_->IsBusy()) Finish();
  }
}

void ToolDriver::Finish() {
  if (!tool_) return;
  if (!tool_->IsBusy()) {
    host_.ReleaseMouse();
    host_.RedrawAll();
    host_.ClearStatusPane(StatusPane::ShapeSize);
    host_.Repaint();
  }
  if (!host_.Options().solveMode) return;
  host_.HideTooltip();
  host_.TakeFocus();
  if (auto *crs = dynamic_cast<CrsCellTool *>(tool_.get())) crs->ResetKeys();
  // A game that goes on shows the cross-hair on the cell under the mouse again.
  if (!host_.CheckCompletion() && host_.Options().solveMode && lastRow_ >= 0 && lastCol_ >= 0)
    host_.MoveCrossHair(lastRow_, lastCol_);
}

// --- Keyboard play ---------------------------------------------------------------------

bool ToolDriver::KeyPlayAllowed() const {
  return tool_ && !host_.Options().solverRunning && host_.Options().solveMode && host_.Model().HasGrid() &&
         host_.Model().width > 0 && host_.Model().height > 0;
}

void ToolDriver::KeyCellMove(int dRow, int dCol, bool shiftHeld) {
  if (!KeyPlayAllowed()) return;
  const PuzzleModel &m = host_.Model();
  int row = 0, col = 0;
  // The first arrow shows where the keyboard is; later ones move it.
  if (lastRow_ >= 0 && lastCol_ >= 0) {
    row = std::clamp(lastRow_ + dRow, 0, m.height - 1);
    col = std::clamp(lastCol_ + dCol, 0, m.width - 1);
  }
  if (keyStroke_) {
    Move(PointerEvent{row, col, true, {}});
    return;
  }
  // With the key of a one-cell tool held, every cell reached is one more press.
  if (strokeKeyHeld_ && lastRow_ >= 0 && (row != lastRow_ || col != lastCol_)) {
    lastRow_ = row;
    lastCol_ = col;
    StartKeyStroke(lastKeyButton_);
    return;
  }
  if (shiftHeld && lastRow_ >= 0 && (row != lastRow_ || col != lastCol_)) {
    lastRow_ = row;
    lastCol_ = col;
    StartKeyStroke(lastKeyButton_);
    return;
  }
  lastRow_ = row;
  lastCol_ = col;
  // The tool follows the cell as it follows the mouse, but the mouse is not over it: Shift and
  // Ctrl then start no measuring or counting at a cell the player does not point at.
  tool_->OnMove(row, col);
  tool_->SetOverGrid(false);
  host_.MoveCrossHair(row, col);
  host_.SetStatusPane(StatusPane::CellPosition, col + 1, row + 1, m.width - col, m.height - row);
}

void ToolDriver::StartKeyStroke(MouseButton button) {
  lastKeyButton_ = button;
  if (lastRow_ < 0 || lastCol_ < 0) lastRow_ = lastCol_ = 0;
  // An arrow held for keyboard play is no direction key to a press made with the keyboard.
  if (auto *crs = dynamic_cast<CrsCellTool *>(tool_.get())) crs->ResetKeys();
  ButtonDown(button, PointerEvent{lastRow_, lastCol_, true, {}});
  // A tool that paints one cell per press (the pixel tool) is done at once.
  if (tool_->IsBusy()) {
    if (dynamic_cast<CrsCellToolPixel *>(tool_.get()))
      ButtonUp(button);
    else
      keyStroke_ = button;
  }
  tool_->SetOverGrid(false);
}

void ToolDriver::EndKeyStroke() {
  const MouseButton button = *keyStroke_;
  keyStroke_.reset();
  ButtonUp(button);
  if (tool_) tool_->SetOverGrid(false);
}

void ToolDriver::KeyButtonDown(MouseButton button) {
  if (!KeyPlayAllowed() || keyStroke_ || strokeKeyHeld_) return;
  strokeKeyHeld_ = true;
  StartKeyStroke(button);
}

void ToolDriver::KeyButtonUp(MouseButton button, bool shiftHeld) {
  strokeKeyHeld_ = false;
  if (keyStroke_ && *keyStroke_ == button && !shiftHeld) EndKeyStroke();
}

void ToolDriver::ShiftReleased() {
  if (keyStroke_ && !strokeKeyHeld_) EndKeyStroke();
}

}  // namespace quadrill
