// The main frame's button bars: built from their tables, following the puzzle's mode, closed by
// the user, sized by the option, and their layout kept between runs.
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <cstdio>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSplitter>
#include <QToolButton>
#include <cstdlib>

#include "app/app_options.h"
#include "app/qt/buttons_dialog.h"
#include "app/qt/keep_puzzle_dialog.h"
#include "app/qt/palette_bar.h"
#include "app/qt/size_bar.h"
#include "app/qt/statistics_bar.h"
#include "app/qt/tool_bars.h"
#include "app/qt/tool_bars_dialog.h"
#include "app_fixture.h"
#include "common/control_bars.h"
#include "common/strings.h"
#include "platform/qt/qsettings_store.h"
#include "view/qt/child_frame.h"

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
      EXPECT_EQ(a->toolTip(), QString::fromUtf8(parts.caption.data(), static_cast<qsizetype>(parts.caption.size())));
      EXPECT_EQ(a->statusTip(), QString::fromUtf8(parts.tip.data(), static_cast<qsizetype>(parts.tip.size())));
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
    EXPECT_TRUE(dialog->customizeButton()->isEnabled());
    EXPECT_FALSE(d.windowFlags().testFlag(Qt::WindowContextHelpButtonHint)) << "no help button";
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


// The commands of the bar's buttons, in the bar's order (0 a separator).
std::vector<int> BarCommands(QToolBar *bar) {
  std::vector<int> out;
  for (QAction *a : bar->actions()) out.push_back(a->isSeparator() ? 0 : a->data().toInt());
  return out;
}

TEST_F(ControlBarsTest, ACustomisedBarSurvivesARestart) {
  KeepSettings();
  OpenPuzzle(WritePuzzle("b.jcd", {"#.", ".#"}));
  app_->frame()->OnCommand(Command::EditPicture);
  // "Инструменты рисования": the fill goes, the line moves to the top, the pencil cannot go.
  bool removeEnabledOnPencil = true;
  const ModalScript::Handler edit = [&](QDialog &d) {
    auto *editor = qobject_cast<CButtonsDlg *>(&d);
    if (!editor) return false;
    EXPECT_EQ(d.windowTitle(), "Настройка панели: Инструменты рисования");
    editor->current()->setCurrentRow(0);
    removeEnabledOnPencil = editor->removeButton()->isEnabled();
    editor->current()->setCurrentRow(1);  // the fill
    editor->removeButton()->click();
    // The line is at place 7 now; four moves up bring it to place 3.
    editor->current()->setCurrentRow(7);
    EXPECT_EQ(editor->current()->currentItem()->text(), "Отрезок");
    for (int i = 0; i < 4; ++i) editor->upButton()->click();
    return ClickButton(d, "Закрыть");
  };
  // The editor runs inside the tools dialog's handler, which a script of its own answers.
  const auto customizeDrawing = [](ModalScript::Handler inner) -> ModalScript::Handler {
    return [inner](QDialog &d) {
      auto *tools = qobject_cast<CToolBarsDlg *>(&d);
      if (!tools) return false;
      ModalScript editor({inner});
      tools->bars()->setCurrentRow(1);
      tools->customizeButton()->click();
      EXPECT_TRUE(editor.done());
      return ClickButton(d, "Закрыть");
    };
  };
  ModalScript answer({customizeDrawing(edit)});
  app_->frame()->OnCommand(Command::CustomizeToolBars);
  ASSERT_TRUE(answer.done());
  EXPECT_FALSE(removeEnabledOnPencil);
  const std::vector<int> expected{32791, 0, 32790, 32787, 40074, 40072, 32796, 0, 32788, 32789, 0, 32801};
  EXPECT_EQ(BarCommands(Bar(ControlBar::Drawing)), expected);
  app_->Exit();
  {
    // The set is saved under the name the drawing bar always had, and reads back.
    QSettingsStore store(settings_);
    const auto text = store.ReadText(ProfileSection("ControlBarsState"), "SolveToolBar");
    ASSERT_TRUE(text.has_value());
    const auto set = ButtonSet::Decode(ControlBar::Drawing, *text);
    ASSERT_TRUE(set.has_value()) << *text;
    EXPECT_EQ(set->items(), (std::vector<int>{0, 2, 3, 8, 4, 5, 6, 7, 9, 10, 11, 12}));
    EXPECT_TRUE(store.ReadText(ProfileSection("ControlBarsState"), "DrawToolBar").has_value()) << "the solving tools";
    EXPECT_TRUE(store.ReadText(ProfileSection("ControlBarsState"), "ToolBar").has_value());
  }
  app_.reset();
  OpenPuzzle(WritePuzzle("b2.jcd", {"#.", ".#"}));
  EXPECT_EQ(BarCommands(Bar(ControlBar::Drawing)), expected);
  // Reset brings the whole table back.
  ModalScript reset({customizeDrawing([](QDialog &d) {
    if (!qobject_cast<CButtonsDlg *>(&d)) return false;
    ClickButton(d, "Сбросить");
    return ClickButton(d, "Закрыть");
  })});
  app_->frame()->OnCommand(Command::CustomizeToolBars);
  ASSERT_TRUE(reset.done());
  std::vector<int> table;
  for (const ToolBarItem &i : ToolBarItems(ControlBar::Drawing)) table.push_back(CommandId(i.command));
  EXPECT_EQ(BarCommands(Bar(ControlBar::Drawing)), table);
}

