// The rules dialog: its sections, the test pages' units solved by clicks, colours, the start-up option and the play link.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QTest>

#include "app/qt/app_fixture.h"
#include "app/qt/message_box_dlg.h"
#include "app/qt/main_frame.h"
#include "document/puzzle_doc_fakes.h"
#include "model/solver_engine.h"
#include "tutorial/qt/rules_dialog.h"
#include "library/qt/html_page_host.h"
#include "view/tools/crs_cell_tool.h"

namespace quadrill {
namespace {

using testing::ModalScript;

// A dialog over scripted services, and the gestures on its puzzles.
class RulesDialogTest : public ::testing::Test {
 protected:
  RulesDialogContext Context() {
    return RulesDialogContext{
        TestPageContext{ExampleServices{env_, ui_, queue_, solvers_, [] { return RenderOptions{}; }},
                        [this] { return colourHint_; }, [this](bool on) { colourHint_ = on; }},
        showAtStart_, [this](bool on) { showAtStartWrites_.push_back(on); }};
  }
  void SetUp() override {
    testing::TestApp();
    dialog_ = std::make_unique<RulesDialog>(Context());
    dialog_->show();
  }
  const TestYourselfPage::Unit &Unit(int page, int n) {
    dialog_->selectSection(TestPageSection(page));
    return dialog_->testPage(page)->units()[static_cast<size_t>(n)];
  }
  static void Click(const TestYourselfPage::Unit &u, Qt::MouseButton button, int row, int col) {
    QTest::mouseClick(u.host->view()->viewport(), button, Qt::NoModifier, u.host->view()->CellCenter(row, col));
  }
  static uint8_t CellOf(const TestYourselfPage::Unit &u, int row, int col) {
    return u.host->document()->model().Cell(row, col);
  }
  static bool AllUnknown(const TestYourselfPage::Unit &u) {
    for (uint8_t c : u.host->document()->model().grid)
      if (c != cell::Unknown) return false;
    return true;
  }
  // Paints every cell the picture fills, in its colour for the black-and-white page.
  static void PaintPicture(const TestYourselfPage::Unit &u) {
    const ExamplePuzzle &p = GetExamplePuzzle(u.info->puzzle);
    for (int r = 0; r < p.height; ++r)
      for (int c = 0; c < p.width; ++c)
        if (ExampleCellColour(p.rows[r][c]) != 15 && CellOf(u, r, c) == cell::Unknown) Click(u, Qt::LeftButton, r, c);
  }
  void Shoot(const QString &name) {
    QDir().mkpath(QUADRILL_SCREENSHOT_DIR);
    EXPECT_TRUE(dialog_->grab().save(QStringLiteral(QUADRILL_SCREENSHOT_DIR "/%1.png").arg(name)));
  }

