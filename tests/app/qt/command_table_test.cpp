// The command table, the status pane table and the menu layout agree with each other and with the string table.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QString>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/qt/command_icons.h"
#include "app/qt/commands.h"
#include "app/qt/quadrill_app.h"
#include "common/commands.h"
#include "common/control_bars.h"
#include "common/status_panes.h"
#include "common/strings.h"

namespace quadrill {
namespace {

TEST(CommandTable, IdsAreUniqueAndFindable) {
  std::set<int> ids;
  for (const CommandInfo &row : CommandTable()) {
    EXPECT_TRUE(ids.insert(CommandId(row.command)).second) << "twice: " << CommandId(row.command);
    ASSERT_NE(FindCommand(row.command), nullptr);
    EXPECT_EQ(FindCommand(row.command)->command, row.command);
    EXPECT_LT(RecentFileIndex(row.command), 0) << CommandId(row.command) << " lies in the recent-file range";
  }
  EXPECT_EQ(FindCommand(Command::RecentFileFirst), nullptr);
}

TEST(CommandTable, EveryCaptionIsInTheStringTable) {
  for (const CommandInfo &row : CommandTable()) EXPECT_FALSE(Str(row.caption).empty()) << CommandId(row.command);
  for (const MenuEntry &e : MenuTable()) {
    if (e.kind == MenuEntryKind::Submenu) {
      EXPECT_FALSE(Str(e.caption).empty());
    }
  }
}

TEST(CommandTable, ShortcutsAreUniqueAndReadable) {
  std::map<std::string, int> seen;
  for (const CommandInfo &row : CommandTable()) {
    const std::string text = row.shortcut;
    if (text.empty()) continue;
    const auto [it, fresh] = seen.emplace(text, CommandId(row.command));
    EXPECT_TRUE(fresh) << text << " on " << it->second << " and " << CommandId(row.command);
    const QKeySequence keys(QString::fromStdString(text), QKeySequence::PortableText);
    EXPECT_EQ(keys.count(), 1) << text;
    EXPECT_EQ(keys.toString(QKeySequence::PortableText).toStdString(), text);
  }
}

TEST(CommandTable, FrameAndApplicationRowsCarryTheirRule) {
  // The view and the document know their own state; the frame and the application read the
  // rule of the row.
  for (const CommandInfo &row : CommandTable()) {
    if (row.layer == CommandLayer::Frame || row.layer == CommandLayer::Application) {
      EXPECT_NE(row.rule, nullptr) << CommandId(row.command);
    }
  }
}

TEST(CommandTable, RulesReadTheContext) {
  const auto state = [](Command c, const CommandContext &ctx) { return FindCommand(c)->rule(ctx); };
  CommandContext none;
  CommandContext idle;
  idle.puzzle = true;
  CommandContext running = idle;
  running.solverRunning = true;
  EXPECT_EQ(state(Command::FileNew, none), (CommandState{true, false}));
  EXPECT_EQ(state(Command::FileSave, none), CommandState{});
  EXPECT_EQ(state(Command::FileSave, idle), (CommandState{true, false}));
  EXPECT_EQ(state(Command::FileSave, running), CommandState{}) << "the solver owns the model";
  EXPECT_EQ(state(Command::Achievements, none), (CommandState{true, false}));
  EXPECT_EQ(state(Command::Achievements, running), CommandState{});
  EXPECT_EQ(state(Command::FileClose, running), (CommandState{true, false}));
  EXPECT_EQ(state(Command::FilePrint, idle), (CommandState{true, false}));
  EXPECT_EQ(state(Command::SaveBmp, none), CommandState{}) << "no puzzle to export";
  CommandContext options = none;
  options.showStatisticsBar = true;
  options.autoJump = true;
  EXPECT_EQ(state(Command::StatisticsBar, options), (CommandState{false, true}));
  EXPECT_EQ(state(Command::AutoJump, options), (CommandState{true, true}));
  CommandContext split = idle;
  split.split = true;
  EXPECT_EQ(state(Command::WindowSplit, split), (CommandState{true, true}));
  EXPECT_EQ(state(Command::WindowSplit, none), CommandState{});
}

TEST(MenuLayout, EveryCommandHasARowAndAppearsOnce) {
  std::set<Command> listed;
  int depth = 0;
  int recentPlaces = 0;
  for (const MenuEntry &e : MenuTable()) {
    switch (e.kind) {
      case MenuEntryKind::Command:
        EXPECT_NE(FindCommand(e.command), nullptr) << CommandId(e.command);
        EXPECT_TRUE(listed.insert(e.command).second) << "twice in the menus: " << CommandId(e.command);
        EXPECT_GT(depth, 0);
        break;
      case MenuEntryKind::Submenu:
        ++depth;
        break;
      case MenuEntryKind::EndSubmenu:
        EXPECT_GT(depth, 0);
        --depth;
        break;
      case MenuEntryKind::RecentFiles:
        ++recentPlaces;
        break;
      case MenuEntryKind::Separator:
        break;
    }
  }
  EXPECT_EQ(depth, 0) << "every drop-down menu ends";
  EXPECT_EQ(recentPlaces, 1);
}

TEST(StatusPaneTable, PanesAreUniqueAndTheirFormatsExist) {
  const StatusPane all[] = {StatusPane::Clock,   StatusPane::CellPosition, StatusPane::ShapeSize,
                            StatusPane::Variant, StatusPane::PuzzleSize,   StatusPane::ClueValue,
                            StatusPane::Player};
  std::set<int> ids;
  for (const StatusPaneInfo &row : StatusPaneTable()) {
    EXPECT_TRUE(ids.insert(static_cast<int>(row.pane)).second) << static_cast<int>(row.pane);
    if (row.format) {
      EXPECT_FALSE(Str(*row.format).empty()) << static_cast<int>(row.pane);
    }
    EXPECT_GT(row.minWidth, 0);
  }
  EXPECT_EQ(ids.size(), std::size(all));
  for (StatusPane pane : all) EXPECT_EQ(PaneInfo(pane).pane, pane);
  // The player's name comes first and the clock last, after the message pane.
  EXPECT_EQ(StatusPaneTable().front().pane, StatusPane::Player);
  EXPECT_EQ(StatusPaneTable().back().pane, StatusPane::Clock);
  EXPECT_EQ(Str(*PaneInfo(StatusPane::CellPosition).format), "(%d,%d) (%d,%d)");
}

}  // namespace
}  // namespace quadrill