TEST_F(ControlBarsTest, AfterARunThatEndedInAGameTheContextBarsWaitForAPuzzle) {
  KeepSettings();
  OpenPuzzle(WritePuzzle("g1.jcd", {"#.", ".#"}));
  ASSERT_EQ(Shown(), (std::vector<int>{32794, 32781})) << "the run ends in a game";
  const QString path = WritePuzzle("g2.jcd", {"#.", ".#"});
  app_->Exit();
  app_.reset();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  EXPECT_EQ(Shown(), std::vector<int>{});
  ASSERT_TRUE(app_->openFile(path.toStdString()));
  EXPECT_EQ(Shown(), (std::vector<int>{32794, 32781}));
}

TEST_F(ControlBarsTest, ClosingTheFloatingDrawingBarGoesToClueEditing) {
  OpenPuzzle(WritePuzzle("f.jcd", {"#.", ".#"}));
  app_->frame()->OnCommand(Command::EditPicture);
  QToolBar *drawing = Bar(ControlBar::Drawing);
  // Floating, as a drag off the dock leaves it: a window of its own with a close button.
  drawing->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  drawing->show();
  ASSERT_TRUE(drawing->isWindow());
  ASSERT_FALSE(doc_->editNumbers);
  EXPECT_TRUE(drawing->close());
  EXPECT_TRUE(doc_->editNumbers);
  EXPECT_EQ(Shown(), std::vector<int>{});
}

