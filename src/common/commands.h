// The program's commands: their ids and one table of caption, shortcut, check mark, handling layer and enabling rule.
#pragma once

#include <span>

#include "common/string_ids.h"

namespace quadrill {

// Every command of the menus, accelerators and tool bars. The values are the resource
// numbers: saved tool-bar layouts and the string table use them, so they never change.
enum class Command : int {
  // File
  FileNew = 57600,
  FileOpen = 57601,
  OpenSamples = 40210,  // the open prompt in the folder of the sample puzzles
  FileClose = 57602,
  FileSave = 57603,
  FileSaveAs = 57604,
  FilePrint = 57607,
  FilePrintDirect = 57608,
  FilePrintPreview = 57609,
  SaveMetafile = 32786,
  SaveBmp = 32802,
  FileSaveCopyAs = 57611,
  FileSend = 57612,
  // The recent-file entries form a range whose captions are made at run time; they have no row.
  RecentFileFirst = 57616,
  RecentFileLast = 57631,
  Properties = 40065,
  Achievements = 40095,
  Exit = 57665,
  // Edit
  EditClear = 57632,
  Copy = 57634,
  Cut = 57635,
  Paste = 57637,
  SelectAll = 57642,
  Undo = 57643,
  Redo = 57644,
  ImportPicture = 32801,
  ClearPicture = 32777,
  InvertColours = 40074,
  RecountClues = 40091,
  PuzzleSize = 40002,
  CropPicture = 40072,
  // The picture tools of picture-editing mode (the crop tool is CropPicture).
  DrawPencil = 32791,
  DrawLine = 32787,
  DrawRectangle = 32788,
  DrawEllipse = 32789,
  DrawFill = 32792,
  PickColour = 32790,
  SelectArea = 32796,
  // View
  ToolBar = 59392,
  StatusBar = 59393,
  SizeBar = 32780,
  StatisticsBar = 32781,
  PaletteBar = 32783,
  ClipboardBar = 40100,
  VariantsBar = 40101,
  CustomizeToolBars = 40085,
  ZoomIn = 40080,
  ZoomOut = 40081,
  ZoomFit = 40082,
  ShowGrid = 40088,
  FullScreen = 40090,
  NavigatorWindow = 40063,
  // Puzzle
  SolveByHand = 40018,
  EditPicture = 32773,
  EditNumbers = 32772,
  Pause = 40044,
  // Beyond the classic set: the number lies outside the range the resources used.
  RestartGame = 40200,
  Hint = 40084,
  PencilTool = 40066,
  RectangleTool = 40092,
  PixelTool = 40093,
  RowHintTool = 40067,
  ColumnHintTool = 40068,
  GuessMode = 40069,
  AcceptGuesses = 40070,
  CancelGuesses = 40071,
  CrossOut = 40073,
  StartSolve = 32784,
  ContinueSolve = 32800,
  StopSolve = 32785,
  FullAnalysis = 40037,
  NextVariant = 40035,
  PrevVariant = 40036,
  Style = 40001,
  // The palette's colours 0-14, chosen from the menu as from the palette bar.
  PaletteColour0 = 40003,
  PaletteColour1 = 40004,
  PaletteColour2 = 40005,
  PaletteColour3 = 40006,
  PaletteColour4 = 40007,
  PaletteColour5 = 40008,
  PaletteColour6 = 40009,
  PaletteColour7 = 40010,
  PaletteColour8 = 40011,
  PaletteColour9 = 40012,
  PaletteColour10 = 40013,
  PaletteColour11 = 40014,
  PaletteColour12 = 40015,
  PaletteColour13 = 40016,
  PaletteColour14 = 40017,
  // Tools
  Options = 40040,
  DefaultStyle = 40079,
  SeveralPuzzles = 40098,
  AutoJump = 40062,
  Players = 40094,
  PlayerStatistics = 40097,
  // Window
  WindowCascade = 57650,
  WindowTile = 57651,
  WindowSplit = 57653,
  // Help
  SolvingRules = 40064,
  TipOfTheDay = 40058,
  HotKeys = 40057,
  HelpTopics = 32803,
  HomePage = 32804,
  DownloadPuzzles = 40089,
  About = 57664,
};

// The resource number, for saved layouts and logs.
constexpr int CommandId(Command c) {
  return static_cast<int>(c);
}

// The recent-file entry a command opens (0 = the newest), or -1 when it is none.
constexpr int RecentFileIndex(Command c) {
  const int id = CommandId(c);
  return id >= CommandId(Command::RecentFileFirst) && id <= CommandId(Command::RecentFileLast)
             ? id - CommandId(Command::RecentFileFirst)
             : -1;
}
constexpr Command RecentFileCommand(int index) {
  return static_cast<Command>(CommandId(Command::RecentFileFirst) + index);
}

// The palette colour a command selects (0-14), or -1 when it is none.
constexpr int PaletteColourIndex(Command c) {
  const int id = CommandId(c);
  return id >= CommandId(Command::PaletteColour0) && id <= CommandId(Command::PaletteColour14)
             ? id - CommandId(Command::PaletteColour0)
             : -1;
}
constexpr Command PaletteColourCommand(int index) {
  return static_cast<Command>(CommandId(Command::PaletteColour0) + index);
}

// Who handles a command, asked in this order: the active puzzle pane, its document, the
// main frame (and the puzzle's child frame), the application object.
enum class CommandLayer { View, Document, Frame, Application };

struct CommandState {
  bool enabled = false;
  bool checked = false;
  bool operator==(const CommandState &) const = default;
};

// What the enabling rules of the table read: the active puzzle and the frame's switches.
// The main frame fills it before it asks the rules.
struct CommandContext {
  bool puzzle = false;         // a puzzle window is active
  bool solverRunning = false;  // the automatic solver runs on it
  bool solvingMode = false;
  bool split = false;               // its window is split into panes
  bool variantsBarAllowed = false;  // the document's rule for the variants bar
  bool statusBarShown = false;
  bool toolBarShown = false;  // the standard bar
  bool paletteBarShown = false;
  bool sizeBarShown = false;
  bool paletteEnabled = false;  // the palette bar offers colours (a puzzle is attached)
  int currentColour = 0;        // the palette bar's current colour
  unsigned offeredColours = 0;  // bit c: the palette bar offers colour c
  bool fullScreen = false;
  // Application options the check marks show.
  bool severalPuzzles = false;
  bool autoJump = false;
  bool showVariantsBar = false;
  bool showStatisticsBar = false;
  bool showClipboardBar = false;
  bool navigatorOpen = false;  // the start page's window is open
};

// An enabling and checking rule. A row without one leaves the answer to its handling
// layer's own state (the view's or the document's commandState), which the context does not hold.
using CommandRule = CommandState (*)(const CommandContext &);

// One row of the command table.
struct CommandInfo {
  Command command;
  StrId caption;         // the menu text; "&" marks the access key
  const char *shortcut;  // QKeySequence's portable text form, "" for none
  bool checkable;
  CommandLayer layer;
  CommandRule rule;
};

// Every command, one row each.
std::span<const CommandInfo> CommandTable();
// The row of a command; null for an id without one (the recent-file range).
const CommandInfo *FindCommand(Command c);

}  // namespace quadrill
