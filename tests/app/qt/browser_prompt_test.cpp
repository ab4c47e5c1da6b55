// The puzzle browser as the program's open and save prompt, and the cache read at start-up and
// written at exit.
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "app_fixture.h"
#include "library/puzzle_index.h"
#include "library/qt/puzzle_browser.h"

namespace quadrill::testing {
namespace {

class BrowserPromptTest : public QuadrillAppTest {
 protected:
  // The prompt starts in the home folder here: the test's own.
  void SetUp() override {
    QuadrillAppTest::SetUp();
    const char *home = std::getenv("HOME");
    home_ = home ? home : "";
    setenv("HOME", dir_.path().toUtf8().constData(), 1);
  }
  void TearDown() override {
    if (app_) app_->Exit();
    setenv("HOME", home_.c_str(), 1);
  }
  std::string home_;
  void StartEmpty() {
    app_ = std::make_unique<QuadrillApp>(Args({}));
    ASSERT_FALSE(app_->Start().has_value());
  }
  QString CacheFile() const { return dir_.path() + "/cache/quadrill/pzlindex.dat"; }
  // Answers the browser: waits for its information pass, then lets `act` fill it in and confirm.
  static ModalScript::Handler Browse(std::function<void(PuzzleBrowser &)> act) {
    return [act](QDialog &d) {
      auto *b = qobject_cast<PuzzleBrowser *>(&d);
      EXPECT_NE(b, nullptr);
      if (!b) return false;
      EXPECT_TRUE(WaitFor([b] { return b->infoComplete(); }));
      act(*b);
      return true;
    };
  }
  std::unique_ptr<QuadrillApp> app_;
};

TEST_F(BrowserPromptTest, OpenModeGamesOpensForPlayingAndEditingForEditing) {
  const QString first = WritePuzzle("first.jcd", {"#.", ".#"});
  const QString second = WritePuzzle("second.jcd", {"##", ".#"});
  StartEmpty();
  struct Case {
    const char *radio, *button;
    QString path;
    bool solving;
  } cases[] = {{"openForGame", "Играть", first, true}, {"openForEditing", "Открыть", second, false}};
  for (const Case &c : cases) {
    ModalScript answer({Browse([&](PuzzleBrowser &b) {
      b.findChild<QRadioButton *>(c.radio)->click();
      b.findChild<QLineEdit *>("fileName")->setText(QFileInfo(c.path).fileName());
      b.showFolder(QFileInfo(c.path).absolutePath());
      ClickButton(b, c.button);
    })});
    app_->frame()->OnCommand(Command::FileOpen);
    ASSERT_TRUE(answer.done());
    CChildFrame *child = app_->frame()->ActiveChildFrame();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->document().pathName(), c.path.toStdString());
    EXPECT_EQ(child->document().model().solvingMode, c.solving) << c.radio;
  }
}

TEST_F(BrowserPromptTest, SaveAsConfirmsWithSaveAndWritesTheChosenFormat) {
  const QString original = WritePuzzle("orig.jcd", {"#.#", ".#.", "###"});
  StartEmpty();
  {
    // Opened for editing: a foreign format takes no game.
    ModalScript open({Browse([&](PuzzleBrowser &b) {
      b.findChild<QRadioButton *>("openForEditing")->click();
      b.findChild<QLineEdit *>("fileName")->setText(original);
      ClickButton(b, "Открыть");
    })});
    app_->frame()->OnCommand(Command::FileOpen);
    ASSERT_TRUE(open.done());
  }
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
  CPuzzleDoc &doc = app_->frame()->ChildFrames().front()->document();
  ASSERT_FALSE(doc.model().solvingMode);
  ModalScript answer({Browse([](PuzzleBrowser &b) {
    auto *types = b.findChild<QComboBox *>("fileType");
    const int jcross = types->findText("jcross", Qt::MatchContains);
    EXPECT_GE(jcross, 0);
    types->setCurrentIndex(jcross);
    EXPECT_TRUE(WaitFor([&] { return b.infoComplete(); }));
    b.findChild<QLineEdit *>("fileName")->setText("copy");
    b.fileList()->clearSelection();
    ClickButton(b, "Сохранить");
  })});
  app_->frame()->OnCommand(Command::FileSaveAs);
  ASSERT_TRUE(answer.done());
  const std::string saved = (dir_.path() + "/copy.jcross").toStdString();
  PuzzleFileData data;
  FileKind kind{};
  std::string error;
  ASSERT_TRUE(LoadPuzzleFile(saved, data, kind, error)) << error;
  EXPECT_EQ(kind, FileKind::Jcross);
  EXPECT_EQ(doc.pathName(), saved);
}

TEST_F(BrowserPromptTest, TheCacheIsReadAtStartAndWrittenAtExit) {
  StartEmpty();
  ASSERT_NE(app_->puzzleIndex(), nullptr);
  EXPECT_EQ(app_->puzzleIndex()->index.size(), 0u);
  app_->puzzleIndex()->index.update("/p", "a.jcd", 9, PuzzleInfo{3, 4, 1, 100, 0});
  app_->Exit();
  app_.reset();
  ASSERT_TRUE(QFile::exists(CacheFile()));
  StartEmpty();
  EXPECT_EQ(app_->puzzleIndex()->index.lookup("/p", "a.jcd", 9), (PuzzleInfo{3, 4, 1, 100, 0}));
}

TEST_F(BrowserPromptTest, ADamagedCacheStartsEmpty) {
  QDir().mkpath(QFileInfo(CacheFile()).absolutePath());
  QFile bad(CacheFile());
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("\x05\x00\x00\x00garbage", 11);
  bad.close();
  StartEmpty();
  EXPECT_EQ(app_->puzzleIndex()->index.size(), 0u);
}

}  // namespace
}  // namespace quadrill::testing
