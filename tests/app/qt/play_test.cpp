// Playing a puzzle in the real window: clue clicks, the value and sum tooltip, hints, and the finish.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

#include "app/qt/main_frame.h"
#include "library/qt/puzzle_browser.h"
#include "app_fixture.h"
#include "document/puzzle_doc.h"
#include "view/qt/child_frame.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/tools/crs_cell_tool.h"
#include "view/tools/hint_tools.h"

namespace quadrill {
namespace {

using testing::ClickButton;
using testing::ModalScript;
using testing::QuadrillAppTest;
using testing::WaitFor;

class PlayTest : public testing::PuzzleWindowTest {
 protected:
  // The puzzle starts in solving mode with its clock paused.
  void Open(const QString &path) {
    OpenPuzzle(path);
    ASSERT_TRUE(doc_->model().solvingMode);
    view_->grab();
  }
};

TEST_F(PlayTest, ValueTooltipAndSumTextOverTheClues) {
  // Row 0 has the clues 3, 1, 2.
  Open(WritePuzzle("sum.jcd", {"###.#.##", "#......."}));
  const ClueRef three{true, 0, 2}, two{true, 0, 0};
  ASSERT_EQ(view_->ClueAt(view_->ClueCenter(three)), three);

  MoveTo(view_->ClueCenter(three));
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::ClueValue), "3");
  QTest::mousePress(Port(), Qt::MiddleButton, Qt::NoModifier, view_->ClueCenter(three));
  EXPECT_TRUE(view_->ValueTipShown());
  EXPECT_EQ(view_->TipText(), "Значение=3");
  MoveTo(view_->ClueCenter(two), Qt::MiddleButton);
  EXPECT_EQ(view_->TipText(), "3+(1)+1+(1)+2=8");
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::ClueValue), "2");
  QTest::mouseRelease(Port(), Qt::MiddleButton, Qt::NoModifier, view_->ClueCenter(two));
  EXPECT_FALSE(view_->ValueTipShown());
  EXPECT_EQ(view_->TipText(), "");

  // Shift over a clue shows its value until it is released; the grid is left alone.
  const Grid before = doc_->model().grid;
  QTest::keyPress(view_, Qt::Key_Shift);
  EXPECT_EQ(view_->TipText(), "Значение=2");
  QTest::keyRelease(view_, Qt::Key_Shift);
  EXPECT_EQ(view_->TipText(), "");
  EXPECT_EQ(doc_->model().grid, before);
  // Over the grid the value pane empties.
  MoveTo(view_->CellCenter(1, 3));
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::ClueValue), "");
}

// The cross-hair marks the cell under the mouse; over the numbers there is none, and while
// the solver runs it stays where it was.
TEST_F(PlayTest, TheCrossHairFollowsTheMouseOnlyOverTheGrid) {
  // Every row and column holds one cell: the full analysis has millions of solutions to list.
  std::vector<std::string> picture(10, std::string(10, '.'));
  for (size_t i = 0; i < picture.size(); ++i) picture[i][i] = '#';
  Open(WritePuzzle("hair.jcd", picture));
  MoveTo(view_->CellCenter(1, 3));
  EXPECT_EQ(view_->state().crossHairRow, 1);
  EXPECT_EQ(view_->state().crossHairCol, 3);
  MoveTo(view_->ClueCenter(ClueRef{true, 0, 0}));
  EXPECT_EQ(view_->state().crossHairRow, -1);
  EXPECT_EQ(view_->state().crossHairCol, -1);
  MoveTo(view_->CellCenter(0, 2));
  ASSERT_EQ(view_->state().crossHairCol, 2);
  doc_->model().searchEnabled = true;
  app_->options().warnBeforeAutoSolve = false;
  app_->options().variantLimit = kMaxVariantLimit;
  ASSERT_TRUE(doc_->StartSolve(view_));
  ASSERT_TRUE(doc_->solverRunning());
  MoveTo(view_->CellCenter(1, 5));
  ASSERT_TRUE(doc_->solverRunning()) << "the search is far from done";
  EXPECT_EQ(view_->state().crossHairRow, 0) << "while the solver runs only the cursor changes";
  EXPECT_EQ(view_->state().crossHairCol, 2);
  doc_->StopSolve(true);
}