TEST_F(ControlBarsTest, TheSizeBarShowsAndChangesTheActivePuzzle) {
  OpenPuzzle(WritePuzzle("z.jcd", {"#..", ".#.", "..#", "##."}));
  CSizeBar *bar = app_->frame()->sizeBar();
  EXPECT_EQ(bar->windowTitle(), "Размеры и масштаб");
  ASSERT_EQ(bar->Attached(), view_);
  EXPECT_EQ(bar->widthBox()->currentText(), "3");
  EXPECT_EQ(bar->heightBox()->currentText(), "4");
  EXPECT_EQ(bar->rowCluesBox()->value(), doc_->model().rowClueSlots);
  EXPECT_EQ(bar->columnCluesBox()->value(), doc_->model().colClueSlots);
  EXPECT_EQ(bar->zoomBox()->currentText(), QString("%1%").arg(view_->zoomPercent()));
  EXPECT_FALSE(bar->widthBox()->isEnabled()) << "a game keeps its size";
  EXPECT_TRUE(bar->zoomBox()->isEnabled());
  EXPECT_EQ(bar->zoomBox()->count(), 12);
  // The zoom: typed and Enter; "abc" gives 100 %.
  const auto typeZoom = [&](const QString &text) {
    QLineEdit *edit = bar->zoomBox()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  typeZoom("150");
  EXPECT_EQ(view_->zoomPercent(), 150);
  EXPECT_EQ(bar->zoomBox()->currentText(), "150%");
  typeZoom("abc");
  EXPECT_EQ(view_->zoomPercent(), 100);
  EXPECT_EQ(bar->zoomBox()->currentText(), "100%");
  // A fit: a thirteenth entry with the computed zoom.
  bar->zoomBox()->setCurrentIndex(11);
  emit bar->zoomBox()->activated(11);
  EXPECT_EQ(bar->zoomBox()->count(), 13);
  EXPECT_EQ(view_->zoomPercent(), view_->FitZoomFor(2));
  EXPECT_EQ(bar->zoomBox()->currentText(), QString("%1%").arg(view_->FitZoomFor(2)));
  // Picture editing: the size may change; a size outside 2-80 is refused with the range and
  // the fields show the puzzle again.
  app_->frame()->OnCommand(Command::EditPicture);
  ASSERT_TRUE(bar->widthBox()->isEnabled());
  QStringList refusals;
  bar->SetMessageHook([&](const QString &text) { refusals << text; });
  const auto typeWidth = [&](const QString &text) {
    QLineEdit *edit = bar->widthBox()->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  typeWidth("81");
  EXPECT_EQ(refusals, QStringList{"Введите целое число в интервале от 2 до 80."});
  EXPECT_EQ(doc_->model().width, 3);
  EXPECT_EQ(bar->widthBox()->currentText(), "3");
  typeWidth("12");
  EXPECT_EQ(refusals.size(), 1);
  EXPECT_EQ(doc_->model().width, 12);
  EXPECT_EQ(doc_->model().height, 4);
  EXPECT_TRUE(doc_->isModified());
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::PuzzleSize), "Размер:12x4");
  // Choosing from the list applies at once.
  bar->heightBox()->setCurrentIndex(1);
  emit bar->heightBox()->activated(1);
  EXPECT_EQ(doc_->model().height, 15);
  // The clue areas.
  bar->rowCluesBox()->setValue(7);
  emit bar->rowCluesBox()->editingFinished();
  EXPECT_EQ(doc_->model().rowClueSlots, 7);
  // The menu command shows and hides the bar.
  const bool shown = !bar->isHidden();
  EXPECT_EQ(app_->frame()->StateOf(Command::SizeBar).checked, shown);
  app_->frame()->OnCommand(Command::SizeBar);
  EXPECT_EQ(bar->isHidden(), shown);
  EXPECT_EQ(app_->frame()->StateOf(Command::SizeBar).checked, !shown);
}

TEST_F(ControlBarsTest, WithoutAPuzzleTheSizeAndPaletteBarsAreDisabled) {
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  EXPECT_EQ(app_->frame()->sizeBar()->Attached(), nullptr);
  EXPECT_FALSE(app_->frame()->sizeBar()->widthBox()->isEnabled());
  EXPECT_FALSE(app_->frame()->sizeBar()->zoomBox()->isEnabled());
  EXPECT_FALSE(app_->frame()->paletteBar()->IsActive());
  for (int c = 0; c < 15; ++c) EXPECT_FALSE(app_->frame()->StateOf(PaletteColourCommand(c)).enabled) << c;
}

TEST_F(ControlBarsTest, ThePaletteCommandsSelectTheirColours) {
  OpenPuzzle(WritePuzzle("p.jcd", {"12", "34"}));
  app_->frame()->OnCommand(Command::EditPicture);
  const char *names[] = {"Чёрный",  "Серый",   "Серебристый", "Вишнёвый",      "Красный",
                         "Оливковый", "Жёлтый", "Зелёный",     "Салатовый",     "Морская волна",
                         "Голубой", "Тёмно-синий", "Синий",    "Пурпурный",     "Фуксия"};
  for (int c = 0; c < 15; ++c) {
    const Command id = PaletteColourCommand(c);
    EXPECT_EQ(CommandId(id), 40003 + c);
    QAction *a = app_->frame()->Action(id);
    ASSERT_NE(a, nullptr) << c;
    EXPECT_EQ(a->text(), names[c]);
    app_->frame()->OnCommand(id);
    EXPECT_EQ(app_->frame()->CurrentColour(), c);
    for (int other = 0; other < 15; ++other)
      EXPECT_EQ(app_->frame()->Action(PaletteColourCommand(other))->isChecked(), other == c) << c << ' ' << other;
    EXPECT_TRUE(a->isEnabled());
  }
  // The palette bar's own swatch does the same; the menu follows.
  app_->frame()->paletteBar()->Swatch(4)->click();
  app_->frame()->UpdateCommandStates();
  EXPECT_TRUE(app_->frame()->Action(PaletteColourCommand(4))->isChecked());
  // In the game only the colours of the clues are offered, in the menu as on the bar.
  app_->frame()->OnCommand(Command::SolveByHand);
  const std::vector<int> shown = app_->frame()->paletteBar()->ShownColours();
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4}));
  for (int c = 0; c < 15; ++c)
    EXPECT_EQ(app_->frame()->StateOf(PaletteColourCommand(c)).enabled, c >= 1 && c <= 4) << c;
}