  testing::FakeEnv env_;
  testing::ScriptedUi ui_;
  testing::ManualQueue queue_;
  SolverCounter solvers_;
  bool colourHint_ = true;
  bool showAtStart_ = true;
  std::vector<bool> showAtStartWrites_;
  std::unique_ptr<RulesDialog> dialog_;
};

TEST_F(RulesDialogTest, OpensOnTheIntroductionAndWalksThroughTheEightSections) {
  const QStringList captions = {"Введение", "Правила", "Как играть", "Стратегия",
                                "Тест № 1", "Цветные я/к", "Тест № 2", "Заключение"};
  EXPECT_EQ(dialog_->windowTitle(), "Правила решения японских кроссвордов");
  EXPECT_EQ(dialog_->pageIndex(), 0);
  EXPECT_TRUE(dialog_->sectionButton(0)->isChecked());
  EXPECT_FALSE(dialog_->backButton()->isEnabled());
  EXPECT_TRUE(dialog_->nextButton()->isVisible());
  EXPECT_FALSE(dialog_->doneButton()->isVisible());
  EXPECT_TRUE(dialog_->page(0)->isVisible());
  for (int i = 0; i < kRulesSectionCount; ++i) {
    EXPECT_EQ(dialog_->sectionButton(i)->text(), captions[i]);
    if (i > 0) dialog_->nextButton()->click();
    EXPECT_EQ(dialog_->pageIndex(), i);
    EXPECT_TRUE(dialog_->sectionButton(i)->isChecked()) << "the radio group follows";
    for (int j = 0; j < kRulesSectionCount; ++j) EXPECT_EQ(dialog_->page(j)->isVisible(), i == j) << i << " " << j;
    EXPECT_EQ(dialog_->backButton()->isEnabled(), i > 0);
    EXPECT_EQ(dialog_->doneButton()->isVisible(), i == 7);
    EXPECT_EQ(dialog_->nextButton()->isVisible(), i != 7);
  }
  EXPECT_EQ(dialog_->doneButton()->text(), "Готово");
  dialog_->backButton()->click();
  EXPECT_EQ(dialog_->pageIndex(), 6);
  // A section button goes straight to its page.
  dialog_->sectionButton(4)->click();
  EXPECT_EQ(dialog_->pageIndex(), 4);
  EXPECT_TRUE(dialog_->page(4)->isVisible());
  EXPECT_TRUE(dialog_->backButton()->isEnabled());
  dialog_->sectionButton(0)->click();
  EXPECT_FALSE(dialog_->backButton()->isEnabled());

  for (QPushButton *b : {dialog_->closeButton(), dialog_->doneButton()}) {
    dialog_->show();
    dialog_->selectSection(7);
    b->click();
    EXPECT_EQ(dialog_->result(), QDialog::Rejected) << b->text().toStdString();
    EXPECT_FALSE(dialog_->isVisible());
  }
}

TEST_F(RulesDialogTest, ShowAtStartTakesTheOptionAndWritesEveryChange) {
  EXPECT_TRUE(dialog_->showAtStartBox()->isChecked());
  EXPECT_EQ(dialog_->showAtStartBox()->text(), "Показывать при запуске");
  dialog_->showAtStartBox()->click();
  dialog_->showAtStartBox()->click();
  EXPECT_EQ(showAtStartWrites_, (std::vector<bool>{false, true}));
  showAtStart_ = false;
  RulesDialog off(Context());
  EXPECT_FALSE(off.showAtStartBox()->isChecked());
}

TEST_F(RulesDialogTest, TestPagesMakeTheirPuzzlesInSolvingModeWithTheirButtons) {
  const ExampleId want[2][3] = {{ExampleId::T1, ExampleId::T2, ExampleId::T3}, {ExampleId::C1, ExampleId::C2}};
  for (int page = 1; page <= 2; ++page) {
    TestYourselfPage *t = dialog_->testPage(page);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->units().size(), page == 1 ? 3u : 2u);
    for (size_t i = 0; i < t->units().size(); ++i) {
      const auto &u = t->units()[i];
      const ExamplePuzzle &p = GetExamplePuzzle(want[page - 1][i]);
      const PuzzleModel &m = u.host->document()->model();
      SCOPED_TRACE(std::string(p.name));
      EXPECT_EQ(m.width, p.width);
      EXPECT_EQ(m.height, p.height);
      EXPECT_EQ(m.rowClueSlots, p.rowClueSlots);
      EXPECT_EQ(m.colClueSlots, p.colClueSlots);
      EXPECT_TRUE(m.solvingMode);
      EXPECT_TRUE(AllUnknown(u));
      EXPECT_EQ(u.host->document()->style.backgroundColor, 0xFFFFFFu);
      ASSERT_NE(u.host->pixelTool(), nullptr) << "the single-cell tool";
      EXPECT_TRUE(u.host->pixelTool()->checkAgainstSolution);
      EXPECT_EQ(u.host->size(), u.host->view()->PictureSize()) << "the host shows the whole picture";
      EXPECT_EQ(u.restart->text(), "Сначала");
      EXPECT_EQ(u.hint->text(), "Подсказка");
      EXPECT_EQ(u.undo->text(), "<< Отмена");
      EXPECT_EQ(u.swatch != nullptr, page == 2);
      EXPECT_EQ(u.strip->pageName().toStdString(), std::string(u.info->strip));
    }
  }
}

TEST_F(RulesDialogTest, SolvingT1ByClicksShowsTheCompletionMessage) {
  const auto &u = Unit(1, 0);
  // "<< Отмена" before any move: the picture cannot come back.
  u.undo->click();
  EXPECT_TRUE(AllUnknown(u));
  EXPECT_TRUE(u.host->document()->model().solvingMode);

  Click(u, Qt::LeftButton, 0, 0);
  EXPECT_EQ(CellOf(u, 0, 0), 0) << "the top-left cell is painted";
  {
    // The middle cell is empty in the picture: painting it is refused with a message.
    ModalScript script({[](QDialog &) { return false; }});
    Click(u, Qt::LeftButton, 1, 1);
    ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 10000));
    EXPECT_EQ(script.titles(), QStringList{"Неверный цвет пикселя"});
    EXPECT_EQ(CellOf(u, 1, 1), cell::Unknown);
  }
  Click(u, Qt::RightButton, 1, 1);
  EXPECT_EQ(CellOf(u, 1, 1), cell::Cross) << "a cross where the picture is empty is right";
  QString text;
  {
    ModalScript script({[&](QDialog &d) {
      if (auto *label = d.findChild<QLabel *>(QStringLiteral("text"))) text = label->text();
      for (QLabel *l : d.findChildren<QLabel *>())
        if (l->text().contains("Поздравляем")) text = l->text();
      return false;
    }});
    PaintPicture(u);
    ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 10000));
    EXPECT_EQ(script.titles(), QStringList{"Кроссворд решен"});
  }
  EXPECT_EQ(text, "Вы решили кроссворд правильно! Поздравляем!");
  const PuzzleModel &m = u.host->document()->model();
  EXPECT_FALSE(m.solvingMode);
  EXPECT_EQ(m.Cell(1, 1), cell::White) << "the solved puzzle shows its picture";
  EXPECT_TRUE(ui_.flows.empty()) << "no best time";
  EXPECT_TRUE(env_.solved.empty()) << "no statistics";
  // A solved puzzle ignores the mouse.
  const Grid solved = m.grid;
  Click(u, Qt::RightButton, 0, 0);
  EXPECT_EQ(m.grid, solved);
  Shoot("test1-solved-t1");

  // "Сначала" empties it and the game starts anew, with nothing to undo.
  u.restart->click();
  EXPECT_TRUE(m.solvingMode);
  EXPECT_TRUE(AllUnknown(u));
  EXPECT_FALSE(u.host->document()->canUndo());
  EXPECT_TRUE(u.host->pixelTool()->checkAgainstSolution);
  Click(u, Qt::LeftButton, 0, 0);
  EXPECT_EQ(CellOf(u, 0, 0), 0);
}

