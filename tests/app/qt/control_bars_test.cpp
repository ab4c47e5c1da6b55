// The main frame's button bars: built from their tables, following the puzzle's mode, closed by
// the user, sized by the option, and their layout kept between runs.
#include <QDir>
#include <QToolButton>
#include <cstdlib>

#include "app/app_options.h"
#include "app/qt/statistics_bar.h"
#include "app/qt/tool_bars.h"
#include "app/qt/tool_bars_dialog.h"
#include "app_fixture.h"
#include "common/control_bars.h"
#include "common/strings.h"
#include "platform/qt/qsettings_store.h"

namespace quadrill::testing {
namespace {

constexpr ControlBar kButtonBars[] = {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving,
                                      ControlBar::Clipboard, ControlBar::Variants};
constexpr ControlBar kContextBars[] = {ControlBar::Drawing, ControlBar::Solving, ControlBar::Clipboard,
                                       ControlBar::Variants, ControlBar::Statistics};

class ControlBarsTest : public PuzzleWindowTest {
 protected:
  QToolBar *Bar(ControlBar id) { return app_->frame()->Bar(id); }
  // The bars shown, as their ids in the order above.
  std::vector<int> Shown() {
    std::vector<int> out;
    for (ControlBar id : kContextBars)
      if (!Bar(id)->isHidden()) out.push_back(CommandId(static_cast<Command>(id)));
    return out;
  }
  // Settings that outlive the program, as the "save options" choice keeps them.
  void KeepSettings() {
    QSettingsStore store(settings_);
    ASSERT_TRUE(store.CreateKey(ProfileSection(kSaveOptSection)));
    ASSERT_TRUE(store.WriteUInt32(ProfileSection(kSaveOptSection), kSaveOptionsEntry, 1));
  }
};

TEST_F(ControlBarsTest, ButtonsFollowTheTablesAndShareTheMenusActions) {
  OpenPuzzle(WritePuzzle("t.jcd", {"#.", ".#"}));
  for (ControlBar id : kButtonBars) {
    QToolBar *bar = Bar(id);
    ASSERT_NE(bar, nullptr) << CommandId(static_cast<Command>(id));
    const auto actions = bar->actions();
    const auto items = ToolBarItems(id);
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(items.size())) << CommandId(static_cast<Command>(id));
    for (size_t i = 0; i < items.size(); ++i) {
      QAction *a = actions[static_cast<qsizetype>(i)];
      EXPECT_EQ(a->isSeparator(), items[i].IsSeparator()) << i;
      if (items[i].IsSeparator()) continue;
      EXPECT_EQ(a, app_->frame()->Action(items[i].command)) << CommandId(items[i].command);
      const PromptParts parts = SplitPrompt(Str(*CommandPrompt(items[i].command)));
      EXPECT_EQ(a->iconText(), QString::fromUtf8(parts.caption.data(), static_cast<qsizetype>(parts.caption.size())));
      EXPECT_EQ(a->toolTip(), QString::fromUtf8(parts.tip.data(), static_cast<qsizetype>(parts.tip.size())));
      EXPECT_FALSE(a->icon().isNull()) << CommandId(items[i].command);
      auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(a));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->toolButtonStyle(),
                items[i].showText ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly)
          << CommandId(items[i].command);
    }
  }
  EXPECT_EQ(Bar(ControlBar::Drawing)->windowTitle(), "Инструменты рисования");
  EXPECT_EQ(Bar(ControlBar::Solving)->windowTitle(), "Инструменты решения");
  // A game: undo is off until a move; the shared action enables the button too.
  QAction *undo = app_->frame()->Action(Command::Undo);
  EXPECT_FALSE(undo->isEnabled());
  Cell(Qt::LeftButton, 0, 0);
  app_->frame()->UpdateCommandStates();
  EXPECT_TRUE(Bar(ControlBar::Standard)->widgetForAction(undo)->isEnabled());
}

