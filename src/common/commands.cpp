// The command table: one row per command, read by the menus, the enabling and the dispatch.
#include "common/commands.h"

#include <algorithm>

namespace quadrill {

namespace {

using L = CommandLayer;
using Ctx = CommandContext;

CommandState Always(const Ctx &) {
  return {true, false};
}
CommandState WithPuzzle(const Ctx &c) {
  return {c.puzzle, false};
}
// Saving, the properties and the style write the model, which the solver's worker owns while it runs.
CommandState PuzzleIdle(const Ctx &c) {
  return {c.puzzle && !c.solverRunning, false};
}
// A palette colour: enabled while the palette bar is and offers it, checked on the current colour.
template <int N>
CommandState PaletteColourRule(const Ctx &c) {
  return {c.paletteEnabled && ((c.offeredColours >> N) & 1u) != 0, c.currentColour == N};
}
// The view's or the document's commandState answers.
constexpr CommandRule kLayer = nullptr;

constexpr CommandInfo C(Command c, StrId caption, const char *shortcut, L layer, CommandRule rule) {
  return {c, caption, shortcut, false, layer, rule};
}
constexpr CommandInfo Check(Command c, StrId caption, const char *shortcut, L layer, CommandRule rule) {
  return {c, caption, shortcut, true, layer, rule};
}

using enum Command;
using S = StrId;

constexpr CommandInfo kCommands[] = {
    // File
    C(FileNew, S::MenuFileNew, "Ctrl+N", L::Application, Always),
    C(FileOpen, S::MenuFileOpen, "Ctrl+O", L::Application, Always),
    C(OpenSamples, S::MenuOpenSamples, "", L::Application, Always),
    C(FileClose, S::MenuFileClose, "", L::Frame, WithPuzzle),
    C(FileSave, S::MenuFileSave, "Ctrl+S", L::Document, PuzzleIdle),
    C(FileSaveAs, S::MenuFileSaveAs, "", L::Document, PuzzleIdle),
    C(FileSaveCopyAs, S::MenuFileSaveCopyAs, "", L::Document, PuzzleIdle),
    C(Properties, S::MenuProperties, "", L::Document, PuzzleIdle),
    // Without a puzzle the command offers to open one; the table is the file's, so not while
    // the solver owns the document.
    C(Achievements, S::MenuAchievements, "", L::Frame,
      [](const Ctx &c) -> CommandState {
        return {!c.puzzle || !c.solverRunning, false};
      }),
    C(FilePrint, S::MenuFilePrint, "Ctrl+P", L::Frame, WithPuzzle),
    C(FilePrintDirect, S::MenuFilePrintDirect, "", L::Frame, WithPuzzle),
    C(FilePrintPreview, S::MenuFilePrintPreview, "", L::Frame, WithPuzzle),
    C(SaveMetafile, S::MenuSaveMetafile, "", L::Frame, WithPuzzle),
    C(SaveBmp, S::MenuSaveBmp, "", L::Frame, WithPuzzle),
    C(FileSend, S::MenuFileSend, "", L::Document, kLayer),
    C(Exit, S::MenuExit, "", L::Frame, Always),
    // Edit
    C(Undo, S::MenuUndo, "Ctrl+Z", L::Document, kLayer),
    C(Redo, S::MenuRedo, "Ctrl+Y", L::Document, kLayer),
    C(Cut, S::MenuCut, "Ctrl+X", L::View, kLayer),
    C(Copy, S::MenuCopy, "Ctrl+C", L::View, kLayer),
    C(Paste, S::MenuPaste, "Ctrl+V", L::View, kLayer),
    C(EditClear, S::MenuEditClear, "Del", L::View, kLayer),
    C(SelectAll, S::MenuSelectAll, "Ctrl+A", L::View, kLayer),
    C(ImportPicture, S::MenuImportPicture, "", L::View, kLayer),
    C(ClearPicture, S::MenuClearPicture, "", L::View, kLayer),
    C(InvertColours, S::MenuInvertColours, "", L::View, kLayer),
    C(RecountClues, S::MenuRecountClues, "", L::View, kLayer),
    C(PuzzleSize, S::MenuPuzzleSize, "", L::View, kLayer),
    Check(CropPicture, S::MenuCropPicture, "", L::View, kLayer),
    // The picture tools; every pane of a window uses the same one.
    Check(DrawPencil, S::MenuDrawPencil, "", L::View, kLayer),
    Check(DrawLine, S::MenuDrawLine, "", L::View, kLayer),
    Check(DrawRectangle, S::MenuDrawRectangle, "", L::View, kLayer),
    Check(DrawEllipse, S::MenuDrawEllipse, "", L::View, kLayer),
    Check(DrawFill, S::MenuDrawFill, "", L::View, kLayer),
    Check(PickColour, S::MenuPickColour, "", L::View, kLayer),
    Check(SelectArea, S::MenuSelectArea, "", L::View, kLayer),
    // View
    Check(ToolBar, S::MenuToolBar, "", L::Frame,
          [](const Ctx &c) -> CommandState {
            return {true, c.toolBarShown};
          }),
    Check(StatusBar, S::MenuStatusBar, "", L::Frame,
          [](const Ctx &c) -> CommandState {
            return {true, c.statusBarShown};
          }),
    Check(SizeBar, S::MenuSizeBar, "", L::Frame,
          [](const Ctx &c) -> CommandState {
            return {true, c.sizeBarShown};
          }),
    Check(PaletteBar, S::MenuPaletteBar, "", L::Frame,
          [](const Ctx &c) -> CommandState {
            return {true, c.paletteBarShown};
          }),
    // Without a puzzle being solved the item is disabled and its check shows the option.
    Check(StatisticsBar, S::MenuStatisticsBar, "", L::Application,
          [](const Ctx &c) -> CommandState {
            return {c.puzzle && (c.solverRunning || c.solvingMode), c.showStatisticsBar};
          }),
    Check(ClipboardBar, S::MenuClipboardBar, "", L::Application,
          [](const Ctx &c) -> CommandState {
            return {true, c.showClipboardBar};
          }),
    Check(VariantsBar, S::MenuVariantsBar, "", L::Application,
          [](const Ctx &c) -> CommandState {
            return {c.puzzle && c.variantsBarAllowed, c.showVariantsBar};
          }),
    C(CustomizeToolBars, S::MenuCustomizeToolBars, "", L::Frame, Always),
    C(ZoomIn, S::MenuZoomIn, "Ctrl++", L::View, kLayer),
    C(ZoomOut, S::MenuZoomOut, "Ctrl+-", L::View, kLayer),
    C(ZoomFit, S::MenuZoomFit, "", L::View, kLayer),
    Check(ShowGrid, S::MenuShowGrid, "", L::View, kLayer),
    Check(FullScreen, S::MenuFullScreen, "", L::Frame,
          [](const Ctx &c) -> CommandState {
            return {true, c.fullScreen};
          }),
    Check(NavigatorWindow, S::MenuNavigatorWindow, "", L::Application,
          [](const Ctx &c) -> CommandState {
            return {true, c.navigatorOpen};
          }),
    // Puzzle
    Check(SolveByHand, S::MenuSolveByHand, "F7", L::Document, kLayer),
    Check(EditPicture, S::MenuEditPicture, "F3", L::Document, kLayer),
    Check(EditNumbers, S::MenuEditNumbers, "F4", L::Document, kLayer),
    Check(Pause, S::MenuPause, "Pause", L::Document, kLayer),
    C(RestartGame, S::MenuRestartGame, "", L::Document, kLayer),
    C(Hint, S::MenuHint, "F2", L::Document, kLayer),
    Check(PencilTool, S::MenuPencilTool, "", L::View, kLayer),
    Check(RectangleTool, S::MenuRectangleTool, "", L::View, kLayer),
    Check(PixelTool, S::MenuPixelTool, "", L::View, kLayer),
    Check(RowHintTool, S::MenuRowHintTool, "", L::View, kLayer),
    Check(ColumnHintTool, S::MenuColumnHintTool, "", L::View, kLayer),
    Check(GuessMode, S::MenuGuessMode, "F9", L::Document, kLayer),
    C(AcceptGuesses, S::MenuAcceptGuesses, "F10", L::Document, kLayer),
    C(CancelGuesses, S::MenuCancelGuesses, "F11", L::Document, kLayer),
    C(CrossOut, S::MenuCrossOut, "", L::Document, kLayer),
    C(StartSolve, S::MenuStartSolve, "Ctrl+F5", L::Document, kLayer),
    C(ContinueSolve, S::MenuContinueSolve, "F5", L::Document, kLayer),
    C(StopSolve, S::MenuStopSolve, "Shift+F5", L::Document, kLayer),
    Check(FullAnalysis, S::MenuFullAnalysis, "F8", L::Document, kLayer),
    C(NextVariant, S::MenuNextVariant, "PgDown", L::Document, kLayer),
    C(PrevVariant, S::MenuPrevVariant, "PgUp", L::Document, kLayer),
    C(Style, S::MenuStyle, "", L::Application, PuzzleIdle),
    Check(PaletteColour0, S::ColourBlack, "", L::Frame, PaletteColourRule<0>),
    Check(PaletteColour1, S::ColourGray, "", L::Frame, PaletteColourRule<1>),
    Check(PaletteColour2, S::ColourSilver, "", L::Frame, PaletteColourRule<2>),
    Check(PaletteColour3, S::ColourMaroon, "", L::Frame, PaletteColourRule<3>),
    Check(PaletteColour4, S::ColourRed, "", L::Frame, PaletteColourRule<4>),
    Check(PaletteColour5, S::ColourOlive, "", L::Frame, PaletteColourRule<5>),
    Check(PaletteColour6, S::ColourYellow, "", L::Frame, PaletteColourRule<6>),
    Check(PaletteColour7, S::ColourGreen, "", L::Frame, PaletteColourRule<7>),
    Check(PaletteColour8, S::ColourLime, "", L::Frame, PaletteColourRule<8>),
    Check(PaletteColour9, S::ColourTeal, "", L::Frame, PaletteColourRule<9>),
    Check(PaletteColour10, S::ColourAqua, "", L::Frame, PaletteColourRule<10>),
    Check(PaletteColour11, S::ColourNavy, "", L::Frame, PaletteColourRule<11>),
    Check(PaletteColour12, S::ColourBlue, "", L::Frame, PaletteColourRule<12>),
    Check(PaletteColour13, S::ColourPurple, "", L::Frame, PaletteColourRule<13>),
    Check(PaletteColour14, S::ColourFuchsia, "", L::Frame, PaletteColourRule<14>),
    // Tools. The document's rules say nothing of the options and the default style: they
    // work with or without a puzzle, and the default style is a settings entry, not the
    // running solver's model.
    C(Options, S::MenuOptions, "", L::Application, Always),
    C(DefaultStyle, S::MenuDefaultStyle, "", L::Application, Always),
    Check(SeveralPuzzles, S::MenuSeveralPuzzles, "", L::Application,
          [](const Ctx &c) -> CommandState {
            return {true, c.severalPuzzles};
          }),
    Check(AutoJump, S::MenuAutoJump, "", L::Application,
          [](const Ctx &c) -> CommandState {
            return {true, c.autoJump};
          }),
    C(Players, S::MenuPlayers, "", L::Frame, Always),
    C(PlayerStatistics, S::MenuPlayerStatistics, "", L::Application, Always),
    // Window
    C(WindowCascade, S::MenuWindowCascade, "", L::Frame, WithPuzzle),
    C(WindowTile, S::MenuWindowTile, "", L::Frame, WithPuzzle),
    Check(WindowSplit, S::MenuWindowSplit, "", L::Frame,
          [](const Ctx &c) -> CommandState {
            return {c.puzzle, c.puzzle && c.split};
          }),
    // Help
    C(SolvingRules, S::MenuSolvingRules, "", L::Application, Always),
    C(TipOfTheDay, S::MenuTipOfTheDay, "", L::Application, Always),
    C(HotKeys, S::MenuHotKeys, "", L::Application, Always),
    C(HelpTopics, S::MenuHelpTopics, "F1", L::Application, Always),
    C(HomePage, S::MenuHomePage, "", L::Application, Always),
    C(DownloadPuzzles, S::MenuDownloadPuzzles, "", L::Application, Always),
    C(About, S::MenuAbout, "", L::Frame, Always),
};

}  // namespace

std::span<const CommandInfo> CommandTable() {
  return kCommands;
}

const CommandInfo *FindCommand(Command c) {
  const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                               [c](const CommandInfo &row) { return row.command == c; });
  return it == std::end(kCommands) ? nullptr : &*it;
}

}  // namespace quadrill
