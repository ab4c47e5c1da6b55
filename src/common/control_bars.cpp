// The button tables of the bars and the rule of the context bars.
#include "common/control_bars.h"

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
