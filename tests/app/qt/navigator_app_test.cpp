// The navigator in the program: at start-up under its option, maximized alone and not beside a
// puzzle, its commands 40063 and 40058, what its activation does to the puzzle commands and bars,
// and its links driving the real program.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QSignalSpy>

#include "app_fixture.h"
#include "library/qt/navigator.h"
#include "page_test_support.h"

namespace quadrill {
namespace {

using testing::ModalScript;
using testing::PageTest;
using testing::QuadrillAppTest;
using testing::WaitUntil;

class NavigatorAppTest : public QuadrillAppTest {
 protected:
  // A program started with the start page allowed (the default options ask for it).
  void Start(const QStringList &extra = {}) {
    app_ = std::make_unique<QuadrillApp>(
        ParseCommandLine(QStringList{"quadrill", "--no-single-instance", "--settings", settings_} + extra));
    ASSERT_FALSE(app_->Start().has_value());
  }
  void TearDown() override {
    if (app_) app_->Exit();
  }
  CNavigatorFrame *Navigator() const { return app_->frame()->NavigatorFrame(); }
  QMdiSubWindow *Sub(QWidget *w) const { return qobject_cast<QMdiSubWindow *>(w->parentWidget()); }
  bool WaitLoaded() {
    if (!Navigator()) return false;
    CNavigatorView *view = Navigator()->view();
    if (!WaitUntil([&] { return view->isLoaded(); })) return false;
    PageTest::Eval(*view, QStringLiteral("true"));  // after the fill's scripts
    return true;
  }
  CommandState State(Command c) const { return app_->frame()->StateOf(c); }