TEST_F(RulesDialogTest, UndoHintAndRestartActOnTheirOwnUnitOnly) {
  const auto &first = Unit(1, 0);
  const auto &second = Unit(1, 1);
  Click(second, Qt::LeftButton, 0, 3);
  Click(second, Qt::LeftButton, 1, 0);
  ASSERT_EQ(CellOf(second, 0, 3), 0);
  ASSERT_EQ(CellOf(second, 1, 0), 0);
  Click(first, Qt::LeftButton, 0, 0);
  second.undo->click();
  EXPECT_EQ(CellOf(second, 1, 0), cell::Unknown) << "the last move of its own puzzle";
  EXPECT_EQ(CellOf(second, 0, 3), 0);
  EXPECT_EQ(CellOf(first, 0, 0), 0) << "the other puzzle keeps its move";

  // A hint decides cells of one line; undo takes the whole hint back.
  const Grid before = second.host->document()->model().grid;
  second.hint->click();
  const Grid hinted = second.host->document()->model().grid;
  EXPECT_NE(hinted, before);
  EXPECT_TRUE(ui_.log.empty()) << "the hint asks nothing first";
  Shoot("test1-mid-solve");
  second.undo->click();
  EXPECT_EQ(second.host->document()->model().grid, before);

  second.restart->click();
  EXPECT_TRUE(AllUnknown(second));
  EXPECT_EQ(CellOf(first, 0, 0), 0);
  EXPECT_FALSE(second.host->document()->canUndo());
  second.undo->click();
  EXPECT_TRUE(AllUnknown(second)) << "restart cannot be undone";
}

TEST_F(RulesDialogTest, HintsAloneSolveTheThirdPuzzle) {
  const auto &u = Unit(1, 2);
  ModalScript script({[](QDialog &) { return false; }});
  for (int i = 0; i < 40 && u.host->document()->model().solvingMode; ++i) u.hint->click();
  ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 10000));
  EXPECT_EQ(script.titles(), QStringList{"Кроссворд решен"});
  EXPECT_FALSE(u.host->document()->model().solvingMode);
}

