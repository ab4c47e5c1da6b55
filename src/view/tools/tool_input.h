// Plain-data input for the grid tools: keys, mouse buttons, modifiers and pointer events.
#pragma once

namespace quadrill {

// Key codes the tools react to. The values are the classic virtual-key numbers, so the
// direction keys form one range and the Qt side maps its own codes onto them.
enum class ToolKey : int {
  None = 0,
  Shift = 16,
  Control = 17,
  End = 35,
  Home = 36,
  Left = 37,
  Up = 38,
  Right = 39,
  Down = 40,
  Insert = 45,
  Other = 255,
};

inline bool IsDirectionKey(ToolKey k) {
  return static_cast<int>(k) >= 35 && static_cast<int>(k) <= 40;
}

enum class MouseButton { Left, Right, Middle };

// Modifier keys held at the time of a pointer event.
struct Modifiers {
  bool shift = false;
  bool control = false;
};

// The pointer over the puzzle, already hit-tested by the view: the lattice cell in grid coordinates
// (row and column may lie outside the grid, in the clue areas) and whether it is a grid cell.
struct PointerEvent {
  int row = 0;
  int col = 0;
  bool onGrid = false;
  Modifiers mods;
};

}  // namespace quadrill
