// The control bars of the main frame: their button tables, the rule that shows a context bar,
// and the command prompts whose second line is a button's short caption.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

// The bars whose buttons the user chooses: standard, drawing tools, solving tools.
bool IsCustomisableBar(ControlBar bar);
// The value a customisable bar's buttons are saved under in "ControlBarsState": "ToolBar" for
// the standard bar, "SolveToolBar" for the drawing tools and "DrawToolBar" for the solving
// tools (the names the settings of earlier versions carry); empty for the other bars.
std::string_view ButtonSetValueName(ControlBar bar);

// The buttons a bar shows: places in its item table, in the bar's order. A new set is the
// table's default, every item in order.
class ButtonSet {
 public:
  explicit ButtonSet(ControlBar bar);
  ControlBar bar() const { return bar_; }
  const std::vector<int> &items() const { return items_; }
  const ToolBarItem &Item(int tableIndex) const;
  // The table items that may be added: one separator (a removable one when the table has
  // one) first, then each button not on the bar.
  std::vector<int> Available() const;
  // Puts table item `tableIndex` at place `at` (the end when beyond it); false for an index
  // outside the table or a button already on the bar.
  bool Insert(int tableIndex, size_t at);
  // Whether the item at place `at` may be taken off: its table row says it is removable.
  bool CanRemove(size_t at) const;
  bool Remove(size_t at);
  bool MoveUp(size_t at);
  bool MoveDown(size_t at);
  void Reset();
  bool operator==(const ButtonSet &) const = default;

  // The saved form: "1:" and the table places separated by commas.
  std::string Encode() const;
  // None for a text that is not a set of this bar (another version, a place outside the
  // table, a button twice).
  static std::optional<ButtonSet> Decode(ControlBar bar, std::string_view text);

 private:
  ControlBar bar_;
  std::vector<int> items_;
};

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
