// The control bars of the main frame: their button tables, the rule that shows a context bar,
// and the command prompts whose second line is a button's short caption.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "common/commands.h"

namespace quadrill {

// The bars, by their resource numbers (saved layouts and captions use them).
enum class ControlBar : int {
  Standard = 59392,
  Drawing = 32793,
  Solving = 32794,
  Clipboard = 32795,
  Variants = 32798,
  Size = 32780,
  Statistics = 32781,
  Palette = 32783,
};

// The command of a separator.
inline constexpr Command kSeparator = static_cast<Command>(0);

// One place of a button bar: its command (kSeparator for a gap), whether customising may take it
// off the bar, and whether the button shows its short caption beside its picture.
struct ToolBarItem {
  Command command;
  bool removable;
  bool showText;
  bool IsSeparator() const { return command == kSeparator; }
};

// The full set of buttons a bar can hold, in its default order; empty for the bars that are not
// button bars (size, palette, statistics).
std::span<const ToolBarItem> ToolBarItems(ControlBar bar);

// The bars that follow the active puzzle rather than the user's choice.
bool IsContextBar(ControlBar bar);

// What the context bars' rule reads: the puzzle of the attached view and the bar options.
struct ContextBarState {
  bool attached = false;  // a puzzle view is attached (a puzzle window is active)
  bool solverRunning = false;
  bool solvingMode = false;
  bool editNumbers = false;
  int variants = 0;  // the solutions the model holds
  bool clipboardBarOption = false;
  bool statisticsBarOption = false;
  bool variantsBarOption = false;
};

// Whether the context bar shows for that state; the user's bars answer false.
bool ContextBarShown(ControlBar bar, const ContextBarState &s);

// The string whose text is "long prompt\nshort caption" for a command, when it has one.
std::optional<StrId> CommandPrompt(Command c);
// The string of a bar's caption ("…\ncaption").
StrId BarCaptionString(ControlBar bar);

// A prompt split at its first line break: the tool tip and the short caption. A text without a
// break is both.
struct PromptParts {
  std::string_view tip;
  std::string_view caption;
};
PromptParts SplitPrompt(std::string_view text);

}  // namespace quadrill
