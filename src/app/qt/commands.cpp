// The menu bar's layout: each drop-down menu and the commands it lists, in order.
#include "app/qt/commands.h"

namespace quadrill {

namespace {

using K = MenuEntryKind;
using S = StrId;

constexpr MenuEntry C(Command c) {
  return {K::Command, c, S::MenuFile};
}
constexpr MenuEntry Sub(StrId caption) {
  return {K::Submenu, Command::FileNew, caption};
}
constexpr MenuEntry End() {
  return {K::EndSubmenu, Command::FileNew, S::MenuFile};
}
constexpr MenuEntry Sep() {
  return {K::Separator, Command::FileNew, S::MenuFile};
}
// The recent files, numbered from 1, between the two separators around it.
constexpr MenuEntry Recent() {
  return {K::RecentFiles, Command::RecentFileFirst, S::MenuFile};
}

constexpr MenuEntry kMenu[] = {
    Sub(S::MenuFile),
    C(Command::FileNew),
    C(Command::FileOpen),
    C(Command::OpenSamples),
    C(Command::FileClose),
    C(Command::FileSave),
    C(Command::FileSaveAs),
    C(Command::FileSaveCopyAs),
    C(Command::SaveMetafile),
    C(Command::SaveBmp),
    Sep(),
    C(Command::Properties),
    C(Command::Achievements),
    Sep(),
    C(Command::FilePrint),
    C(Command::FilePrintPreview),
    C(Command::FileSend),
    Sep(),
    Recent(),
    Sep(),
    C(Command::Exit),
    End(),

    Sub(S::MenuEdit),
    C(Command::Undo),
    C(Command::Redo),
    Sep(),
    C(Command::Cut),
    C(Command::Copy),
    C(Command::Paste),
    C(Command::EditClear),
    C(Command::SelectAll),
    Sep(),
    C(Command::ImportPicture),
    C(Command::ClearPicture),
    C(Command::InvertColours),
    C(Command::RecountClues),
    C(Command::PuzzleSize),
    End(),

    Sub(S::MenuView),
    C(Command::ToolBar),
    C(Command::StatusBar),
    C(Command::SizeBar),
    C(Command::PaletteBar),
    C(Command::StatisticsBar),
    C(Command::ClipboardBar),
    C(Command::VariantsBar),
    C(Command::CustomizeToolBars),
    Sep(),
    C(Command::ZoomIn),
    C(Command::ZoomOut),
    C(Command::ZoomFit),
    C(Command::ShowGrid),
    Sep(),
    C(Command::FullScreen),
    C(Command::NavigatorWindow),
    End(),

    Sub(S::MenuPuzzle),
    C(Command::SolveByHand),
    C(Command::EditPicture),
    C(Command::EditNumbers),
    Sep(),
    C(Command::Pause),
    C(Command::RestartGame),
    C(Command::Hint),
    C(Command::PencilTool),
    C(Command::RectangleTool),
    C(Command::PixelTool),
    C(Command::RowHintTool),
    C(Command::ColumnHintTool),
    C(Command::GuessMode),
    C(Command::AcceptGuesses),
    C(Command::CancelGuesses),
    C(Command::CrossOut),
    Sep(),
    Sub(S::MenuDrawing),
    C(Command::DrawPencil),
    C(Command::DrawLine),
    C(Command::DrawRectangle),
    C(Command::DrawEllipse),
    C(Command::DrawFill),
    C(Command::PickColour),
    C(Command::SelectArea),
    C(Command::CropPicture),
    End(),
    Sub(S::MenuSolve),
    C(Command::StartSolve),
    C(Command::ContinueSolve),
    C(Command::StopSolve),
    C(Command::FullAnalysis),
    End(),
    Sub(S::MenuVariant),
    C(Command::NextVariant),
    C(Command::PrevVariant),
    End(),
    Sub(S::MenuPaletteColours),
    C(Command::PaletteColour0),
    C(Command::PaletteColour1),
    C(Command::PaletteColour2),
    C(Command::PaletteColour3),
    C(Command::PaletteColour4),
    C(Command::PaletteColour5),
    C(Command::PaletteColour6),
    C(Command::PaletteColour7),
    C(Command::PaletteColour8),
    C(Command::PaletteColour9),
    C(Command::PaletteColour10),
    C(Command::PaletteColour11),
    C(Command::PaletteColour12),
    C(Command::PaletteColour13),
    C(Command::PaletteColour14),
    End(),
    Sep(),
    C(Command::Style),
    End(),

    Sub(S::MenuTools),
    C(Command::Options),
    C(Command::DefaultStyle),
    C(Command::SeveralPuzzles),
    C(Command::AutoJump),
    Sep(),
    C(Command::Players),
    C(Command::PlayerStatistics),
    End(),

    Sub(S::MenuWindow),
    C(Command::WindowCascade),
    C(Command::WindowTile),
    C(Command::WindowSplit),
    End(),

    Sub(S::MenuHelp),
    C(Command::SolvingRules),
    C(Command::TipOfTheDay),
    C(Command::HotKeys),
    C(Command::HelpTopics),
    Sep(),
    C(Command::HomePage),
    C(Command::DownloadPuzzles),
    Sep(),
    C(Command::About),
    End(),
};

}  // namespace

std::span<const MenuEntry> MenuTable() {
  return kMenu;
}

}  // namespace quadrill
