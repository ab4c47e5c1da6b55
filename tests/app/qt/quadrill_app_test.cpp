// Widget tests of the program: start-up, a command-line file, solving by clicks, the dialog commands, exit.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/qt/main_frame.h"
#include "app/qt/options_dialog.h"
#include "app/qt/quadrill_app.h"
#include "app_fixture.h"
#include "common/strings.h"
#include "document/qt/style_dialog.h"
#include "platform/qt/qsettings_store.h"
#include "model/solver_engine.h"
#include "view/qt/child_frame.h"
#include "view/tools/crs_cell_tool.h"

namespace quadrill {
namespace {

using testing::App;
using testing::QuadrillAppTest;

// Runs `handle` on the modal dialog once the next exec() shows it, then closes the dialog
// the way the window's close button does. It looks again until a modal widget is up, so
// the test never depends on how soon that happens; going out of scope stops the looking,
// so a dialog that never came cannot catch a later test's.
class ModalHandler {
 public:
  explicit ModalHandler(std::function<void(QDialog &)> handle) : handle_(std::move(handle)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog) return;
      timer_.stop();
      seen_ = true;
      handle_(*dialog);
      dialog->close();
    });
    timer_.start();
  }
  bool seen() const { return seen_; }

 private:
  std::function<void(QDialog &)> handle_;
  QTimer timer_;
  bool seen_ = false;
};

// The options blob as the settings hold it now; false when there is none.
bool StoredOptions(QuadrillApp &app, AppOptions &out) {
  const auto blob = app.store().ReadBinary(kProfileKey, kOptionsValue);
  if (!blob) return false;
  PlayerList players;
  return DecodeOptions(*blob, out, players);
}

TEST_F(QuadrillAppTest, StartsWithDefaultsOnePlayerAndOnlyJcdRegistered) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  AppOptions defaults;
  defaults.workspacePicturePath = app.options().workspacePicturePath;
  EXPECT_EQ(app.options(), defaults);
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/backgrounds/Default.jpg"))) << "the program holds its pictures";
  EXPECT_TRUE(app.options().workspacePicture) << "the built-in workspace picture loads, so the option stays on";
  ASSERT_EQ(app.players().size(), 1u);
  EXPECT_EQ(app.players().current()->name, "Игрок 1");
  EXPECT_TRUE(app.frame()->isVisible());
  EXPECT_TRUE(app.frame()->ChildFrames().empty());

  QFile mime(dir_.path() + "/data/mime/packages/quadrill.xml");
  ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(mime.readAll());
  EXPECT_TRUE(xml.contains("*.jcd"));
  EXPECT_FALSE(xml.contains("*.jcross"));
  EXPECT_FALSE(xml.contains("*.jc\""));
  app.Exit();
}

TEST_F(QuadrillAppTest, MenuCarriesCaptionsAcceleratorsAndDisablesWhatIsNotBuilt) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  CMainFrame &frame = *app.frame();
  ASSERT_NE(frame.Action(Command::SolveByHand), nullptr);
  EXPECT_EQ(frame.Action(Command::SolveByHand)->text(), QString("&Решить кроссворд"));
  EXPECT_EQ(frame.Action(Command::SolveByHand)->shortcut(), QKeySequence(Qt::Key_F7));
  EXPECT_EQ(frame.Action(Command::StartSolve)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F5));
  EXPECT_EQ(frame.Action(Command::StopSolve)->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F5));
  EXPECT_EQ(frame.Action(Command::NextVariant)->shortcut(), QKeySequence(Qt::Key_PageDown));
  EXPECT_EQ(frame.Action(Command::Pause)->shortcut(), QKeySequence(Qt::Key_Pause));
  EXPECT_TRUE(frame.Action(Command::FileOpen)->isEnabled());
  EXPECT_FALSE(frame.Action(Command::SolveByHand)->isEnabled());  // no puzzle open
  EXPECT_FALSE(frame.Action(Command::FilePrint)->isEnabled());    // no puzzle to print
  frame.OnCommand(Command::FilePrint);                            // a disabled command does nothing
  // Every command of the menus shows its row's caption, shortcut and check mark.
  for (const MenuEntry &e : MenuTable()) {
    if (e.kind != MenuEntryKind::Command) continue;
    const CommandInfo &row = *FindCommand(e.command);
    QAction *a = frame.Action(e.command);
    ASSERT_NE(a, nullptr) << CommandId(e.command);
    EXPECT_EQ(a->text(), QString::fromUtf8(Str(row.caption).data())) << CommandId(e.command);
    EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromUtf8(row.shortcut), QKeySequence::PortableText));
    EXPECT_EQ(a->isCheckable(), row.checkable) << CommandId(e.command);
  }
  app.Exit();
}