TEST_F(ControlBarsTest, ContextBarsFollowTheModeOfTheActivePuzzle) {
  OpenPuzzle(WritePuzzle("m.jcd", {"#.", ".#"}));
  const std::vector<int> drawing{32793, 32795}, solving{32794, 32781}, none{};
  EXPECT_EQ(Shown(), solving) << "a game";
  app_->frame()->OnCommand(Command::StatisticsBar);
  EXPECT_EQ(Shown(), std::vector<int>{32794}) << "statistics switched off";
  app_->frame()->OnCommand(Command::StatisticsBar);
  EXPECT_EQ(Shown(), solving);
  app_->frame()->OnCommand(Command::EditPicture);
  EXPECT_EQ(Shown(), drawing) << "picture editing";
  app_->frame()->OnCommand(Command::ClipboardBar);
  EXPECT_EQ(Shown(), std::vector<int>{32793}) << "clipboard bar switched off";
  EXPECT_FALSE(app_->frame()->StateOf(Command::ClipboardBar).checked);
  app_->frame()->OnCommand(Command::ClipboardBar);
  EXPECT_EQ(Shown(), drawing);
  app_->frame()->OnCommand(Command::EditNumbers);
  EXPECT_EQ(Shown(), none) << "clue editing";
}

TEST_F(ControlBarsTest, ClosingABarLeavesItsModeOrTurnsItsOptionOff) {
  OpenPuzzle(WritePuzzle("c.jcd", {"#.", ".#"}));
  app_->frame()->OnCommand(Command::EditPicture);
  Bar(ControlBar::Clipboard)->toggleViewAction()->trigger();
  EXPECT_FALSE(app_->options().showClipboardBar);
  EXPECT_FALSE(doc_->editNumbers) << "the picture is still edited";
  EXPECT_EQ(Shown(), std::vector<int>{32793});
  Bar(ControlBar::Drawing)->toggleViewAction()->trigger();
  EXPECT_TRUE(doc_->editNumbers);
  EXPECT_EQ(Shown(), std::vector<int>{});
}

TEST_F(ControlBarsTest, TheLargeButtonsOptionSizesEveryBarAtOnce) {
  OpenPuzzle(WritePuzzle("l.jcd", {"#.", ".#"}));
  for (const bool large : {true, false}) {
    app_->options().largeToolbarButtons = large;
    app_->applyOptionsToViews();
    for (ControlBar id : kButtonBars)
      EXPECT_EQ(Bar(id)->iconSize(), large ? QSize(24, 24) : QSize(16, 16)) << CommandId(static_cast<Command>(id));
  }
}

TEST_F(ControlBarsTest, TheToolBarsDialogListsTheCustomisableBarsAndSetsTheButtonSize) {
  OpenPuzzle(WritePuzzle("g.jcd", {"#.", ".#"}));
  QStringList listed;
  ModalScript answer({[&](QDialog &d) {
    auto *dialog = qobject_cast<CToolBarsDlg *>(&d);
    if (!dialog) return false;
    for (int i = 0; i < dialog->bars()->count(); ++i) listed << dialog->bars()->item(i)->text();
    dialog->sizeChoice()->setCurrentIndex(1);  // "крупные значки", at once
    for (ControlBar id : kButtonBars) EXPECT_EQ(Bar(id)->iconSize(), QSize(24, 24));
    return ClickButton(d, "Закрыть");
  }});
  app_->frame()->OnCommand(Command::CustomizeToolBars);
  EXPECT_TRUE(answer.done());
  EXPECT_EQ(listed, (QStringList{"Стандартная", "Инструменты рисования", "Инструменты решения"}));
  EXPECT_TRUE(app_->options().largeToolbarButtons);
}

TEST_F(ControlBarsTest, AMovedBarSurvivesARestartAndContextBarsStartHidden) {
  KeepSettings();
  OpenPuzzle(WritePuzzle("r.jcd", {"#.", ".#"}));
  app_->frame()->OnCommand(Command::EditPicture);
  ASSERT_FALSE(Bar(ControlBar::Drawing)->isHidden());
  app_->frame()->addToolBar(Qt::BottomToolBarArea, Bar(ControlBar::Standard));
  app_->Exit();
  app_.reset();
  // The next run starts with no puzzle: the standard bar is where it was left, the context bars hidden.
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  EXPECT_EQ(app_->frame()->toolBarArea(Bar(ControlBar::Standard)), Qt::BottomToolBarArea);
  EXPECT_FALSE(Bar(ControlBar::Standard)->isHidden());
  EXPECT_EQ(Shown(), std::vector<int>{});
}

