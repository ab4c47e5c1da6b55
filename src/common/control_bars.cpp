// The button tables of the bars and the rule of the context bars.
#include "common/control_bars.h"

#include <algorithm>
#include <charconv>

namespace quadrill {

namespace {

using enum Command;
constexpr Command S = kSeparator;

// r: removable, t: shows text.
constexpr ToolBarItem I(Command c, bool r, bool t) {
  return {c, r, t};
}

constexpr ToolBarItem kStandard[] = {
    I(FileOpen, false, true),       I(FileSave, false, false),    I(S, false, false),
    I(FileNew, false, true),        I(S, false, false),           I(Undo, true, true),
    I(Redo, true, true),            I(S, true, false),            I(Pause, true, false),
    I(S, true, false),              I(SolveByHand, true, true),   I(EditPicture, true, false),
    I(EditNumbers, true, false),    I(S, true, false),            I(Style, true, false),
    I(S, true, false),              I(StartSolve, true, true),    I(ContinueSolve, true, false),
    I(StopSolve, true, false),
};

constexpr ToolBarItem kDrawing[] = {
    I(DrawPencil, false, false),  I(DrawFill, true, false),      I(S, true, false),
    I(PickColour, true, false),   I(InvertColours, true, false), I(CropPicture, true, false),
    I(SelectArea, true, false),   I(S, true, false),             I(DrawLine, true, false),
    I(DrawRectangle, true, false), I(DrawEllipse, true, false),  I(S, true, false),
    I(ImportPicture, true, false),
};

constexpr ToolBarItem kSolving[] = {
    I(PencilTool, false, false),   I(RectangleTool, true, false), I(S, true, false),
    I(RowHintTool, true, false),   I(ColumnHintTool, true, false), I(Hint, true, false),
    I(S, true, false),             I(GuessMode, true, false),     I(AcceptGuesses, true, false),
    I(CancelGuesses, true, false), I(S, true, false),             I(CrossOut, true, false),
};

constexpr ToolBarItem kClipboard[] = {I(Cut, true, false), I(Copy, true, false), I(Paste, true, false)};

constexpr ToolBarItem kVariants[] = {I(PrevVariant, true, false), I(NextVariant, true, false)};

struct PromptRow {
  Command command;
  StrId prompt;
};

constexpr PromptRow kPrompts[] = {
    {FileNew, StrId::PromptFileNew},
    {FileOpen, StrId::PromptFileOpen},
    {FileSave, StrId::PromptFileSave},
    {Undo, StrId::PromptUndo},
    {Redo, StrId::PromptRedo},
    {Pause, StrId::PromptPause},
    {SolveByHand, StrId::PromptSolveByHand},
    {EditPicture, StrId::PromptEditPicture},
    {EditNumbers, StrId::PromptEditNumbers},
    {Style, StrId::PromptStyle},
    {StartSolve, StrId::PromptStartSolve},
    {ContinueSolve, StrId::PromptContinueSolve},
    {StopSolve, StrId::PromptStopSolve},
    {DrawPencil, StrId::PromptDrawPencil},
    {DrawFill, StrId::PromptDrawFill},
    {PickColour, StrId::PromptPickColour},
    {InvertColours, StrId::PromptInvertColours},
    {CropPicture, StrId::PromptCropPicture},
    {SelectArea, StrId::PromptSelectArea},
    {DrawLine, StrId::PromptDrawLine},
    {DrawRectangle, StrId::PromptDrawRectangle},
    {DrawEllipse, StrId::PromptDrawEllipse},
    {ImportPicture, StrId::PromptImportPicture},
    {PencilTool, StrId::PromptPencilTool},
    {RectangleTool, StrId::PromptRectangleTool},
    {PixelTool, StrId::PromptPixelTool},
    {RowHintTool, StrId::PromptRowHintTool},
    {ColumnHintTool, StrId::PromptColumnHintTool},
    {Hint, StrId::PromptHint},
    {GuessMode, StrId::PromptGuessMode},
    {AcceptGuesses, StrId::PromptAcceptGuesses},
    {CancelGuesses, StrId::PromptCancelGuesses},
    {CrossOut, StrId::PromptCrossOut},
    {Cut, StrId::PromptCut},
    {Copy, StrId::PromptCopy},
    {Paste, StrId::PromptPaste},
    {PrevVariant, StrId::PromptPrevVariant},
    {NextVariant, StrId::PromptNextVariant},
    {ClipboardBar, StrId::PromptClipboardBar},
    {StatisticsBar, StrId::BarCaptionStatistics},
    {SizeBar, StrId::BarCaptionSize},
    {ToolBar, StrId::BarCaptionStandard},
};

}  // namespace

std::span<const ToolBarItem> ToolBarItems(ControlBar bar) {
  switch (bar) {
    case ControlBar::Standard:
      return kStandard;
    case ControlBar::Drawing:
      return kDrawing;
    case ControlBar::Solving:
      return kSolving;
    case ControlBar::Clipboard:
      return kClipboard;
    case ControlBar::Variants:
      return kVariants;
    default:
      return {};
  }
}

bool IsCustomisableBar(ControlBar bar) {
  return bar == ControlBar::Standard || bar == ControlBar::Drawing || bar == ControlBar::Solving;
}

std::string_view ButtonSetValueName(ControlBar bar) {
  switch (bar) {
    case ControlBar::Standard:
      return "ToolBar";
    case ControlBar::Drawing:
      return "SolveToolBar";
    case ControlBar::Solving:
      return "DrawToolBar";
    default:
      return {};
  }
}

ButtonSet::ButtonSet(ControlBar bar) : bar_(bar) {
  Reset();
}

const ToolBarItem &ButtonSet::Item(int tableIndex) const {
  return ToolBarItems(bar_)[static_cast<size_t>(tableIndex)];
}

void ButtonSet::Reset() {
  items_.clear();
  for (size_t i = 0; i < ToolBarItems(bar_).size(); ++i) items_.push_back(static_cast<int>(i));
}

std::vector<int> ButtonSet::Available() const {
  std::vector<int> out;
  const auto table = ToolBarItems(bar_);
  // One separator stands for all: a removable one where the table has it, so that the user
  // can take off again what he put on.
  int separator = -1;
  for (size_t i = 0; i < table.size(); ++i) {
    const int index = static_cast<int>(i);
    if (table[i].IsSeparator()) {
      if (separator < 0 || (table[i].removable && !table[static_cast<size_t>(separator)].removable)) separator = index;
    } else if (std::find(items_.begin(), items_.end(), index) == items_.end()) {
      out.push_back(index);
    }
  }
  if (separator >= 0) out.insert(out.begin(), separator);
  return out;
}

bool ButtonSet::Insert(int tableIndex, size_t at) {
  const auto table = ToolBarItems(bar_);
  if (tableIndex < 0 || static_cast<size_t>(tableIndex) >= table.size()) return false;
  const bool separator = table[static_cast<size_t>(tableIndex)].IsSeparator();
  if (!separator && std::find(items_.begin(), items_.end(), tableIndex) != items_.end()) return false;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(at, items_.size())), tableIndex);
  return true;
}