TEST_F(QuadrillAppTest, OpensTheCommandLineFileInGameModeWithAPausedClock) {
  const std::string file = SharedFile("rand-25x25-c3-d50-s2-0001.jcross");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  QuadrillApp app(Args({QString::fromStdString(file)}));
  ASSERT_FALSE(app.Start().has_value());
  const auto frames = app.frame()->ChildFrames();
  ASSERT_EQ(frames.size(), 1u);
  CPuzzleDoc &doc = frames.front()->document();
  EXPECT_TRUE(doc.model().solvingMode);
  EXPECT_TRUE(doc.timerPaused());
  EXPECT_EQ(doc.elapsedSeconds(), 0);
  EXPECT_FALSE(doc.isModified());
  CPuzzleView *view = app.frame()->ActiveView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->paneKind(), pane::Whole);
  EXPECT_EQ(view->layout().totalSize.cx, view->layout().cellSize * (doc.model().rowClueSlots + doc.model().width + 2));
  // Commands follow the document: solving mode is checked, pause is enabled.
  EXPECT_TRUE(app.frame()->Action(Command::SolveByHand)->isChecked());
  EXPECT_TRUE(app.frame()->Action(Command::Pause)->isEnabled());

  // Zoom: +5, and the panes of a split window share it; the thumbnail pane takes the top-left.
  const int zoom = view->zoomPercent();
  app.frame()->OnCommand(Command::ZoomIn);
  EXPECT_EQ(app.frame()->ActiveView()->zoomPercent(), std::min(zoom + 5, 500));
  CSplitterWin *splitter = frames.front()->splitter();
  splitter->Split(2, 2);
  EXPECT_EQ(splitter->Pane(0, 0)->paneKind(), pane::Thumbnail);
  EXPECT_EQ(splitter->Pane(0, 1)->paneKind(), pane::ColumnClues);
  EXPECT_EQ(splitter->Pane(1, 0)->paneKind(), pane::RowClues);
  EXPECT_EQ(splitter->Pane(1, 1)->paneKind(), pane::Grid);
  splitter->ShareZoom(splitter->Pane(1, 1), 50);
  for (CPuzzleView *p : splitter->Panes()) EXPECT_EQ(p->zoomPercent(), 50);

  // The picture is drawn once and not again for a repaint that changed nothing.
  CPuzzleView *grid = splitter->Pane(1, 1);
  QApplication::processEvents();  // the window's layout settled first: the bars have their places
  grid->grab();
  const int redraws = grid->pictureRedraws();
  EXPECT_GT(redraws, 0);
  grid->grab();
  EXPECT_EQ(grid->pictureRedraws(), redraws);
  app.Exit();
}

// A puzzle fills the workspace even when the main window was not maximized last time; a
// puzzle window the user made smaller leaves the next one the same.
// Files dropped on the main window open in it.
TEST_F(QuadrillAppTest, ADroppedPuzzleOpens) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  const QString path = WritePuzzle("dropped.jcd", {"#.", ".#"});
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(path)});
  const QPoint at(50, 50);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.frame(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(app.frame(), &drop);
  ASSERT_EQ(app.frame()->ChildFrames().size(), 1u);
  EXPECT_EQ(app.frame()->ChildFrames().front()->document().model().width, 2);
  // Something that is not a file is not taken.
  QMimeData text;
  text.setText("abc");
  QDragEnterEvent other(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  other.setAccepted(false);
  QApplication::sendEvent(app.frame(), &other);
  EXPECT_FALSE(other.isAccepted());
  app.Exit();
}

// There is no object server here: a start to embed or automate the program is refused.
TEST_F(QuadrillAppTest, EmbeddingSwitchesAreRefused) {
  for (const char *sw : {"/Embedding", "/Automation", "/Register", "/dde"}) {
    SCOPED_TRACE(sw);
    QuadrillApp app(Args({sw}));
    const auto code = app.Start();
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 2);
    app.Exit();
  }
}