TEST_F(ControlBarsTest, ADamagedLayoutGivesTheDefaults) {
  KeepSettings();
  {
    QSettingsStore store(settings_);
    ASSERT_TRUE(store.CreateKey(ProfileSection("ControlBars")));
    ASSERT_TRUE(store.WriteBinary(ProfileSection("ControlBars"), "State", {0xde, 0xad, 0xbe, 0xef, 1, 2, 3}));
  }
  OpenPuzzle(WritePuzzle("d.jcd", {"#.", ".#"}));
  EXPECT_EQ(app_->frame()->toolBarArea(Bar(ControlBar::Standard)), Qt::TopToolBarArea);
  EXPECT_FALSE(Bar(ControlBar::Standard)->isHidden());
  EXPECT_EQ(Shown(), (std::vector<int>{32794, 32781})) << "a game shows the solving tools and the statistics";
}

TEST_F(ControlBarsTest, TheStatisticsBarShowsTheGameAndSetsItsOptions) {
  // Row 0 is "#.": one black cell of two.
  OpenPuzzle(WritePuzzle("st.jcd", {"#.", ".#"}));
  CStatisticsBar *stats = app_->frame()->statisticsBar();
  ASSERT_EQ(stats->Attached(), doc_);
  EXPECT_EQ(stats->FigureText("filled"), "0%");
  EXPECT_EQ(stats->FigureText("variants"), "0");
  Cell(Qt::LeftButton, 0, 0);
  app_->frame()->UpdateCommandStates();
  EXPECT_EQ(stats->FigureText("filled"), QString("%1%").arg(doc_->model().progressPercent));
  EXPECT_GT(doc_->model().progressPercent, 0);
  EXPECT_EQ(stats->FigureText("rowErrors"), "0");
  // The switches write their options.
  const struct {
    const char *text;
    bool AppOptions::*option;
    bool after;
  } cases[] = {{"Не показывать", &AppOptions::hideSolutionErrors, true},
               {"Подчеркивать при фокусе", &AppOptions::underlineFocusedNumbers, false},
               {"Ручная", &AppOptions::autoMarkNumbers, false},
               {"Авто", &AppOptions::autoMarkNumbers, true}};
  for (const auto &c : cases) {
    QAbstractButton *box = nullptr;
    for (auto *b : stats->findChildren<QAbstractButton *>())
      if (b->text() == c.text) box = b;
    ASSERT_NE(box, nullptr) << c.text;
    box->click();
    EXPECT_EQ(app_->options().*c.option, c.after) << c.text;
  }
  // Closed by the user, it stays away until the menu brings it back.
  stats->toggleViewAction()->trigger();
  EXPECT_FALSE(app_->options().showStatisticsBar);
  EXPECT_TRUE(stats->isHidden());
  EXPECT_EQ(stats->Attached(), nullptr);
}

// QUADRILL_SHOT_DIR=folder, under an X server, grabs the bars in picture editing and in a game
// with small and large buttons, to look at them.
TEST_F(ControlBarsTest, Shots) {
  const char *dir = std::getenv("QUADRILL_SHOT_DIR");
  if (!dir || !*dir || QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs QUADRILL_SHOT_DIR and X";
  QDir().mkpath(dir);
  OpenPuzzle(WritePuzzle("s.jcd", {"#..#.", ".###.", "#####", "..#..", ".###."}));
  app_->frame()->resize(1200, 700);
  app_->frame()->show();
  for (const bool large : {false, true}) {
    app_->options().largeToolbarButtons = large;
    app_->applyOptionsToViews();
    for (const Command mode : {Command::EditPicture, Command::SolveByHand}) {
      app_->frame()->OnCommand(mode);
      QApplication::processEvents();
      const QString name = QStringLiteral("%1/bars-%2-%3.png")
                               .arg(QString::fromUtf8(dir), mode == Command::EditPicture ? "picture" : "solving",
                                    large ? "large" : "small");
      EXPECT_TRUE(app_->frame()->grab().save(name)) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace quadrill::testing