TEST_F(PlayTest, ClueClicksPickTheColourOrCrossTheNumberOut) {
  // Row 1 is colour 4 (red); the rest black.
  Open(WritePuzzle("colour.jcd", {"##.", "44.", "..#"}));
  app_->options().autoMarkNumbers = false;
  const ClueRef red{true, 1, 0};
  ASSERT_EQ(doc_->model().rowLines[1].At(0)->colour, 4);

  // A right click on a number takes its colour; the next stroke paints with it.
  Click(Qt::RightButton, view_->ClueCenter(red));
  EXPECT_EQ(app_->frame()->CurrentColour(), 4);
  Cell(Qt::LeftButton, 1, 0);
  EXPECT_EQ(doc_->model().Cell(1, 0), 4);

  // Under manual marking a left click crosses the number out, as one undoable move.
  const size_t undo = doc_->undoCount();
  Click(Qt::LeftButton, view_->ClueCenter(red));
  EXPECT_TRUE(doc_->model().rowLines[1].At(0)->done);
  EXPECT_EQ(doc_->undoCount(), undo + 1);
  Click(Qt::LeftButton, view_->ClueCenter(red));
  EXPECT_FALSE(doc_->model().rowLines[1].At(0)->done);

  // Under automatic marking the left button picks the colour too.
  app_->options().autoMarkNumbers = true;
  Click(Qt::LeftButton, view_->ClueCenter({true, 0, 0}));
  EXPECT_EQ(app_->frame()->CurrentColour(), 0);
  EXPECT_FALSE(doc_->model().rowLines[0].At(0)->done);
}

TEST_F(PlayTest, RowHintToolAsksCostsTenMinutesAndMarksTheCells) {
  // Row 0, three cells in four, has its middle decided.
  Open(WritePuzzle("hint.jcd", {"###.", "#...", "..#.", "...#"}));
  app_->frame()->OnCommand(Command::RowHintTool);
  EXPECT_TRUE(app_->frame()->StateOf(Command::RowHintTool).checked);
  EXPECT_FALSE(app_->frame()->StateOf(Command::PencilTool).checked);
  ASSERT_NE(dynamic_cast<HintHTool *>(view_->SolveTool()), nullptr);
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); }});
    Cell(Qt::LeftButton, 0, 3);
    EXPECT_EQ(answer.titles(), QStringList{"Подсказка"});
  }
  EXPECT_EQ(doc_->model().Cell(0, 1), 0 | cell::HintFlag);
  EXPECT_EQ(doc_->model().Cell(0, 2), 0 | cell::HintFlag);
  EXPECT_EQ(doc_->model().Cell(0, 0), cell::Unknown);
  EXPECT_GE(doc_->elapsedSeconds(), 600);
  EXPECT_FALSE(doc_->timerPaused());

  // The step hint without its warning: the next line that yields gets its cells.
  app_->options().warnBeforeHint = false;
  const size_t undo = doc_->undoCount();
  app_->frame()->OnCommand(Command::Hint);
  EXPECT_EQ(doc_->undoCount(), undo + 1);
  EXPECT_GE(doc_->elapsedSeconds(), 1200);
}

TEST_F(PlayTest, StepHintScrollsItsLineIntoView) {
  // Only the full row 45 of 60 can be advanced at first, far below the top at a large zoom.
  std::vector<std::string> rows;
  for (int r = 0; r < 60; ++r) {
    std::string line(10, '.');
    line[static_cast<size_t>(r % 10)] = '#';
    rows.push_back(r == 45 ? std::string(10, '#') : line);
  }
  Open(WritePuzzle("tall.jcd", rows));
  app_->options().warnBeforeHint = false;
  view_->ApplyZoom(400);
  ASSERT_GT(view_->verticalScrollBar()->maximum(), 0);
  view_->verticalScrollBar()->setValue(0);
  app_->frame()->OnCommand(Command::Hint);
  EXPECT_EQ(doc_->model().Cell(45, 0), 0 | cell::HintFlag);
  const QPoint centre = view_->CellCenter(45, 0);
  EXPECT_GT(view_->verticalScrollBar()->value(), 0);
  EXPECT_NEAR(centre.y(), view_->viewport()->height() / 2, view_->viewport()->height() / 4)
      << "the hinted row is brought to the middle of the view";
}