TEST_F(QuadrillAppTest, PuzzleWindowsOpenMaximizedUnlessTheUserShrankOne) {
  const std::string file = SharedFile("rand-25x25-c3-d50-s2-0001.jcross");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  app.options().startMaximized = false;
  app.options().severalPuzzles = true;
  const auto subOf = [](CChildFrame *c) { return qobject_cast<QMdiSubWindow *>(c->parentWidget()); };
  ASSERT_TRUE(app.openFile(file));
  ASSERT_EQ(app.frame()->ChildFrames().size(), 1u);
  QMdiSubWindow *first = subOf(app.frame()->ChildFrames().back());
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isMaximized()) << "the first puzzle fills the workspace";
  first->showNormal();
  ASSERT_TRUE(app.openFile(SharedFile("webpbn-00001.non")));
  ASSERT_EQ(app.frame()->ChildFrames().size(), 2u);
  EXPECT_FALSE(subOf(app.frame()->ChildFrames().back())->isMaximized());
  app.Exit();
}

// Leaving full screen brings back the window as it was: a normal window keeps its rectangle.
TEST_F(QuadrillAppTest, LeavingFullScreenRestoresTheWindow) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  CMainFrame *frame = app.frame();
  frame->showNormal();
  frame->setGeometry(40, 50, 700, 500);
  QCoreApplication::processEvents();
  const QRect before = frame->geometry();
  frame->OnCommand(Command::FullScreen);
  QCoreApplication::processEvents();
  EXPECT_TRUE(frame->isFullScreen());
  EXPECT_TRUE(app.options().fullScreen);
  frame->OnCommand(Command::FullScreen);
  QCoreApplication::processEvents();
  EXPECT_FALSE(frame->isFullScreen());
  EXPECT_FALSE(app.options().fullScreen);
  EXPECT_FALSE(frame->isMaximized()) << "a window that was not maximized is not maximized now";
  EXPECT_EQ(frame->geometry(), before);
  app.Exit();
}

// Switching "Пометка чисел" to automatic crosses out the numbers of a line already done.
TEST_F(QuadrillAppTest, AutomaticMarkingMarksTheLinesAlreadyDone) {
  QuadrillApp app(Args({QString::fromStdString(SharedFile("webpbn-00001.non"))}));
  ASSERT_FALSE(app.Start().has_value());
  ASSERT_EQ(app.frame()->ChildFrames().size(), 1u);
  CPuzzleDoc &doc = app.frame()->ChildFrames().front()->document();
  ASSERT_TRUE(doc.model().solvingMode);
  app.options().autoMarkNumbers = false;
  // The first row played as the solution has it.
  PuzzleModel &m = doc.model();
  PuzzleModel solved = m;
  ASSERT_EQ(SolverEngine(solved, SolverOptions{}).Run(false, false), SolveResult::Finished);
  ASSERT_FALSE(solved.solvingMode);
  const int full = 0;
  ASSERT_FALSE(m.rowLines[0].clues.empty());
  for (int c = 0; c < m.width; ++c) m.Cell(full, c) = solved.Cell(full, c) == cell::White ? cell::Cross : solved.Cell(full, c);
  app.applyOptionsToViews();
  EXPECT_FALSE(m.rowLines[static_cast<size_t>(full)].clues[0].done) << "manual marking leaves the marks to the player";
  app.options().autoMarkNumbers = true;
  app.applyOptionsToViews();
  EXPECT_TRUE(m.rowLines[static_cast<size_t>(full)].clues[0].done);
  doc.setModified(false);
  app.Exit();
}

