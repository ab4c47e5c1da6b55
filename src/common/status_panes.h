// The status bar's panes: their ids and one table of format text and width, in the bar's order.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/string_ids.h"

namespace quadrill {

// The panes after the message pane. The values are the panes' resource numbers.
enum class StatusPane : int {
  Clock = 59144,         // the solving time
  CellPosition = 59145,  // the cell under the mouse, counted from both sides
  ShapeSize = 59146,     // the size of the shape being drawn
  Variant = 59147,       // the solution variant the pane shows
  PuzzleSize = 59148,    // the puzzle's width and height
  ClueValue = 59149,     // the clue number under the mouse
  Player = 59150,        // the current player's name
};

struct StatusPaneInfo {
  StatusPane pane;
  // The text the pane's values fill; none where the frame writes the text itself.
  std::optional<StrId> format;
  int minWidth;  // pixels
};

// The panes in the order the status bar shows them.
std::span<const StatusPaneInfo> StatusPaneTable();
// The row of a pane (every pane has one).
const StatusPaneInfo &PaneInfo(StatusPane pane);

// A pane's values packed into one number, as views send them: four signed bytes, read in the
// order of bits 8-15, 0-7, 24-31, 16-23. The value -1 stands for "clear the pane".
inline constexpr int32_t kClearPane = -1;
// Packs four values so that UnpackPaneValues gives them back (each is cut to a signed byte).
int32_t PackPaneValues(int first, int second, int third, int fourth);
std::array<int, 4> UnpackPaneValues(int32_t packed);
// The pane's text for a packed value: its format filled with the four values in that order;
// empty for kClearPane.
std::string PackedPaneText(std::string_view format, int32_t packed);

}  // namespace quadrill