TEST_F(ControlBarsTest, PackedPaneValuesFillThePanesFormat) {
  OpenPuzzle(WritePuzzle("v.jcd", {"#.", ".#"}));
  CMainFrame *frame = app_->frame();
  frame->SetStatusPanePacked(StatusPane::CellPosition, static_cast<int32_t>(0x0302ff05u));  // bytes 5, 255, 2, 3
  EXPECT_EQ(frame->PaneText(StatusPane::CellPosition), "(-1,5) (3,2)");
  frame->SetStatusPanePacked(StatusPane::ShapeSize, static_cast<int32_t>(0x00000c07u));
  EXPECT_EQ(frame->PaneText(StatusPane::ShapeSize), "12x7");
  frame->SetStatusPanePacked(StatusPane::CellPosition, kClearPane);
  EXPECT_EQ(frame->PaneText(StatusPane::CellPosition), "");
}

TEST_F(ControlBarsTest, TheViewsPanesReachTheFramePackedAndSigned) {
  OpenPuzzle(WritePuzzle("pk.jcd", {"#########...", "............", "............", "............", "............",
                                    "............"}));
  CMainFrame *frame = app_->frame();
  app_->frame()->OnCommand(Command::EditPicture);
  app_->frame()->OnCommand(Command::DrawRectangle);
  // The cell counted from both sides, and a shape dragged up and to the left: negative sizes.
  const struct {
    int row, col;
    const char *position;
  } cells[] = {{0, 0, "(1,1) (12,6)"}, {5, 11, "(12,6) (1,1)"}, {4, 4, "(5,5) (8,2)"}};
  for (const auto &c : cells) {
    MoveTo(view_->CellCenter(c.row, c.col));
    EXPECT_EQ(frame->PaneText(StatusPane::CellPosition), c.position);
  }
  QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(4, 4));
  EXPECT_EQ(frame->PaneText(StatusPane::ShapeSize), "1x1");
  MoveTo(view_->CellCenter(2, 1), Qt::LeftButton);
  EXPECT_EQ(frame->PaneText(StatusPane::ShapeSize), "-4x-3");
  EXPECT_EQ(frame->PaneText(StatusPane::CellPosition), "(5,5) (8,2)") << "the anchor while dragging";
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(2, 1));
  EXPECT_EQ(frame->PaneText(StatusPane::ShapeSize), "");
  // In a game the clue under the mouse; leaving the window clears the view's panes.
  app_->frame()->OnCommand(Command::SolveByHand);
  MoveTo(view_->ClueCenter({true, 0, 0}));
  EXPECT_EQ(frame->PaneText(StatusPane::ClueValue), "9");
  MoveTo(view_->CellCenter(1, 2));
  EXPECT_EQ(frame->PaneText(StatusPane::ClueValue), "");
  EXPECT_EQ(frame->PaneText(StatusPane::CellPosition), "(3,2) (10,5)");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(view_, &leave);
  EXPECT_EQ(frame->PaneText(StatusPane::CellPosition), "");
}

