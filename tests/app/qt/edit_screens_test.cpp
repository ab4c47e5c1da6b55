// Screens of the workshop, for looking at: each picture tool in use, the floating selection over an
// edge, the size dialog and clue editing. Run under a real X server (xvfb-run) with
// QUADRILL_SHOT_DIR set; skipped otherwise.
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "app/qt/main_frame.h"
#include "app_fixture.h"
#include "document/puzzle_doc.h"
#include "view/qt/puzzle_view_widget.h"
#include "view/qt/size_dialog.h"

namespace quadrill {
namespace {

using testing::ModalScript;

class EditScreens : public testing::PuzzleWindowTest {
 protected:
  void SetUp() override {
    const char *dir = std::getenv("QUADRILL_SHOT_DIR");
    if (!dir || QGuiApplication::platformName() == "offscreen")
      GTEST_SKIP() << "needs QUADRILL_SHOT_DIR and an X server";
    shots_ = QString::fromUtf8(dir);
    QuadrillAppTest::SetUp();
  }
  void Open(const std::vector<std::string> &rows) {
    OpenPuzzle(WritePuzzle("screens.jcd", rows));
    app_->frame()->resize(1200, 860);
    app_->frame()->show();
    app_->frame()->OnCommand(Command::EditPicture);
    view_->ApplyZoom(200);
    Settle();
  }
  void Settle(int ms = 300) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // The screen grab leaves the mouse cursor out; the view's own cursor is painted in at the mouse.
  void Shot(const QString &name) {
    Settle();
    QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QCursor cursor = Port()->cursor();
    if (!cursor.pixmap().isNull()) {
      QPainter p(&screen);
      p.drawPixmap(QCursor::pos() - cursor.hotSpot(), cursor.pixmap());
    }
    screen.save(shots_ + "/" + name);
  }
  void Press(int r, int c) {
    MoveTo(view_->CellCenter(r, c));
    QTest::mousePress(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(r, c));
  }
  void HoldAt(int r, int c) {
    MoveTo(view_->CellCenter(r, c), Qt::LeftButton);
    QCursor::setPos(Port()->mapToGlobal(view_->CellCenter(r, c)));
  }
  void Release(int r, int c) { QTest::mouseRelease(Port(), Qt::LeftButton, Qt::NoModifier, view_->CellCenter(r, c)); }
  QString shots_;
};

TEST_F(EditScreens, ToolsSelectionSizeDialogAndClues) {
  std::vector<std::string> rows(15, std::string(15, '.'));
  for (int i = 3; i < 12; ++i) rows[static_cast<size_t>(i)][static_cast<size_t>(i)] = '#';
  rows[2] = "..44444........";
  Open(rows);
  // Each shape tool mid-drag, then the fill and the picker in place.
  const std::vector<std::pair<Command, const char *>> tools = {{Command::DrawPencil, "edit-pencil.png"},
                                                               {Command::DrawLine, "edit-line.png"},
                                                               {Command::DrawRectangle, "edit-rectangle.png"},
                                                               {Command::DrawEllipse, "edit-ellipse.png"},
                                                               {Command::SelectArea, "edit-select.png"}};
  int row = 0;
  for (const auto &[tool, name] : tools) {
    app_->frame()->OnCommand(tool);
    const int r = row;
    Press(r, 1);
    HoldAt(r + 2, 6);
    HoldAt(r + 4, 9);
    Shot(name);
    Release(r + 4, 9);
    if (tool == Command::SelectArea) break;
    app_->frame()->OnCommand(Command::Undo);
    row += 2;
  }
  // The lifted fragment dragged over the right edge.
  Press(row + 2, 6);
  HoldAt(row + 2, 13);
  Release(row + 2, 13);
  MoveTo(view_->CellCenter(row + 2, 13));
  Shot("edit-selection-over-edge.png");
  app_->frame()->OnCommand(Command::DrawFill);
  Cell(Qt::LeftButton, 14, 0);
  MoveTo(view_->CellCenter(13, 1));
  QCursor::setPos(Port()->mapToGlobal(view_->CellCenter(13, 1)));
  Shot("edit-fill.png");
  app_->frame()->OnCommand(Command::PickColour);
  MoveTo(view_->CellCenter(2, 3));
  QCursor::setPos(Port()->mapToGlobal(view_->CellCenter(2, 3)));
  Shot("edit-picker.png");
  {
    ModalScript answer({[&](QDialog &d) {
      Settle(400);
      Shot("edit-size-dialog.png");
      d.reject();
      return true;
    }});
    app_->frame()->OnCommand(Command::PuzzleSize);
  }
  // Clue editing: the caret on a number, then an open gap.
  app_->frame()->OnCommand(Command::EditNumbers);
  Click(Qt::LeftButton, view_->ClueCenter({true, 2, 0}));
  Shot("edit-clue-caret.png");
  Click(Qt::LeftButton, view_->ClueCenter({false, 5, 0}));
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(view_, &enter);
  Shot("edit-clue-gap.png");
  EXPECT_TRUE(view_->state().clueGap.has_value());
}

}  // namespace
}  // namespace quadrill
