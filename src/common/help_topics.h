#pragma once

// The help topics the program opens by number: the menu's help commands, the start page's
// links and the "Справка" buttons of the dialogs.
namespace quadrill {

enum class HelpTopic : int {
  Contents = 0,        // the help window's table of contents
  HotKeys = 102,       // "Горячие клавиши"
  Overview = 104,      // what the program can do
  ImportPicture = 105, // turning a picture into a puzzle
  DefaultStyle = 106,  // the default appearance dialog
  Game = 107,          // playing a puzzle by hand
  AutoSolve = 108,     // the automatic solver
  Options = 121,       // the options dialog (numbered after the dialog)
};

}  // namespace quadrill