TEST_F(ControlBarsTest, AFirstStartDocksEveryBarInItsPlace) {
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  CMainFrame *frame = app_->frame();
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QToolBar *variants = Bar(ControlBar::Variants);
  QToolBar *size = frame->sizeBar();
  // Every bar docked at the top on a row of its own, the clipboard bar beside the size bar.
  const struct {
    QToolBar *bar;
    Qt::ToolBarArea area;
    bool rowOfItsOwn;
  } places[] = {{Bar(ControlBar::Standard), Qt::TopToolBarArea, false},
                {size, Qt::TopToolBarArea, true},
                {Bar(ControlBar::Clipboard), Qt::TopToolBarArea, false},
                {frame->paletteBar(), Qt::TopToolBarArea, true},
                {Bar(ControlBar::Drawing), Qt::TopToolBarArea, true},
                {Bar(ControlBar::Solving), Qt::TopToolBarArea, true},
                {Bar(ControlBar::Statistics), Qt::LeftToolBarArea, false}};
  for (const auto &p : places) {
    EXPECT_FALSE(p.bar->isWindow()) << p.bar->windowTitle().toStdString();
    EXPECT_EQ(frame->toolBarArea(p.bar), p.area) << p.bar->windowTitle().toStdString();
    EXPECT_EQ(frame->toolBarBreak(p.bar), p.rowOfItsOwn) << p.bar->windowTitle().toStdString();
  }
  EXPECT_TRUE(variants->isWindow()) << "the variants bar floats";
  EXPECT_EQ(Shown(), std::vector<int>{});
  // Where it floats: taken when it first shows, from the size bar's corner.
  const QPoint corner = size->mapToGlobal(QPoint(0, 0)) + QPoint(10, 20);
  variants->show();
  EXPECT_EQ(variants->pos(), corner);
  variants->hide();
  // Beside the size bar, the clipboard bar comes after it on its row.
  app_->openFile(WritePuzzle("c.jcd", {"#.", ".#"}).toStdString());
  frame->OnCommand(Command::EditPicture);
  ASSERT_FALSE(Bar(ControlBar::Clipboard)->isHidden());
  QApplication::processEvents();
  EXPECT_EQ(Bar(ControlBar::Clipboard)->y(), size->y());
  EXPECT_GE(Bar(ControlBar::Clipboard)->x(), size->geometry().right());
}

TEST_F(ControlBarsTest, TheFloatingBarKeepsItsPlaceInTheSavedLayout) {
  KeepSettings();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  app_->frame()->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(app_->frame()));
  QToolBar *variants = Bar(ControlBar::Variants);
  variants->show();
  variants->move(variants->pos() + QPoint(30, 40));  // where the user dragged it
  const QPoint at = variants->pos();
  app_->Exit();
  app_.reset();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  variants = Bar(ControlBar::Variants);
  EXPECT_TRUE(variants->isHidden()) << "a context bar starts hidden";
  EXPECT_TRUE(variants->isWindow()) << "still floating";
  variants->show();
  EXPECT_EQ(variants->pos(), at) << "not put back at the first start's place";
}

TEST_F(ControlBarsTest, AVariantsBarDockedByTheUserStaysDocked) {
  KeepSettings();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  QToolBar *variants = Bar(ControlBar::Variants);
  // As a drag onto the bottom dock leaves it.
  variants->setWindowFlags(Qt::Widget);
  app_->frame()->addToolBar(Qt::BottomToolBarArea, variants);
  app_->Exit();
  app_.reset();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  variants = Bar(ControlBar::Variants);
  EXPECT_FALSE(variants->isWindow());
  EXPECT_EQ(app_->frame()->toolBarArea(variants), Qt::BottomToolBarArea);
}

TEST_F(ControlBarsTest, AFirstStartKeepsTheFloatingBarOnASmallScreen) {
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  CMainFrame *frame = app_->frame();
  // A window whose size bar lies at the screen's bottom right corner: the bar's place would be off it.
  const QRect area = frame->screen()->availableGeometry();
  frame->showNormal();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  frame->resize(400, 300);
  frame->move(area.right() - 20, area.bottom() - 20);
  QApplication::processEvents();
  QToolBar *variants = Bar(ControlBar::Variants);
  const QSize want = variants->sizeHint();
  const QPoint inside(area.right() + 1 - want.width(), area.bottom() + 1 - want.height());
  ASSERT_GT(frame->sizeBar()->mapToGlobal(QPoint(0, 0)).y() + 20, inside.y()) << "the place would be off the screen";
  variants->show();
  EXPECT_EQ(variants->pos(), inside);
  EXPECT_TRUE(variants->isWindow());
}

