// Screens of the program while a puzzle is played and solved, for looking at: run under a real X
// server (xvfb-run) with QUADRILL_SHOT_DIR set; skipped otherwise.
#include <QCursor>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include "app/qt/main_frame.h"
#include "app_fixture.h"
#include "document/puzzle_doc.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill {
namespace {

using testing::ClickButton;
using testing::ModalScript;
using testing::QuadrillAppTest;
using testing::WaitFor;

class PlayScreens : public testing::PuzzleWindowTest {
 protected:
  void SetUp() override {
    const char *dir = std::getenv("QUADRILL_SHOT_DIR");
    if (!dir || QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "needs QUADRILL_SHOT_DIR and an X server";
    shots_ = QString::fromUtf8(dir);
    QuadrillAppTest::SetUp();
  }
  void Open(const std::string &path) {
    OpenPuzzle(QString::fromStdString(path));
    app_->frame()->resize(1200, 860);
    app_->frame()->show();
    Settle();
  }
  void Settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  void Shot(const char *name) {
    Settle();
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots_ + "/" + name);
  }
  // The puzzle window in its own frame, so that its caption (with the solver's progress) shows.
  void ShowNormal() {
    if (QMdiSubWindow *w = app_->frame()->workspace()->activeSubWindow()) {
      w->showNormal();
      w->setGeometry(20, 10, 1100, 700);
    }
    Settle();
  }
  QString shots_;
};

TEST_F(PlayScreens, PuzzleInProgress) {
  Open(SharedFile("webpbn-00027.non"));
  app_->options().warnBeforeHint = false;
  for (int i = 0; i < 4; ++i) app_->frame()->OnCommand(Command::Hint);
  // Some painting, some crosses, then a few guesses.
  for (int c = 0; c < 6; ++c) Cell(Qt::RightButton, doc_->model().height - 1, c);
  MoveTo(view_->CellCenter(doc_->model().height - 3, 2));
  QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(doc_->model().height - 3, 2));
  MoveTo(view_->CellCenter(doc_->model().height - 3, 7), Qt::LeftButton);
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(doc_->model().height - 3, 7));
  app_->frame()->OnCommand(Command::GuessMode);
  Cell(Qt::LeftButton, doc_->model().height - 5, 4);
  Cell(Qt::LeftButton, doc_->model().height - 5, 5);
  Cell(Qt::RightButton, doc_->model().height - 5, 6);
  // The cross-hair over a cell, then the value of a clue under the middle button.
  // A hint on a row, whose new cells keep their mark.
  app_->frame()->OnCommand(Command::RowHintTool);
  Cell(Qt::LeftButton, 11, 0);
  MoveTo(view_->CellCenter(doc_->model().height - 5, 8));
  Shot("play-progress.png");
  const int row = doc_->model().height - 4;
  const ClueRef clue{true, row, doc_->model().rowLines[static_cast<size_t>(row)].Count() - 1};
  MoveTo(view_->ClueCenter(clue));
  QTest::mousePress(Port(), Qt::MiddleButton, Qt::NoModifier, view_->ClueCenter(clue));
  MoveTo(view_->ClueCenter({true, row, 0}), Qt::MiddleButton);
  Shot("play-value-tip.png");
  QTest::mouseRelease(Port(), Qt::MiddleButton, Qt::NoModifier, view_->ClueCenter({true, row, 0}));
}

TEST_F(PlayScreens, SolverRunningAndVariants) {
  // A hard puzzle, played a little, then handed to the full analysis: the window shows the
  // player's cells while the solver works on its own copy.
  Open(SharedFile("rand-30x30-c1-d50-s1-0015.non"));
  ShowNormal();
  app_->options().warnBeforeHint = false;
  for (int i = 0; i < 3; ++i) app_->frame()->OnCommand(Command::Hint);
  doc_->model().searchEnabled = true;
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); }});
    app_->frame()->OnCommand(Command::ContinueSolve);
    WaitFor([&] { return answer.done(); });
  }
  MoveTo(view_->CellCenter(20, 20));
  Settle(1500);
  Shot("solver-running.png");
  Settle(1500);
  Shot("solver-running-later.png");
  app_->frame()->OnCommand(Command::StopSolve);
  ASSERT_TRUE(WaitFor([&] { return !doc_->solverRunning(); }));
  app_->Exit();
  app_.reset();

  Open(WritePuzzle("six.jcd", {"#...", ".#..", "..#.", "...#"}).toStdString());
  doc_->model().searchEnabled = true;
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); },
                        [this](QDialog &) {
                          Shot("solver-result.png");
                          return false;
                        }});
    app_->frame()->OnCommand(Command::StartSolve);
    ASSERT_TRUE(WaitFor([&] { return answer.done() && !doc_->solverRunning(); }));
  }
  app_->frame()->OnCommand(Command::NextVariant);
  Shot("variants.png");
}

TEST_F(PlayScreens, SplitWindow) {
  Open(SharedFile("webpbn-00027.non"));
  app_->frame()->OnCommand(Command::WindowSplit);
  Shot("split-play.png");
}

// The document's dialogs as the player meets them; these are grabbed from the widgets, so any
// platform does.
TEST_F(QuadrillAppTest, DialogScreens) {
  const char *dir = std::getenv("QUADRILL_SHOT_DIR");
  if (!dir) GTEST_SKIP() << "needs QUADRILL_SHOT_DIR";
  const QString shots = QString::fromUtf8(dir);
  const auto grab = [&](const char *name) {
    return [=](QDialog &d) {
      d.adjustSize();
      d.grab().save(shots + "/" + name);
      return false;
    };
  };
  // A colour puzzle whose red totals disagree: one more red cell on the left than on top.
  const QString path = WritePuzzle("sums.jcd", {"44#", "4##", "..4"});
  {
    PuzzleFileData data;
    FileKind kind;
    std::string error;
    ASSERT_TRUE(LoadPuzzleFile(path.toStdString(), data, kind, error));
    data.model.rowLines[0].clues.front().number += 1;
    data.model.colLines[1].clues.back().number += 2;
    ASSERT_TRUE(SavePuzzleFile(path.toStdString(), data, kind, error));
  }
  QuadrillApp app(Args({path}));
  {
    ModalScript answer({grab("colour-sums.png")});
    ASSERT_FALSE(app.Start().has_value());
    WaitFor([&] { return answer.done(); }, 3000);
  }
  app.Exit();

  QuadrillApp second(Args({WritePuzzle("partial.jcd", {"#.", ".#"})}));
  ASSERT_FALSE(second.Start().has_value());
  CPuzzleDoc &two = second.frame()->ChildFrames().front()->document();
  ASSERT_TRUE(two.model().solvingMode);
  {
    ModalScript answer({grab("hint-warning.png")});
    second.frame()->OnCommand(Command::Hint);
  }
  {
    ModalScript answer({grab("auto-solve-warning.png")});
    second.frame()->OnCommand(Command::ContinueSolve);
  }
  two.model().searchEnabled = false;
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); }, grab("partially-solved.png")});
    second.frame()->OnCommand(Command::StartSolve);
    WaitFor([&] { return answer.done() && !two.solverRunning(); });
  }
  second.Exit();
}

}  // namespace
}  // namespace quadrill