TEST_F(PlayTest, AStrokeDraggedPastTheEdgeScrollsTheView) {
  std::vector<std::string> rows(60, std::string(10, '#'));
  Open(WritePuzzle("drag.jcd", rows));
  view_->ApplyZoom(400);
  view_->verticalScrollBar()->setValue(0);
  const QPoint start = view_->CellCenter(2, 3);
  QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, start);
  MoveTo({start.x(), view_->viewport()->height() + 5}, Qt::LeftButton);
  EXPECT_GT(view_->verticalScrollBar()->value(), 0);
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, start);
  EXPECT_FALSE(view_->SolveTool()->IsBusy());
}

TEST_F(PlayTest, SolvingByHandAddsTheTimeToTheTableSavesAndCountsForThePlayer) {
  const QString path = WritePuzzle("finish.jcd", {"#.", "##"});
  Open(path);
  const PlayerRecord before = *app_->players().current();
  Cell(Qt::LeftButton, 0, 0);
  Cell(Qt::LeftButton, 1, 0);
  {
    ModalScript answer({[](QDialog &d) {
      // Add mode shows the player's name; adding switches to the table, OK closes it.
      auto *name = d.findChild<QLineEdit *>();
      EXPECT_TRUE(name && name->text() == "Игрок 1");
      if (!ClickButton(d, "Добавить")) return false;
      return ClickButton(d, "OK");
    }});
    Cell(Qt::LeftButton, 1, 1);
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(answer.titles(), QStringList{"Достижения игроков"});
  }
  EXPECT_FALSE(doc_->model().solvingMode);
  ASSERT_EQ(doc_->achievements.size(), 1u);
  EXPECT_EQ(doc_->achievements[0].name, "Игрок 1");
  EXPECT_FALSE(doc_->isModified()) << "the solved puzzle was saved";
  PuzzleFileData saved;
  FileKind kind;
  std::string error;
  ASSERT_TRUE(LoadPuzzleFile(path.toStdString(), saved, kind, error)) << error;
  ASSERT_EQ(saved.achievements.size(), 1u);
  EXPECT_EQ(saved.achievements[0].name, "Игрок 1");
  EXPECT_FALSE(saved.model.solvingMode);
  const PlayerRecord &after = *app_->players().current();
  EXPECT_EQ(after.solvedBw, before.solvedBw + 1);
  EXPECT_EQ(after.pixelsBw, before.pixelsBw + 4);
}