// The full analysis of an ambiguous puzzle shows the variants bar floating at its first-start
// place; with QUADRILL_SHOT_DIR under X the screen is taken at both button sizes.
TEST_F(ControlBarsTest, TheFullAnalysisShowsTheFloatingVariantsBar) {
  // Two diagonal pairs inside a frame: each pair can lie either way.
  OpenPuzzle(WritePuzzle("amb.jcd", {"##########", "#........#", "#.#......#", "#..#.....#", "#........#",
                                     "#........#", "#....#...#", "#.....#..#", "#........#", "##########"}));
  CMainFrame *frame = app_->frame();
  frame->resize(1000, 700);
  frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
  QToolBar *variants = Bar(ControlBar::Variants);
  // "Полный анализ" on (the options may have it on already), then "Начать".
  if (!frame->Action(Command::FullAnalysis)->isChecked()) frame->OnCommand(Command::FullAnalysis);
  ASSERT_TRUE(frame->Action(Command::FullAnalysis)->isChecked());
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); },  // "Внимание!"
                        [](QDialog &d) { return qobject_cast<QMessageBox *>(&d) != nullptr && ClickButton(d, "OK"); }});
    frame->OnCommand(Command::StartSolve);
    ASSERT_TRUE(WaitFor([&] { return answer.done() && !doc_->solverRunning(); }));
  }
  ASSERT_GE(doc_->model().variants.size(), 2u);
  EXPECT_TRUE(variants->isVisible());
  EXPECT_TRUE(variants->isWindow()) << "floating";
  EXPECT_EQ(variants->pos(), frame->sizeBar()->mapToGlobal(QPoint(0, 0)) + QPoint(10, 20));
  EXPECT_EQ(frame->PaneText(StatusPane::Variant).toStdString(),
            "Вариант 1 из " + std::to_string(doc_->model().variants.size()) + "  ");
  const char *dir = std::getenv("QUADRILL_SHOT_DIR");
  const bool shots = dir && *dir && QGuiApplication::platformName() != "offscreen";
  if (shots) QDir().mkpath(dir);
  for (const bool large : {false, true}) {
    const QPoint at = variants->pos();
    app_->options().largeToolbarButtons = large;
    app_->applyOptionsToViews();
    QApplication::processEvents();
    // The floating bar stays where it is and grows to show both buttons whole.
    EXPECT_EQ(variants->pos(), at);
    for (const Command c : {Command::PrevVariant, Command::NextVariant}) {
      auto *button = qobject_cast<QToolButton *>(variants->widgetForAction(frame->Action(c)));
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->iconSize(), large ? QSize(24, 24) : QSize(16, 16));
      EXPECT_TRUE(button->isVisible()) << CommandId(c);
      EXPECT_TRUE(variants->rect().contains(button->geometry())) << CommandId(c);
    }
    if (!shots) continue;
    frame->OnCommand(large ? Command::NextVariant : Command::PrevVariant);
    QTest::qWait(300);  // for the X server to draw the floating window
    const QString name = QStringLiteral("%1/variants-%2.png").arg(QString::fromUtf8(dir), large ? "large" : "small");
    EXPECT_TRUE(frame->screen()->grabWindow(0).save(name)) << name.toStdString();
  }
}

TEST_F(ControlBarsTest, TurningSeveralPuzzlesOffKeepsTheChosenOne) {
  OpenPuzzle(WritePuzzle("k1.jcd", {"#.", ".#"}));
  app_->options().severalPuzzles = true;
  ASSERT_TRUE(app_->openFile(WritePuzzle("k2.jcd", {"##", ".#"}).toStdString()));
  ASSERT_TRUE(app_->openFile(WritePuzzle("k3.jcd", {"#.", "##"}).toStdString()));
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 3u);
  // Cancelled: everything stays.
  {
    ModalScript cancel({[](QDialog &d) {
      if (!qobject_cast<CKeepPuzzleDlg *>(&d)) return false;
      return ClickButton(d, "Отмена");
    }});
    app_->frame()->OnCommand(Command::SeveralPuzzles);
    EXPECT_TRUE(cancel.done());
  }
  EXPECT_TRUE(app_->options().severalPuzzles);
  EXPECT_EQ(app_->frame()->ChildFrames().size(), 3u);
  QStringList listed;
  ModalScript keep({[&](QDialog &d) {
    auto *choice = qobject_cast<CKeepPuzzleDlg *>(&d);
    if (!choice) return false;
    for (int i = 0; i < choice->list()->count(); ++i) listed << choice->list()->item(i)->text();
    EXPECT_EQ(choice->list()->currentRow(), 2) << "the active puzzle is offered first";
    choice->list()->setCurrentRow(1);
    return ClickButton(d, "OK");
  }});
  app_->frame()->OnCommand(Command::SeveralPuzzles);
  EXPECT_TRUE(keep.done());
  ASSERT_EQ(listed.size(), 3);
  EXPECT_TRUE(listed[1].contains("k2")) << listed[1].toStdString();
  EXPECT_FALSE(app_->options().severalPuzzles);
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
  EXPECT_TRUE(QString::fromStdString(app_->frame()->ChildFrames().front()->document().pathName()).endsWith("k2.jcd"))
      << "k2 stays";
}