TEST_F(QuadrillAppTest, MouseClicksOnTheGridSolveASmallPuzzle) {
  // Rows 1 and 2, columns 2 and 1: the only picture has its top-right cell empty.
  const QString path = dir_.path() + "/tiny.non";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("title \"tiny\"\nwidth 2\nheight 2\n\nrows\n1\n2\n\ncolumns\n2\n1\n");
  }
  QuadrillApp app(Args({path}));
  ASSERT_FALSE(app.Start().has_value());
  ASSERT_EQ(app.frame()->ChildFrames().size(), 1u);
  CPuzzleDoc &doc = app.frame()->ChildFrames().front()->document();
  ASSERT_TRUE(doc.model().solvingMode);
  ASSERT_EQ(doc.model().width, 2);
  ASSERT_EQ(doc.model().height, 2);
  CPuzzleView *view = app.frame()->ActiveView();
  ASSERT_NE(view, nullptr);
  view->grab();  // the picture the clicks redraw in part
  const size_t undoBefore = doc.undoCount();
  const auto click = [&](Qt::MouseButton button, int row, int col) {
    QTest::mouseClick(view->viewport(), button, Qt::NoModifier, view->CellCenter(row, col));
  };

  // A left click paints the cell in the current colour (black), as one undoable move.
  click(Qt::LeftButton, 1, 0);
  EXPECT_EQ(doc.model().Cell(1, 0), 0);
  EXPECT_EQ(doc.model().Cell(0, 0), cell::Unknown);
  EXPECT_EQ(doc.undoCount(), undoBefore + 1);
  EXPECT_TRUE(doc.canUndo());
  EXPECT_TRUE(doc.isModified());
  EXPECT_FALSE(doc.timerPaused());  // the first move starts the clock
  // A view starts with the pencil.
  const auto *startTool = view->SolveTool();
  ASSERT_NE(startTool, nullptr);
  ASSERT_EQ(typeid(*startTool), typeid(CrsCellTool));
  EXPECT_FALSE(view->SolveTool()->IsBusy());

  // A right click crosses a cell out.
  click(Qt::RightButton, 0, 1);
  EXPECT_EQ(doc.model().Cell(0, 1), cell::Cross);
  EXPECT_EQ(doc.undoCount(), undoBefore + 2);
  click(Qt::LeftButton, 0, 0);
  EXPECT_TRUE(doc.model().solvingMode);

  // The picture shows the clicked cells: the painted cell is dark, the unknown one is not.
  const QImage picture = view->grab().toImage();
  const auto brightness = [&](int row, int col) { return qGray(picture.pixel(view->CellCenter(row, col))); };
  EXPECT_LT(brightness(0, 0), 100);
  EXPECT_GT(brightness(1, 1), 150);
  const char *shot = std::getenv("QUADRILL_TEST_SHOT");
  if (shot) view->grab().save(QString::fromUtf8(shot));

  // The last cell solves the puzzle: solving mode ends with the message of the solved puzzle.
  ModalHandler solved([](QDialog &) {});
  click(Qt::LeftButton, 1, 1);
  EXPECT_TRUE(solved.seen());
  EXPECT_FALSE(doc.model().solvingMode);
  EXPECT_EQ(doc.model().Cell(1, 1), 0);
  if (shot) view->grab().save(QString::fromUtf8(shot).replace(".png", "-solved.png"));
  app.Exit();
}

TEST_F(QuadrillAppTest, ExitWritesTheOptionsBlob) {
  {
    QuadrillApp app(Args({}));
    ASSERT_FALSE(app.Start().has_value());
    app.options().severalPuzzles = true;
    app.Exit();
  }
  QSettingsStore store(settings_);
  const auto length = store.ReadUInt32(kProfileKey, kOptionsLengthValue);
  const auto blob = store.ReadBinary(kProfileKey, kOptionsValue);
  ASSERT_TRUE(length.has_value());
  ASSERT_TRUE(blob.has_value());
  EXPECT_EQ(*length, blob->size());
  AppOptions read;
  PlayerList players;
  ASSERT_TRUE(DecodeOptions(*blob, read, players));
  EXPECT_TRUE(read.severalPuzzles);
  EXPECT_EQ(players.current()->name, "Игрок 1");
}