TEST_F(RulesDialogTest, ColourUnitsPaintWithTheirOwnColourAndARightClickOnANumberPicksIt) {
  const auto &c1 = Unit(2, 0);
  const auto &c2 = Unit(2, 1);
  const auto &palette = c1.host->document()->model().palette;
  EXPECT_EQ(c1.colour, 12);
  EXPECT_EQ(c2.colour, 0);
  EXPECT_EQ(c1.swatch->colourRef(), palette[12]);
  EXPECT_EQ(c2.swatch->colourRef(), palette[0]);
  // C1's top row is blue: the first unit paints blue.
  Click(c1, Qt::LeftButton, 0, 1);
  EXPECT_EQ(CellOf(c1, 0, 1), 12);
  // C2's black cells take the second unit's black.
  Click(c2, Qt::LeftButton, 2, 2);
  EXPECT_EQ(CellOf(c2, 2, 2), 0);
  Shoot("test2-mid-solve");

  // The red number of C1's bottom row ("1 2 1": the middle one).
  QTest::mouseClick(c1.host->view()->viewport(), Qt::RightButton, Qt::NoModifier,
                    c1.host->view()->ClueCenter(ClueRef{true, 3, 1}));
  EXPECT_EQ(c1.colour, 4);
  EXPECT_EQ(c1.swatch->colourRef(), palette[4]) << "the swatch shows red";
  EXPECT_EQ(c2.colour, 0) << "the other unit keeps its colour";
  Click(c1, Qt::LeftButton, 3, 1);
  EXPECT_EQ(CellOf(c1, 3, 1), 4);

  // Finishing C1 in its colours.
  ModalScript script({[](QDialog &) { return false; }});
  const ExamplePuzzle &p = GetExamplePuzzle(ExampleId::C1);
  for (int pass : {4, 12}) {
    dialog_->testPage(2)->SelectExampleColour(pass, c1.info->hostId);
    for (int r = 0; r < p.height; ++r)
      for (int c = 0; c < p.width; ++c)
        if (ExampleCellColour(p.rows[r][c]) == pass && CellOf(c1, r, c) == cell::Unknown) Click(c1, Qt::LeftButton, r, c);
  }
  ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 10000));
  EXPECT_EQ(script.titles(), QStringList{"Кроссворд решен"});
  Shoot("test2-solved-c1");
}

TEST_F(RulesDialogTest, ASwatchClickExplainsHowToPickAColourUntilTicked) {
  const auto &c1 = Unit(2, 0);
  bool hadBox = false;
  {
    ModalScript script({[&](QDialog &d) {
      auto *box = qobject_cast<CMessageBoxDlg *>(&d);
      hadBox = box && box->checkBox();
      if (hadBox) box->checkBox()->setChecked(true);
      return false;
    }});
    c1.swatch->click();
    ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 10000));
    EXPECT_EQ(script.titles(), QStringList{"Выбор цвета"});
  }
  EXPECT_TRUE(hadBox);
  EXPECT_FALSE(colourHint_) << "the ticked box clears the option";
  c1.swatch->click();  // no message now: a modal box would never close here
  EXPECT_EQ(c1.colour, 12) << "the swatch itself changes nothing";
}

TEST_F(RulesDialogTest, ThePlayLinkOfTheClosingPageEndsTheDialogWithOne) {
  dialog_->selectSection(7);
  auto *closing = qobject_cast<HtmlPageHost *>(dialog_->page(7));
  ASSERT_NE(closing, nullptr);
  // The same command from another page does nothing.
  auto *intro = qobject_cast<HtmlPageHost *>(dialog_->page(0));
  emit intro->commandRequested(QStringLiteral("playnow"));
  EXPECT_TRUE(dialog_->isVisible());
  emit closing->commandRequested(QStringLiteral("somethingelse"));
  EXPECT_TRUE(dialog_->isVisible());
  emit closing->commandRequested(QStringLiteral("playnow"));
  EXPECT_FALSE(dialog_->isVisible());
  EXPECT_EQ(dialog_->result(), RulesDialog::kPlayNow);
}