TEST_F(PlayTest, APuzzlePlayedFromTheKeyboardAlone) {
  Open(WritePuzzle("keys.jcd", {"##.", "..#", "#.#"}));
  // The first arrow shows the keyboard's cell at the top left; Space paints, X crosses, Space
  // held with arrows is one stroke, Shift with an arrow goes on from the cell.
  const size_t undo = doc_->undoCount();
  QTest::keyClick(view_, Qt::Key_Right);
  EXPECT_EQ(view_->state().crossHairRow, 0);
  EXPECT_EQ(view_->state().crossHairCol, 0);
  QTest::keyPress(view_, Qt::Key_Space);
  QTest::keyClick(view_, Qt::Key_Right);
  QTest::keyRelease(view_, Qt::Key_Space);
  EXPECT_EQ(doc_->model().Cell(0, 0), 0);
  EXPECT_EQ(doc_->model().Cell(0, 1), 0);
  EXPECT_EQ(doc_->undoCount(), undo + 1) << "one stroke, one undo state";
  QTest::keyClick(view_, Qt::Key_Right);
  QTest::keyClick(view_, Qt::Key_X);
  EXPECT_EQ(doc_->model().Cell(0, 2), cell::Cross);
  QTest::keyClick(view_, Qt::Key_Down);
  QTest::keyClick(view_, Qt::Key_Space);
  QTest::keyPress(view_, Qt::Key_Shift);
  QTest::keyClick(view_, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyRelease(view_, Qt::Key_Shift);
  EXPECT_EQ(doc_->model().Cell(2, 2), 0);
  EXPECT_TRUE(doc_->model().solvingMode);
  QTest::keyClick(view_, Qt::Key_Left);
  QTest::keyClick(view_, Qt::Key_Left);
  EXPECT_EQ(view_->state().crossHairCol, 0);
  {
    ModalScript answer({[](QDialog &) { return false; }});  // the table of best times
    QTest::keyClick(view_, Qt::Key_Space);
    EXPECT_TRUE(answer.done());
  }
  EXPECT_FALSE(doc_->model().solvingMode) << "the last key solved the puzzle";
}

TEST_F(PlayTest, EveryKeyReachesTheTool) {
  Open(WritePuzzle("anykey.jcd", {"#.", ".#"}));
  MoveTo(view_->CellCenter(0, 0));
  auto *tool = dynamic_cast<CrsCellTool *>(view_->SolveTool());
  ASSERT_NE(tool, nullptr);
  QTest::keyPress(view_, Qt::Key_A);
  EXPECT_EQ(tool->HeldKey(), ToolKey::Other);
  QTest::keyRelease(view_, Qt::Key_A);
  EXPECT_EQ(tool->HeldKey(), ToolKey::None);
}

TEST_F(PlayTest, TheDrawingToolsShowOnlyWhileAPictureIsEdited) {
  Open(WritePuzzle("bars.jcd", {"#.", ".#"}));
  QToolBar *draw = app_->frame()->drawBar();
  ASSERT_NE(draw, nullptr);
  EXPECT_TRUE(draw->isHidden()) << "a game";
  app_->frame()->OnCommand(Command::EditPicture);
  EXPECT_FALSE(draw->isHidden());
  app_->frame()->OnCommand(Command::EditNumbers);
  EXPECT_TRUE(draw->isHidden()) << "typing numbers";
}

TEST_F(PlayTest, APuzzleTheSolverHelpedWithRecordsNothing) {
  // Two solutions: the logic decides nothing and hands the puzzle back.
  const QString path = WritePuzzle("helped.jcd", {"#.", ".#"});
  Open(path);
  doc_->model().searchEnabled = false;
  const PlayerRecord before = *app_->players().current();
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); },  // "Внимание!"
                        [](QDialog &d) {
                          // "Решено не полностью": go on by hand.
                          for (auto *b : d.findChildren<QAbstractButton *>())
                            if (b->text() == "Продолжить решение вручную") b->click();
                          return ClickButton(d, "Продолжить");
                        }});
    app_->frame()->OnCommand(Command::ContinueSolve);
    ASSERT_TRUE(WaitFor([&] { return answer.done() && !doc_->solverRunning(); }));
  }
  ASSERT_TRUE(doc_->model().solvingMode);
  ASSERT_TRUE(doc_->solverUsed());
  {
    ModalScript answer({[](QDialog &) { return false; }});
    Cell(Qt::LeftButton, 0, 0);
    Cell(Qt::LeftButton, 1, 1);
    EXPECT_TRUE(answer.done());
    ASSERT_EQ(answer.titles().size(), 1);
    EXPECT_EQ(answer.titles()[0], "helped.jcd") << "only the time message, captioned with the puzzle";
  }
  EXPECT_FALSE(doc_->model().solvingMode);
  EXPECT_TRUE(doc_->achievements.empty());
  EXPECT_EQ(*app_->players().current(), before);
}