bool ButtonSet::CanRemove(size_t at) const {
  return at < items_.size() && Item(items_[at]).removable;
}

bool ButtonSet::Remove(size_t at) {
  if (!CanRemove(at)) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool ButtonSet::MoveUp(size_t at) {
  if (at == 0 || at >= items_.size()) return false;
  std::swap(items_[at - 1], items_[at]);
  return true;
}

bool ButtonSet::MoveDown(size_t at) {
  if (at + 1 >= items_.size()) return false;
  std::swap(items_[at], items_[at + 1]);
  return true;
}

std::string ButtonSet::Encode() const {
  std::string out = "1:";
  for (size_t i = 0; i < items_.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(items_[i]);
  }
  return out;
}

std::optional<ButtonSet> ButtonSet::Decode(ControlBar bar, std::string_view text) {
  constexpr std::string_view kVersion = "1:";
  if (text.substr(0, kVersion.size()) != kVersion) return std::nullopt;
  text.remove_prefix(kVersion.size());
  ButtonSet set(bar);
  set.items_.clear();
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view field = text.substr(0, comma);
    int index = -1;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), index);
    if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
    if (!set.Insert(index, set.items_.size())) return std::nullopt;
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
    if (text.empty()) return std::nullopt;  // a trailing comma
  }
  return set;
}

bool IsContextBar(ControlBar bar) {
  switch (bar) {
    case ControlBar::Drawing:
    case ControlBar::Solving:
    case ControlBar::Clipboard:
    case ControlBar::Variants:
    case ControlBar::Statistics:
      return true;
    default:
      return false;
  }
}

bool ContextBarShown(ControlBar bar, const ContextBarState &s) {
  if (!s.attached) return false;
  const bool picture = !s.solverRunning && !s.solvingMode && !s.editNumbers;
  const bool playing = s.solverRunning || s.solvingMode;
  switch (bar) {
    case ControlBar::Drawing:
      return picture;
    case ControlBar::Clipboard:
      return picture && s.clipboardBarOption;
    case ControlBar::Solving:
      return playing;
    case ControlBar::Variants:
      // The solutions of a finished full analysis, while nobody works on the puzzle.
      return s.variantsBarOption && !playing && s.variants >= 2;
    case ControlBar::Statistics:
      return playing && s.statisticsBarOption;
    default:
      return false;
  }
}

std::optional<StrId> CommandPrompt(Command c) {
  for (const PromptRow &row : kPrompts)
    if (row.command == c) return row.prompt;
  return std::nullopt;
}

StrId BarCaptionString(ControlBar bar) {
  switch (bar) {
    case ControlBar::Standard:
      return StrId::BarCaptionStandard;
    case ControlBar::Drawing:
      return StrId::BarCaptionDrawing;
    case ControlBar::Solving:
      return StrId::BarCaptionSolving;
    case ControlBar::Clipboard:
      return StrId::BarCaptionClipboard;
    case ControlBar::Variants:
      return StrId::BarCaptionVariants;
    case ControlBar::Size:
      return StrId::BarCaptionSize;
    case ControlBar::Statistics:
      return StrId::BarCaptionStatistics;
    case ControlBar::Palette:
      break;
  }
  return StrId::PaletteBarCaption;
}

PromptParts SplitPrompt(std::string_view text) {
  const size_t br = text.find('\n');
  if (br == std::string_view::npos) return {text, text};
  return {text.substr(0, br), text.substr(br + 1)};
}

}  // namespace quadrill