TEST_F(QuadrillAppTest, DialogCommandsAreEnabledByTheirRules) {
  const std::string file = SharedFile("rand-25x25-c3-d50-s2-0001.jcross");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  CMainFrame &frame = *app.frame();
  ASSERT_NE(frame.Action(Command::Style), nullptr);
  ASSERT_NE(frame.Action(Command::Options), nullptr);
  ASSERT_NE(frame.Action(Command::DefaultStyle), nullptr);
  // Without a puzzle: options and the default style, not the puzzle's style.
  EXPECT_TRUE(frame.Action(Command::Options)->isEnabled());
  EXPECT_TRUE(frame.Action(Command::DefaultStyle)->isEnabled());
  EXPECT_FALSE(frame.Action(Command::Style)->isEnabled());

  ASSERT_TRUE(app.openFile(file));
  EXPECT_TRUE(frame.Action(Command::Style)->isEnabled());
  EXPECT_TRUE(frame.Action(Command::Options)->isEnabled());
  EXPECT_TRUE(frame.Action(Command::DefaultStyle)->isEnabled());

  // While the solver runs only the puzzle's style is off. Its finishing report waits in the
  // event queue, which this test does not run, so the run is still on when the states are read.
  CPuzzleDoc &doc = frame.ChildFrames().front()->document();
  doc.enterPictureEditing();
  ASSERT_TRUE(doc.StartSolve(frame.ActiveView()));
  frame.UpdateCommandStates();
  EXPECT_FALSE(frame.Action(Command::Style)->isEnabled());
  EXPECT_TRUE(frame.Action(Command::Options)->isEnabled());
  EXPECT_TRUE(frame.Action(Command::DefaultStyle)->isEnabled());
  doc.StopSolve(true);
  frame.UpdateCommandStates();
  EXPECT_TRUE(frame.Action(Command::Style)->isEnabled());
  app.Exit();
}

TEST_F(QuadrillAppTest, ClosingTheOptionsDialogTakesThePagesAndWritesTheBlob) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  // A first run has no blob until something writes it.
  AppOptions stored;
  ASSERT_FALSE(StoredOptions(app, stored));
  // A change that lives in memory only (a menu toggle) goes out with the dialog's write.
  app.options().severalPuzzles = true;
  const bool crosshair = app.options().showCrosshair;

  bool wasOptionsDialog = false;
  ModalHandler handler([&](QDialog &dialog) {
    wasOptionsDialog = qobject_cast<COptionsDlg *>(&dialog) != nullptr;
    // While the dialog is open the program's file types are not registered.
    EXPECT_FALSE(QFile::exists(dir_.path() + "/data/mime/packages/quadrill.xml"));
    if (auto *box = dialog.findChild<QCheckBox *>("showCrosshair")) box->setChecked(!crosshair);
  });
  app.frame()->OnCommand(Command::Options);
  ASSERT_TRUE(handler.seen());
  EXPECT_TRUE(wasOptionsDialog);
  EXPECT_EQ(app.options().showCrosshair, !crosshair);

  ASSERT_TRUE(StoredOptions(app, stored));
  EXPECT_TRUE(stored.severalPuzzles);
  EXPECT_EQ(stored.showCrosshair, !crosshair);
  EXPECT_EQ(*app.store().ReadUInt32(kProfileKey, kOptionsLengthValue),
            app.store().ReadBinary(kProfileKey, kOptionsValue)->size());
  // Registered again afterwards.
  EXPECT_TRUE(QFile::exists(dir_.path() + "/data/mime/packages/quadrill.xml"));
  app.Exit();
}