TEST_F(PlayTest, FullAnalysisShowsItsVariantsWithTheBarAndThePane) {
  Open(WritePuzzle("two.jcd", {"#.", ".#"}));
  doc_->model().searchEnabled = true;
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); },  // "Внимание!"
                        [](QDialog &d) {
                          auto *box = qobject_cast<QMessageBox *>(&d);
                          EXPECT_TRUE(box && box->text().endsWith("Найдено вариантов решения:2."));
                          return false;
                        }});
    app_->frame()->OnCommand(Command::StartSolve);
    ASSERT_TRUE(WaitFor([&] { return answer.done() && !doc_->solverRunning(); }));
  }
  EXPECT_FALSE(doc_->model().solvingMode);
  ASSERT_EQ(doc_->model().variants.size(), 2u);
  EXPECT_TRUE(app_->frame()->variantsBar()->isVisibleTo(app_->frame()));
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::Variant), "Вариант 1 из 2  ");
  EXPECT_FALSE(app_->frame()->StateOf(Command::PrevVariant).enabled);
  app_->frame()->OnCommand(Command::NextVariant);
  EXPECT_EQ(app_->frame()->PaneText(StatusPane::Variant), "Вариант 2 из 2  ");
  EXPECT_FALSE(app_->frame()->StateOf(Command::NextVariant).enabled);
  EXPECT_TRUE(app_->frame()->StateOf(Command::PrevVariant).enabled);
  // The variants-bar switch hides the bar and shows it again.
  app_->frame()->OnCommand(Command::VariantsBar);
  EXPECT_FALSE(app_->frame()->variantsBar()->isVisibleTo(app_->frame()));
  app_->frame()->OnCommand(Command::VariantsBar);
  EXPECT_TRUE(app_->frame()->variantsBar()->isVisibleTo(app_->frame()));
}

TEST_F(PlayTest, ACluePaneScrolledOnItsOwnTakesTheGridAlong) {
  Open(SharedFile("webpbn-00027.non").c_str());
  app_->frame()->OnCommand(Command::WindowSplit);
  CSplitterWin *splitter = app_->frame()->ChildFrames().front()->splitter();
  ASSERT_EQ(splitter->Panes().size(), 4u);
  for (CPuzzleView *pane : splitter->Panes()) pane->ApplyZoom(300);
  QApplication::processEvents();
  CPuzzleView *columns = splitter->Pane(0, 1), *rows = splitter->Pane(1, 0), *grid = splitter->Pane(1, 1);
  ASSERT_EQ(columns->paneKind(), pane::ColumnClues);
  ASSERT_EQ(rows->paneKind(), pane::RowClues);
  ASSERT_GT(columns->horizontalScrollBar()->maximum(), 0);
  ASSERT_GT(rows->verticalScrollBar()->maximum(), 0);
  // As the clue caret does when it moves out of view.
  columns->horizontalScrollBar()->setValue(columns->horizontalScrollBar()->maximum() / 2);
  EXPECT_EQ(grid->horizontalScrollBar()->value(), columns->horizontalScrollBar()->value());
  rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum() / 2);
  EXPECT_EQ(grid->verticalScrollBar()->value(), rows->verticalScrollBar()->value());
  EXPECT_EQ(columns->horizontalScrollBar()->value(), grid->horizontalScrollBar()->value());
}

TEST_F(PlayTest, SplittingJoiningAndClosingAScrolledWindow) {
  // Closing or joining panes lays out the ones left, which scroll and tell the others.
  Open(SharedFile("webpbn-00027.non").c_str());
  app_->frame()->OnCommand(Command::WindowSplit);
  CSplitterWin *splitter = app_->frame()->ChildFrames().front()->splitter();
  ASSERT_EQ(splitter->Panes().size(), 4u);
  for (CPuzzleView *pane : splitter->Panes()) pane->ApplyZoom(300);
  QApplication::processEvents();
  splitter->Pane(1, 1)->verticalScrollBar()->setValue(splitter->Pane(1, 1)->verticalScrollBar()->maximum());
  app_->frame()->OnCommand(Command::WindowSplit);
  EXPECT_EQ(splitter->Panes().size(), 1u);
  app_->frame()->OnCommand(Command::WindowSplit);
  QApplication::processEvents();
  ModalScript answer({[](QDialog &d) { return ClickButton(d, "Нет"); }});
  app_->frame()->OnCommand(Command::FileClose);
  EXPECT_TRUE(WaitFor([&] { return app_->frame()->ChildFrames().empty(); }, 5000));
}

