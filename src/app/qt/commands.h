// The menu bar's layout: drop-down menus of commands from the command table.
#pragma once

#include <span>

#include "common/commands.h"
#include "common/string_ids.h"

namespace quadrill {

// How many recent files the File menu lists.
constexpr int kRecentFilesShown = 4;

enum class MenuEntryKind { Command, Separator, Submenu, EndSubmenu, RecentFiles };

// One line of the menu layout: a command (its caption, shortcut and check mark come from
// its row of the command table); a separator; the place of the recent-file entries; or the
// start (with its caption) and the end of a drop-down menu.
struct MenuEntry {
  MenuEntryKind kind = MenuEntryKind::Command;
  Command command = Command::FileNew;
  StrId caption = StrId::MenuFile;  // submenus only
};

// The menu bar, top to bottom.
std::span<const MenuEntry> MenuTable();

}  // namespace quadrill
