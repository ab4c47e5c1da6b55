// The program's commands (ids, menu captions, accelerators) and the menu bar as one table.
#pragma once

#include <span>

namespace quadrill {

namespace cmd {
constexpr int FileNew = 57600, FileOpen = 57601, FileClose = 57602, FileSave = 57603, FileSaveAs = 57604;
constexpr int FilePrint = 57607, FilePrintPreview = 57609, FileSaveCopyAs = 57611, FileSend = 57612;
constexpr int RecentFirst = 57616, RecentLast = 57631, RecentShown = 4;
constexpr int Undo = 57643, Redo = 57644, Cut = 57635, Copy = 57634, Paste = 57637, SelectAll = 57642;
constexpr int WindowCascade = 57650, WindowTile = 57651, WindowSplit = 57653;
constexpr int About = 57664, Exit = 57665;
constexpr int ToolBar = 59392, StatusBar = 59393;
constexpr int Style = 40001, Options = 40040, DefaultStyle = 40079, SeveralPuzzles = 40098, AutoJump = 40062;
constexpr int SolveByHand = 40018, EditPicture = 32773, EditNumbers = 32772, Pause = 40044;
constexpr int StartSolve = 32784, ContinueSolve = 32800, StopSolve = 32785, FullAnalysis = 40037;
constexpr int NextVariant = 40035, PrevVariant = 40036, Hint = 40084, Properties = 40065, Achievements = 40095;
constexpr int StatisticsBar = 32781, FullScreen = 40090;
constexpr int CrossOut = 40073, AcceptGuesses = 40070, CancelGuesses = 40071, GuessMode = 40069;
constexpr int Players = 40094, PlayerStatistics = 40097, PaletteBar = 32783, VariantsBar = 40101;
}  // namespace cmd

enum class MenuEntryKind { Command, Separator, Submenu, EndSubmenu, RecentFiles };

// One line of the menu table: a command with its caption (the "&" marks the access key),
// its shortcut in QKeySequence's portable form, and whether it shows a check mark; or a
// separator; or the start and end of a drop-down menu.
struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::Command;
  int id = 0;
  const char *caption = "";
  const char *shortcut = "";
  bool checkable = false;
};

// The menu bar, top to bottom.
std::span<const MenuEntry> MenuTable();

}  // namespace quadrill