TEST_F(ControlBarsTest, AlwaysShowingTheSketchSplitsAGameToTheClueAreas) {
  const QString path = WritePuzzle("sk.jcd", {"#.#.#", ".#.#.", "#####", "#...#", ".###."});
  OpenPuzzle(path);
  CSplitterWin *splitter = app_->frame()->ChildFrames().front()->splitter();
  EXPECT_FALSE(splitter->IsSplit()) << "off by default";
  app_->options().alwaysShowSketch = true;
  app_->applyOptionsToViews();
  ASSERT_EQ(splitter->rows(), 2);
  ASSERT_EQ(splitter->cols(), 2);
  app_->frame()->resize(1100, 800);
  app_->frame()->show();
  QApplication::processEvents();
  // The top row is as high as the column clues, the left column as wide as the row clues,
  // once the window has its final size.
  const PuzzleLayout &l = splitter->Pane(1, 1)->layout();
  const auto *rows = splitter->findChild<QSplitter *>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->sizes().front(), l.ToPixels(l.cellSize * (l.T + 1)));
  const auto *top = qobject_cast<QSplitter *>(rows->widget(0));
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->sizes().front(), l.ToPixels(l.cellSize * (l.L + 1)));
  app_->frame()->resize(900, 700);
  QApplication::processEvents();
  EXPECT_EQ(rows->sizes().front(), l.ToPixels(l.cellSize * (l.T + 1))) << "and after a resize";
  // Off again: the option's split goes; a split the user made stays.
  app_->options().alwaysShowSketch = false;
  app_->applyOptionsToViews();
  EXPECT_FALSE(splitter->IsSplit());
  app_->frame()->OnCommand(Command::WindowSplit);
  ASSERT_TRUE(splitter->IsSplit());
  app_->applyOptionsToViews();
  EXPECT_TRUE(splitter->IsSplit());
  // Going back to the game splits it with the option on.
  app_->frame()->OnCommand(Command::WindowSplit);
  app_->frame()->OnCommand(Command::EditPicture);
  app_->options().alwaysShowSketch = true;
  app_->applyOptionsToViews();
  EXPECT_FALSE(splitter->IsSplit()) << "picture editing keeps one pane";
  app_->frame()->OnCommand(Command::SolveByHand);
  EXPECT_EQ(splitter->rows(), 2);
  EXPECT_EQ(splitter->cols(), 2);
}

TEST_F(ControlBarsTest, ARunThatEndsInFullScreenStartsInItAndLeavesToItsWindow) {
  KeepSettings();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  CMainFrame *frame = app_->frame();
  frame->showNormal();
  frame->setGeometry(60, 70, 720, 520);
  QCoreApplication::processEvents();
  const QRect before = frame->geometry();
  frame->OnCommand(Command::FullScreen);
  QCoreApplication::processEvents();
  ASSERT_TRUE(frame->isFullScreen());
  app_->Exit();
  app_.reset();
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  frame = app_->frame();
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->isFullScreen());
  EXPECT_TRUE(frame->StateOf(Command::FullScreen).checked);
  frame->OnCommand(Command::FullScreen);
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame->isFullScreen());
  EXPECT_FALSE(app_->options().fullScreen);
  EXPECT_FALSE(frame->isMaximized());
  EXPECT_EQ(frame->geometry(), before);
}