namespace quadrill {
namespace {

// Every command a bar can hold has its own picture in the program's resources, and it draws at
// both bar sizes. (The program's resources are linked into this test by the app library.)
TEST(CommandIcons, EveryBarCommandHasAPictureThatDraws) {
  QuadrillApp::InitResources();
  std::vector<int> barCommands;
  for (ControlBar bar : {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving, ControlBar::Clipboard,
                         ControlBar::Variants})
    for (const ToolBarItem &item : ToolBarItems(bar))
      if (!item.IsSeparator()) barCommands.push_back(CommandId(item.command));
  ASSERT_FALSE(barCommands.empty());
  std::set<QString> paths;
  for (int id : barCommands) {
    const QString path = CommandIconPath(static_cast<Command>(id));
    ASSERT_FALSE(path.isEmpty()) << id;
    EXPECT_TRUE(paths.insert(path).second) << "one picture for two commands: " << id;
    const QIcon icon = CommandIcon(static_cast<Command>(id));
    for (int size : {16, 24}) {
      const QImage image = icon.pixmap(size, size).toImage();
      ASSERT_FALSE(image.isNull()) << id;
      int inked = 0;
      for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
      EXPECT_GT(inked, size * size / 20) << id << " draws almost nothing at " << size;
    }
  }
  EXPECT_TRUE(CommandIconPath(Command::About).isEmpty());
}

}  // namespace
}  // namespace quadrill
