// ToolDriver: routes plain mouse and key events over the grid to the active tool.
#pragma once

#include <memory>
#include <optional>
#include <typeinfo>

#include "view/tools/grid_tool.h"

namespace quadrill {

// The view translates its toolkit's events into these calls; clue clicks, the value tooltip and
// scrolling stay with the view (a false result leaves the event to it).
class ToolDriver {
 public:
  explicit ToolDriver(ToolHost &host) : host_(host) {}

  // Replaces the tool; the same class again keeps the current one. True when it changed.
  template <class T>
  bool Choose() {
    if (const GridTool *current = tool_.get(); current && typeid(*current) == typeid(T)) return false;
    SetTool(std::make_unique<T>(host_));
    return true;
  }
  void SetTool(std::unique_ptr<GridTool> tool);
  GridTool *Tool() const { return tool_.get(); }

  // A double click is one more press. False when the press is not on a grid cell.
  bool ButtonDown(MouseButton button, const PointerEvent &e);
  void ButtonUp(MouseButton button);
  void Move(const PointerEvent &e);
  // The pointer left the window without capture.
  void Leave();
  void KeyDown(ToolKey key);
  void KeyUp(ToolKey key);
  // The tools do not scroll or zoom; the view does.
  bool Wheel(int, const Modifiers &) { return false; }
  void FocusLost();
  void CaptureLost();

  // The steps after every completed tool operation.
  void Finish();

  // Keyboard play, while no mouse button holds a stroke: the cell of the cross-hair moves with
  // the arrows; a key standing for a button (Space for the left, X for the right) presses on it
  // and holds a stroke while it is held, the arrows extending it; Shift with an arrow goes on
  // from the cell as a stroke with the last such key, until Shift is released.
  void KeyCellMove(int dRow, int dCol, bool shiftHeld);
  void KeyButtonDown(MouseButton button);
  void KeyButtonUp(MouseButton button, bool shiftHeld);
  void ShiftReleased();
  bool KeyStrokeOpen() const { return keyStroke_.has_value(); }
  // The cell the cross-hair and the keyboard are on; -1 before any.
  int CellRow() const { return lastRow_; }
  int CellCol() const { return lastCol_; }

 private:
  ToolHost &host_;
  std::unique_ptr<GridTool> tool_;
  bool KeyPlayAllowed() const;
  void StartKeyStroke(MouseButton button);
  void EndKeyStroke();

  int lastRow_ = -1;
  int lastCol_ = -1;
  std::optional<MouseButton> keyStroke_;  // the stroke a key holds
  bool strokeKeyHeld_ = false;            // Space or X is down
  MouseButton lastKeyButton_ = MouseButton::Left;
};

}  // namespace quadrill