TEST_F(ControlBarsTest, ASecondStartHandsItsFileToTheRunningProgram) {
  // Both programs under a runtime folder of the test's own, where the socket lives.
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  ASSERT_TRUE(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  const char *oldRuntime = std::getenv("XDG_RUNTIME_DIR");
  const std::string keep = oldRuntime ? oldRuntime : "";
  setenv("XDG_RUNTIME_DIR", runtime.path().toUtf8().constData(), 1);
  app_ = std::make_unique<QuadrillApp>(ParseCommandLine({"quadrill", "--no-navigator", "--settings", settings_}));
  ASSERT_FALSE(app_->Start().has_value());
  const auto secondStart = [&](const QString &file, qint64 *ms) {
    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    QElapsedTimer t;
    t.start();
    second.start(QUADRILL_PROGRAM, {"--settings", settings_, file});
    const size_t before = app_->frame()->ChildFrames().size();
    EXPECT_TRUE(WaitFor([&] { return second.state() == QProcess::NotRunning; }));
    if (ms) {
      EXPECT_TRUE(WaitFor([&] { return app_->frame()->ChildFrames().size() > before; }));
      *ms = t.elapsed();
    }
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    return second.exitCode();
  };
  qint64 ms = 0;
  EXPECT_EQ(secondStart(WritePuzzle("handed.jcd", {"#.", ".#"}), &ms), 0) << "the second program ends at once";
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
  EXPECT_TRUE(QString::fromStdString(app_->frame()->ChildFrames().front()->document().pathName()).endsWith("handed.jcd"));
  std::printf("the file was handed over and opened %lld ms after the second start\n", static_cast<long long>(ms));
  // A path of more than 519 characters is taken by the socket but not opened.
  QString folder = dir_.path();
  while (folder.size() <= QuadrillApp::kMaxHandedOffPath) folder += "/" + QString(60, QLatin1Char('d'));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString longPath = folder + "/long.jcd";
  ASSERT_TRUE(QFile::copy(WritePuzzle("short.jcd", {"#.", ".#"}), longPath));
  EXPECT_EQ(secondStart(longPath, nullptr), 0);
  QApplication::processEvents();
  EXPECT_EQ(app_->frame()->ChildFrames().size(), 1u);
  app_->Exit();
  app_.reset();
  if (oldRuntime)
    setenv("XDG_RUNTIME_DIR", keep.c_str(), 1);
  else
    unsetenv("XDG_RUNTIME_DIR");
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
    for (const Command mode : {Command::EditPicture, Command::EditNumbers, Command::SolveByHand}) {
      app_->frame()->OnCommand(mode);
      QApplication::processEvents();
      const char *modeName = mode == Command::EditPicture ? "picture" : mode == Command::EditNumbers ? "clues" : "solving";
      const QString name =
          QStringLiteral("%1/bars-%2-%3.png").arg(QString::fromUtf8(dir), modeName, large ? "large" : "small");
      EXPECT_TRUE(app_->frame()->grab().save(name)) << name.toStdString();
    }
  }
  // The customisation dialog and the button editor of the drawing bar.
  const auto shot = [&](QWidget &w, const char *name) {
    QApplication::processEvents();
    EXPECT_TRUE(w.grab().save(QStringLiteral("%1/%2.png").arg(QString::fromUtf8(dir), name)));
  };
  ModalScript answer({[&](QDialog &d) {
    auto *tools = qobject_cast<CToolBarsDlg *>(&d);
    if (!tools) return false;
    shot(d, "customise-dialog");
    ModalScript editor({[&](QDialog &e) {
      shot(e, "customise-buttons");
      return ClickButton(e, "Закрыть");
    }});
    tools->bars()->setCurrentRow(1);
    tools->customizeButton()->click();
    return ClickButton(d, "Закрыть");
  }});
  app_->frame()->OnCommand(Command::CustomizeToolBars);
  EXPECT_TRUE(answer.done());
  // A game with the sketch option: the clue areas and the sketch in panes of their own.
  app_->options().alwaysShowSketch = true;
  app_->applyOptionsToViews();
  shot(*app_->frame(), "sketch-split");
  shot(*app_->frame()->sizeBar(), "size-bar");
  shot(*app_->frame()->statisticsBar(), "statistics-bar");
  // The choice of the puzzle to keep.
  app_->options().severalPuzzles = true;
  ASSERT_TRUE(app_->openFile(WritePuzzle("second.jcd", {"#.", ".#"}).toStdString()));
  ModalScript keep({[&](QDialog &d) {
    shot(d, "keep-puzzle");
    return ClickButton(d, "Отмена");
  }});
  app_->frame()->OnCommand(Command::SeveralPuzzles);
  EXPECT_TRUE(keep.done());
}

}  // namespace
}  // namespace quadrill::testing