  std::unique_ptr<QuadrillApp> app_;
};

TEST_F(NavigatorAppTest, OpensAtStartUpMaximizedAndToggles) {
  Start();
  ASSERT_NE(Navigator(), nullptr);
  EXPECT_TRUE(Sub(Navigator())->isMaximized()) << "alone, it fills the workspace";
  EXPECT_TRUE(State(Command::NavigatorWindow).checked);
  EXPECT_TRUE(app_->frame()->windowTitle().contains(Navigator()->windowTitle()));
  ASSERT_TRUE(WaitLoaded());
  app_->OnCommand(Command::NavigatorWindow);
  EXPECT_TRUE(WaitUntil([&] { return Navigator() == nullptr; }));
  EXPECT_FALSE(State(Command::NavigatorWindow).checked);
  // Beside a puzzle it opens as a window of its own size.
  ASSERT_TRUE(app_->openFile(WritePuzzle("a.jcd", {"#.", ".#"}).toStdString()));
  Sub(app_->frame()->ChildFrames().front())->showNormal();
  app_->OnCommand(Command::NavigatorWindow);
  ASSERT_NE(Navigator(), nullptr);
  EXPECT_FALSE(Sub(Navigator())->isMaximized());
  EXPECT_TRUE(State(Command::NavigatorWindow).checked);
}

TEST_F(NavigatorAppTest, TheOptionAndTheCommandLineKeepItClosed) {
  Start({QStringLiteral("--no-navigator")});
  EXPECT_EQ(Navigator(), nullptr);
  app_->Exit();
  app_.reset();
  // A file on the command line opens instead of the start page.
  Start({WritePuzzle("b.jcd", {"#.", ".#"})});
  EXPECT_EQ(Navigator(), nullptr);
  EXPECT_EQ(app_->frame()->ChildFrames().size(), 1u);
  // The option off: no start page either, and it stays off after a restart.
  app_->options().showNavigatorAtStart = false;
  app_->Exit();
  app_.reset();
  Start();
  EXPECT_EQ(Navigator(), nullptr);
}

TEST_F(NavigatorAppTest, ItsActivationLeavesThePuzzleCommandsAndBars) {
  Start();
  ASSERT_TRUE(WaitLoaded());
  ASSERT_TRUE(app_->openFile(WritePuzzle("c.jcd", {"#.", ".#"}).toStdString()));
  EXPECT_TRUE(State(Command::FileSave).enabled);
  EXPECT_TRUE(State(Command::FilePrint).enabled);
  app_->frame()->workspace()->setActiveSubWindow(Sub(Navigator()));
  for (Command c : {Command::FileSave, Command::FileSaveAs, Command::FileSaveCopyAs, Command::FilePrint,
                    Command::FilePrintPreview, Command::FileSend})
    EXPECT_FALSE(State(c).enabled) << CommandId(c);
  EXPECT_TRUE(State(Command::FileOpen).enabled);
  EXPECT_EQ(app_->frame()->ActiveView(), nullptr);
  // The clock pane stops showing the puzzle's time.
  EXPECT_TRUE(WaitUntil([&] { return app_->frame()->PaneText(StatusPane::Clock).isEmpty(); }));
  for (ControlBar bar : {ControlBar::Drawing, ControlBar::Solving, ControlBar::Variants})
    if (QToolBar *b = app_->frame()->Bar(bar)) {
      EXPECT_TRUE(b->isHidden()) << int(bar);
    }
}

TEST_F(NavigatorAppTest, TipOfTheDayShowsTheNextTipOrOpensTheNavigator) {
  Start({QStringLiteral("--no-navigator")});
  app_->OnCommand(Command::TipOfTheDay);
  ASSERT_NE(Navigator(), nullptr);
  ASSERT_TRUE(WaitLoaded());
  const uint32_t first = Navigator()->document().currentTip();
  app_->OnCommand(Command::TipOfTheDay);
  EXPECT_EQ(Navigator()->document().currentTip(), NextTipIndex(first, Navigator()->document().tips().size()));
}

TEST_F(NavigatorAppTest, PageLinksDriveTheProgram) {
  const QString a = WritePuzzle("first.jcd", {"#.", ".#"}), b = WritePuzzle("second.jcd", {"##", ".#"});
  app_ = std::make_unique<QuadrillApp>(ParseCommandLine({"quadrill", "--no-single-instance", "--settings", settings_}));
  ASSERT_FALSE(app_->Start().has_value());
  app_->frame()->resize(1200, 900);
  ASSERT_TRUE(WaitLoaded());
  CNavigatorView &page = *Navigator()->view();
  EXPECT_EQ(PageTest::Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a').length")).toInt(), 0);
  // The recent list changes; the navigator is told and shows it.
  app_->recentFiles().Add(a.toStdString());
  app_->recentFiles().Add(b.toStdString());
  app_->updateNavigator();
  EXPECT_EQ(PageTest::Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a').length")).toInt(), 2);
  // "Открыть кроссворд" runs the open prompt (the puzzle browser); its open mode, changed there,
  // re-sets the page's radio buttons.
  {
    ModalScript script({[](QDialog &dlg) {
      auto *editing = dlg.findChild<QRadioButton *>(QStringLiteral("openForEditing"));
      if (editing) editing->click();
      return false;
    }});
    ASSERT_TRUE(PageTest::Click(page, QStringLiteral("open")));
    ASSERT_TRUE(WaitUntil([&] { return script.done(); }));
    EXPECT_EQ(script.titles().size(), 1);
  }
  EXPECT_TRUE(app_->frame()->ChildFrames().empty());
  EXPECT_FALSE(app_->options().openInGameMode);
  EXPECT_EQ(PageTest::GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openineditor")), true);
  EXPECT_EQ(PageTest::GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openasgame")), false);
  app_->options().openInGameMode = true;  // back, for the page's own change below
  app_->updateNavigator();
  // A recent entry opens its puzzle.
  PageTest::Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a')[1].id='second'"));
  ASSERT_TRUE(PageTest::Click(page, QStringLiteral("second")));
  ASSERT_TRUE(WaitUntil([&] { return app_->frame()->ChildFrames().size() == 1; }));
  EXPECT_EQ(app_->frame()->ChildFrames().front()->document().pathName(), a.toStdString());
  // The page's open mode reaches the options.
  ASSERT_TRUE(app_->options().openInGameMode);
  app_->frame()->workspace()->setActiveSubWindow(Sub(Navigator()));
  Sub(Navigator())->showMaximized();
  ASSERT_TRUE(PageTest::Click(page, QStringLiteral("openineditor")));
  EXPECT_TRUE(WaitUntil([&] { return !app_->options().openInGameMode; }));
}

// Records the addresses handed to the system's browser.
class BrowserRecorder : public QObject {
  Q_OBJECT
 public:
  BrowserRecorder() {
    for (const char *scheme : {"http", "https"})
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
  }
  ~BrowserRecorder() override {
    for (const char *scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }
  QList<QUrl> opened;
 public slots:
  void open(const QUrl &url) { opened << url; }
};

TEST_F(NavigatorAppTest, WebPageCommandsOpenTheConfiguredAddresses) {
  BrowserRecorder browser;
  Start({QStringLiteral("--no-navigator")});
  const std::string key = ProfileSection(kWebPagesSection);
  app_->store().CreateKey(key);
  app_->store().WriteText(key, "Download", "https://puzzles.example.net/new?x=1");
  app_->store().WriteText(key, "HomePage", "file:///etc/passwd");  // not a web address: the default
  app_->OnCommand(Command::DownloadPuzzles);
  app_->OnCommand(Command::HomePage);
  app_->OpenWebPage(WebPage::Guestbook);
  ASSERT_EQ(browser.opened.size(), 3);
  EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("https://puzzles.example.net/new?x=1")));
  EXPECT_EQ(browser.opened[1], QUrl(QStringLiteral("https://kelvarin.example.org/quadrill")));
  EXPECT_EQ(browser.opened[2], QUrl(QStringLiteral("https://kelvarin.example.org/quadrill/guestbook")));
}

}  // namespace
}  // namespace quadrill

#include "navigator_app_test.moc"