// "Свойства": the comment has room for a few lines, a new puzzle's long one shows whole,
// and what is typed is kept on OK.
TEST_F(QuadrillAppTest, ThePropertiesDialogHasRoomForTheComment) {
  QuadrillApp app(Args({}));
  ASSERT_FALSE(app.Start().has_value());
  app.options().chooseModeForNewPuzzle = false;
  app.newFile();
  ASSERT_EQ(app.frame()->ChildFrames().size(), 1u);
  CPuzzleDoc &doc = app.frame()->ChildFrames().front()->document();
  const std::string comment = doc.summary.comments;
  ASSERT_FALSE(comment.empty());
  EXPECT_FALSE(doc.summary.author.empty()) << "a new puzzle's author is the user's login name";
  bool seen = false;
  ModalHandler handler([&](QDialog &dialog) {
    auto *edit = dialog.findChild<QPlainTextEdit *>();
    ASSERT_NE(edit, nullptr);
    seen = true;
    EXPECT_EQ(edit->toPlainText().toStdString(), comment);
    EXPECT_GE(edit->viewport()->width() - 2 * edit->document()->documentMargin(),
              edit->fontMetrics().horizontalAdvance(edit->toPlainText()))
        << "the whole comment of a new puzzle fits on its line";
    if (const char *shot = std::getenv("QUADRILL_SHOTS"))
      dialog.grab().save(QString::fromUtf8(shot) + QStringLiteral("/properties.png"));
    edit->setPlainText(QStringLiteral("Первая строка\nвторая"));
    for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
      if (b->text() == QStringLiteral("OK")) b->click();
  });
  app.frame()->OnCommand(Command::Properties);
  ASSERT_TRUE(handler.seen());
  ASSERT_TRUE(seen);
  EXPECT_EQ(doc.summary.comments, "Первая строка\nвторая");
  doc.setModified(false);
  app.Exit();
}

TEST_F(QuadrillAppTest, StyleAndDefaultStyleCommandsOpenTheirDialogs) {
  const std::string file = SharedFile("rand-25x25-c3-d50-s2-0001.jcross");
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  QuadrillApp app(Args({QString::fromStdString(file)}));
  ASSERT_FALSE(app.Start().has_value());
  CPuzzleDoc &doc = app.frame()->ChildFrames().front()->document();

  bool wasStyleDialog = false;
  {
    ModalHandler handler([&](QDialog &dialog) { wasStyleDialog = qobject_cast<CStyleDlg *>(&dialog) != nullptr; });
    app.frame()->OnCommand(Command::Style);
    ASSERT_TRUE(handler.seen());
  }
  EXPECT_TRUE(wasStyleDialog);
  // Closing rebuilt the resources the views draw with.
  EXPECT_TRUE(doc.hasDrawingResources());

  // An edit of the default style means the open puzzle no longer has it.
  doc.styleIsDefault = true;
  const bool mono = app.options().applyDefaultStyleMono;
  bool wasDefaultStyleDialog = false;
  ModalHandler handler([&](QDialog &dialog) {
    wasDefaultStyleDialog = qobject_cast<CDefaultStyleDlg *>(&dialog) != nullptr;
    if (auto *box = dialog.findChild<QCheckBox *>("applyDefaultStyleMono")) box->setChecked(!mono);
    for (const char *name : {"clearAll", "checkAll"})
      if (auto *button = dialog.findChild<QPushButton *>(name)) button->click();
  });
  app.frame()->OnCommand(Command::DefaultStyle);
  ASSERT_TRUE(handler.seen());
  EXPECT_TRUE(wasDefaultStyleDialog);
  EXPECT_FALSE(doc.styleIsDefault);
  EXPECT_EQ(app.options().applyDefaultStyleMono, !mono);
  app.Exit();
}

TEST(CommandLineTest, ParsesFileSwitchesAndUnregTypesExactly) {
  const CommandLine c = ParseCommandLine({"quadrill", "/UnregTypes", "a.jcd"});
  EXPECT_TRUE(c.unregTypes);
  EXPECT_EQ(c.file, QString("a.jcd"));
  EXPECT_FALSE(ParseCommandLine({"quadrill", "/unregtypes"}).unregTypes);
  EXPECT_TRUE(ParseCommandLine({"quadrill", "/p", "b.jcd"}).print);
  const CommandLine to = ParseCommandLine({"quadrill", "/pt", "c.jcd", "Office", "driver", "port"});
  EXPECT_TRUE(to.print);
  EXPECT_EQ(to.file, QString("c.jcd"));
  EXPECT_EQ(to.printer, QString("Office"));
  EXPECT_TRUE(ParseCommandLine({"quadrill", "/p", "b.jcd"}).printer.isEmpty());
}

}  // namespace
}  // namespace quadrill