// The program's command: the dialog, then with its play link the open prompt in game mode.
class RulesCommandTest : public testing::QuadrillAppTest {};

TEST_F(RulesCommandTest, PlayLinkSwitchesToGameModeAndRunsTheOpenPrompt) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  app.options().openInGameMode = false;
  ASSERT_TRUE(app.frame()->Action(Command::SolvingRules)->isEnabled());
  QString promptCaption;
  ModalScript script({[](QDialog &d) {
                        auto *rules = qobject_cast<RulesDialog *>(&d);
                        if (!rules) return false;
                        rules->selectSection(7);
                        emit qobject_cast<HtmlPageHost *>(rules->page(7))->commandRequested("playnow");
                        return true;
                      },
                      [&](QDialog &d) {
                        promptCaption = d.metaObject()->className();
                        return false;
                      }});
  app.frame()->OnCommand(Command::SolvingRules);
  ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 20000));
  EXPECT_EQ(script.titles().first(), "Правила решения японских кроссвордов");
  EXPECT_EQ(promptCaption, "quadrill::PuzzleBrowser") << "the open prompt followed";
  EXPECT_TRUE(app.options().openInGameMode);
  app.Exit();
}

TEST_F(RulesCommandTest, ClosingWithoutTheLinkLeavesTheModeAndTheOptionIsStored) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  app.options().openInGameMode = false;
  ASSERT_TRUE(app.options().showRulesAtStart);
  ModalScript script({[](QDialog &d) {
    auto *rules = qobject_cast<RulesDialog *>(&d);
    if (!rules) return false;
    rules->showAtStartBox()->click();
    rules->closeButton()->click();
    return true;
  }});
  app.frame()->OnCommand(Command::SolvingRules);
  ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 20000));
  EXPECT_EQ(script.titles().size(), 1) << "no prompt after Закрыть";
  EXPECT_FALSE(app.options().openInGameMode);
  EXPECT_FALSE(app.options().showRulesAtStart);
  const auto blob = app.store().ReadBinary(kProfileKey, kOptionsValue);
  ASSERT_TRUE(blob.has_value()) << "written at once";
  AppOptions stored;
  PlayerList players;
  ASSERT_TRUE(DecodeOptions(*blob, stored, players));
  EXPECT_FALSE(stored.showRulesAtStart);
  app.Exit();
}

TEST_F(RulesCommandTest, StartUpShowsTheRulesUnderTheirOptionBeforeANewUsersSamples) {
  const QString rulesCaption = "Правила решения японских кроссвордов";
  const auto closeAll = [](QDialog &) { return false; };
  {
    QuadrillApp app(Args({}));
    ASSERT_FALSE(app.Start().has_value());
    // A new user (when the program has its samples to copy) is offered them after the rules.
    const bool newUser = app.firstStart();
    std::deque<ModalScript::Handler> handlers{closeAll};
    if (newUser) handlers.push_back(closeAll);
    ModalScript script(handlers);
    app.startupPrompts();
    ASSERT_TRUE(testing::WaitFor([&] { return script.done(); }, 20000));
    ASSERT_EQ(script.titles().size(), newUser ? 2 : 1);
    EXPECT_EQ(script.titles()[0], rulesCaption);
    if (newUser) {
      EXPECT_NE(script.titles()[1], rulesCaption) << "then the samples prompt";
    }
    // Without the option the rules do not come.
    app.options().showRulesAtStart = false;
    QStringList seen;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
        seen << d->windowTitle();
        d->close();
      }
    });
    probe.start(0);
    app.startupPrompts();
    QApplication::processEvents();
    EXPECT_FALSE(seen.contains(rulesCaption));
    app.Exit();
  }
  // A file on the command line: nothing is offered.
  const QString file = WritePuzzle("a.jcd", {"#.", ".#"});
  QuadrillApp app(Args({file}));
  ASSERT_FALSE(app.Start().has_value());
  app.options().showRulesAtStart = true;
  bool shown = false;
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
      shown = true;
      d->close();
    }
  });
  probe.start(0);
  app.startupPrompts();
  QApplication::processEvents();
  EXPECT_FALSE(shown);
  app.Exit();
}

}  // namespace
}  // namespace quadrill