TEST_F(PlayTest, LeavingAPuzzleWindowPausesItsClock) {
  Open(WritePuzzle("first.jcd", {"#.", "##"}));
  CPuzzleDoc *first = doc_;
  Cell(Qt::LeftButton, 0, 0);  // the clock runs
  ASSERT_FALSE(first->timerPaused());
  app_->options().severalPuzzles = true;
  ASSERT_TRUE(app_->openFile(WritePuzzle("second.jcd", {"##", ".#"}).toStdString()));
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 2u);
  EXPECT_TRUE(first->timerPaused()) << "the window left behind stops its clock";

  // With the option off the clock goes on.
  app_->options().pauseOnFocusLoss = false;
  app_->frame()->workspace()->setActiveSubWindow(app_->frame()->workspace()->subWindowList().front());
  first->toggleTimerPause();
  ASSERT_FALSE(first->timerPaused());
  app_->frame()->workspace()->setActiveSubWindow(app_->frame()->workspace()->subWindowList().back());
  EXPECT_FALSE(first->timerPaused());
}

TEST_F(PlayTest, AchievementsAndPlayersCommands) {
  Open(WritePuzzle("table.jcd", {"#.", "##"}));
  Cell(Qt::LeftButton, 0, 0);  // the clock runs
  ASSERT_FALSE(doc_->timerPaused());
  bool pausedWhileOpen = false;
  {
    ModalScript answer({[&](QDialog &d) {
      pausedWhileOpen = doc_->timerPaused();
      return ClickButton(d, "OK");
    }});
    app_->frame()->OnCommand(Command::Achievements);
    EXPECT_EQ(answer.titles(), QStringList{"Достижения игроков"});
  }
  EXPECT_TRUE(pausedWhileOpen);
  EXPECT_FALSE(doc_->timerPaused()) << "the clock goes on after the table";
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Отмена"); }});
    app_->frame()->OnCommand(Command::Players);
    EXPECT_EQ(answer.titles(), QStringList{"Игроки"});
  }

  // Without a puzzle the command asks whether to open one; No does nothing more.
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Нет"); }});  // do not save the changes
    app_->frame()->OnCommand(Command::FileClose);
  }
  ASSERT_TRUE(WaitFor([&] { return app_->frame()->ChildFrames().empty(); }, 5000));
  EXPECT_TRUE(app_->frame()->StateOf(Command::Achievements).enabled);
  {
    ModalScript answer({[](QDialog &d) {
      EXPECT_NE(qobject_cast<QMessageBox *>(&d), nullptr);
      EXPECT_TRUE(qobject_cast<QMessageBox *>(&d)->text().startsWith("Таблица достижений игроков доступна"));
      return ClickButton(d, "Нет");
    }});
    app_->frame()->OnCommand(Command::Achievements);
    EXPECT_TRUE(answer.done());
  }
  EXPECT_TRUE(app_->frame()->ChildFrames().empty());

  // Yes opens the file prompt; the puzzle chosen opens and shows its table.
  const QString other = WritePuzzle("other.jcd", {"##", "#."});
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Да"); },
                        [&](QDialog &d) {
                          auto *prompt = qobject_cast<PuzzleBrowser *>(&d);
                          EXPECT_NE(prompt, nullptr);
                          if (!prompt) return false;
                          prompt->findChild<QLineEdit *>("fileName")->setText(other);
                          prompt->accept();
                          return true;
                        },
                        [](QDialog &d) { return ClickButton(d, "OK"); }});
    app_->frame()->OnCommand(Command::Achievements);
    EXPECT_TRUE(answer.done());
    EXPECT_EQ(answer.titles().back(), "Достижения игроков");
  }
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
  EXPECT_EQ(app_->frame()->ChildFrames().front()->document().pathName(), other.toStdString());
}

}  // namespace
}  // namespace quadrill
