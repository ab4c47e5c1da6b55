// Screens of the program while a puzzle is played and solved, for looking at: run under a real X
// server (xvfb-run) with QUADRILL_SHOT_DIR set; skipped otherwise.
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

class PlayScreens : public QuadrillAppTest {
 protected:
  void SetUp() override {
    const char *dir = std::getenv("QUADRILL_SHOT_DIR");
    if (!dir || QGuiApplication::platformName() == "offscreen") GTEST_SKIP() << "needs QUADRILL_SHOT_DIR and an X server";
    shots_ = QString::fromUtf8(dir);
    QuadrillAppTest::SetUp();
  }
  void Open(const std::string &path) {
    app_ = std::make_unique<QuadrillApp>(Args({QString::fromStdString(path)}));
    ASSERT_FALSE(app_->Start().has_value());
    app_->frame()->resize(1200, 860);
    app_->frame()->show();
    doc_ = &app_->frame()->ChildFrames().front()->document();
    view_ = app_->frame()->ActiveView();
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
  void TearDown() override {
    if (app_) app_->Exit();
  }
  QWidget *Port() const { return view_->viewport(); }
  void Cell(Qt::MouseButton b, int row, int col) {
    QTest::mouseClick(Port(), b, Qt::NoModifier, view_->CellCenter(row, col));
  }

  QString shots_;
  std::unique_ptr<QuadrillApp> app_;
  CPuzzleDoc *doc_ = nullptr;
  CPuzzleView *view_ = nullptr;
};

TEST_F(PlayScreens, PuzzleInProgress) {
  Open(SharedFile("webpbn-00027.non"));
  app_->options().warnBeforeHint = false;
  for (int i = 0; i < 4; ++i) app_->frame()->OnCommand(40084);
  // Some painting, some crosses, then a few guesses.
  for (int c = 0; c < 6; ++c) Cell(Qt::RightButton, doc_->height - 1, c);
  QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(doc_->height - 3, 2));
  QTest::mouseMove(Port(), view_->CellCenter(doc_->height - 3, 7));
  QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(doc_->height - 3, 7));
  app_->frame()->OnCommand(40069);
  Cell(Qt::LeftButton, doc_->height - 5, 4);
  Cell(Qt::LeftButton, doc_->height - 5, 5);
  Cell(Qt::RightButton, doc_->height - 5, 6);
  // The cross-hair over a cell, then the value of a clue under the middle button.
  QTest::mouseMove(Port(), view_->CellCenter(doc_->height - 5, 5));
  Shot("play-progress.png");
  const ClueRef clue{true, doc_->height - 4, 0};
  QTest::mouseMove(Port(), view_->ClueCenter(clue));
  QTest::mousePress(Port(), Qt::MiddleButton, Qt::NoModifier, view_->ClueCenter(clue));
  QTest::mouseMove(Port(), view_->ClueCenter({true, doc_->height - 4, doc_->rowLines[doc_->height - 4].Count() - 1}));
  Shot("play-value-tip.png");
  QTest::mouseRelease(Port(), Qt::MiddleButton);
}

TEST_F(PlayScreens, SolverRunningAndVariants) {
  Open(SharedFile("webpbn-00803.non"));
  doc_->searchEnabled = true;
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); }});
    app_->frame()->OnCommand(32784);
    WaitFor([&] { return answer.done(); });
  }
  Settle(1500);
  Shot("solver-running.png");
  Settle(1500);
  Shot("solver-running-later.png");
  app_->frame()->OnCommand(32785);
  ASSERT_TRUE(WaitFor([&] { return !doc_->solverRunning(); }));
  app_->Exit();
  app_.reset();

  Open(WritePuzzle("six.jcd", {"#...", ".#..", "..#.", "...#"}).toStdString());
  doc_->searchEnabled = true;
  {
    ModalScript answer({[](QDialog &d) { return ClickButton(d, "Продолжить"); },
                        [this](QDialog &) {
                          Shot("solver-result.png");
                          return false;
                        }});
    app_->frame()->OnCommand(32784);
    ASSERT_TRUE(WaitFor([&] { return answer.done() && !doc_->solverRunning(); }));
  }
  app_->frame()->OnCommand(40035);
  Shot("variants.png");
}

}  // namespace
}  // namespace quadrill
