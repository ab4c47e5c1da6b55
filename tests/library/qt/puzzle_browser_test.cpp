// The puzzle browser on the off-screen platform: the listing with its texts, the cache, the
// watcher, sorting, choosing in the open and save prompts, new folders, renaming and the trash.
#include "library/qt/puzzle_browser.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "document/doc_templates.h"
#include "document/puzzle_doc_fakes.h"
#include "formats/puzzle_file.h"
#include "library/qt/library_qt_test_app.h"
#include "library/qt/striped_list.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

bool WaitUntil(const std::function<bool()> &done, int limitMs = 30000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

// A picture of w x h with the first `colours` clue colours in its first cells.
std::vector<std::string> Picture(int w, int h, int colours) {
  std::vector<std::string> rows(static_cast<size_t>(h), std::string(static_cast<size_t>(w), '.'));
  for (int c = 0; c < colours; ++c) rows[0][static_cast<size_t>(c) * 2] = c == 0 ? '#' : static_cast<char>('0' + c);
  rows[static_cast<size_t>(h) - 1][static_cast<size_t>(w) - 1] = '#';
  return rows;
}

class PuzzleBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestApp();
    ASSERT_TRUE(dir_.isValid());
    setenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8().constData(), 1);
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/data"));
    folder_ = dir_.path() + "/puzzles";
    ASSERT_TRUE(QDir().mkpath(folder_));
    index_ = std::make_shared<SharedPuzzleIndex>();
  }

  QString Write(const QString &name, const std::vector<std::string> &rows, int solved = 0, int marked = -1) {
    PuzzleFileData data;
    SetPicture(data.model, rows);
    for (int i = 0; i < solved; ++i) data.achievements.push_back({"Игрок " + std::to_string(i + 1), 0, 61 + i * 3600});
    if (marked >= 0) {  // saved mid-solve with `marked` cells known
      data.model.SaveSnapshot();
      data.model.solvingMode = true;
      std::fill(data.model.grid.begin(), data.model.grid.end(), uint8_t{15});
      for (int i = 0; i < marked; ++i) data.model.grid[static_cast<size_t>(i)] = 31;
    }
    const QString path = folder_ + "/" + name;
    std::string error;
    EXPECT_TRUE(SavePuzzleFile(path.toStdString(), data, FileKind::Native, error)) << error;
    return path;
  }
  // The three puzzles: 20x20 never solved, 15x10 in colour solved twice, 30x30 mid-solve at 40 %.
  void WriteThree() {
    Write("a20.jcd", Picture(20, 20, 1));
    Write("b15.jcd", Picture(15, 10, 3), 2);
    Write("c30.jcd", Picture(30, 30, 2), 0, 360);
  }

  FilePromptDialog Prompt(bool open) {
    FilePromptDialog p;
    p.open = open;
    p.initialFolder = folder_.toStdString();
    const auto &templates = PuzzleTemplates();
    p.filter = BuildFilterString(templates, open, open ? nullptr : &templates.front(), p.defaultExtension);
    p.openInGameMode = false;
    return p;
  }

  std::unique_ptr<PuzzleBrowser> Browser(const FilePromptDialog &prompt) {
    auto b = std::make_unique<PuzzleBrowser>(prompt, index_);
    b->messageRunner = [this](QMessageBox &box) {
      asked_.push_back(box.text());
      return static_cast<int>(answer_);
    };
    b->show();
    EXPECT_TRUE(WaitUntil([&] { return b->infoComplete(); }));
    return b;
  }

  QTemporaryDir dir_;
  QString folder_;
  std::shared_ptr<SharedPuzzleIndex> index_;
  QStringList asked_;
  QMessageBox::StandardButton answer_ = QMessageBox::No;
};

TEST_F(PuzzleBrowserTest, AFolderOfThreePuzzlesShowsTheirTexts) {
  WriteThree();
  QFile junk(folder_ + "/junk.jcd");  // damaged: listed without information, and the pass goes on
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a puzzle");
  junk.close();
  QDir(folder_).mkdir("sub");
  QFile other(folder_ + "/notes.txt");  // not under the puzzle filter
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.close();
  auto b = Browser(Prompt(true));
  EXPECT_EQ(b->rowTexts("a20.jcd").mid(2), (QStringList{"20x20", "1", "не решался"}));
  EXPECT_EQ(b->rowTexts("b15.jcd").mid(2), (QStringList{"15x10", "3", "решался 2 раз(а)"}));
  EXPECT_EQ(b->rowTexts("c30.jcd").mid(2), (QStringList{"30x30", "2", "40% решено"}));
  EXPECT_EQ(b->rowTexts("junk.jcd").mid(2), (QStringList{"", "", ""}));
  EXPECT_EQ(b->rowTexts("a20.jcd")[1], QString::fromStdString(PuzzleTypeName("a.jcd")));
  EXPECT_TRUE(b->rowTexts("notes.txt").isEmpty());
  // Sorted by "Размер" ascending: the folder, then by cells, the file without information last.
  EXPECT_EQ(b->rowNamesInOrder(), (QStringList{"sub", "b15.jcd", "a20.jcd", "c30.jcd", "junk.jcd"}));
  EXPECT_EQ(b->fileList()->headerItem()->text(2), "Размер+");
  EXPECT_EQ(index_->index.size(), 3u);
}

TEST_F(PuzzleBrowserTest, SortingBySizeBothWaysAndOnlyAfterTheInformation) {
  WriteThree();
  {
    // Before the information pass has reported, a column click changes nothing.
    PuzzleBrowser early(Prompt(true), index_);
    early.clickColumn(0);
    EXPECT_EQ(early.fileList()->headerItem()->text(2), "Размер+");
    EXPECT_EQ(early.fileList()->headerItem()->text(0), "Имя");
  }
  auto b = Browser(Prompt(true));
  b->clickColumn(2);
  EXPECT_EQ(b->fileList()->headerItem()->text(2), "Размер-");
  EXPECT_EQ(b->rowNamesInOrder(), (QStringList{"c30.jcd", "a20.jcd", "b15.jcd"}));
  EXPECT_EQ(b->result().sortColumn, 2);
  EXPECT_FALSE(b->result().sortAscending);
  b->clickColumn(2);
  EXPECT_EQ(b->rowNamesInOrder(), (QStringList{"b15.jcd", "a20.jcd", "c30.jcd"}));
  b->clickColumn(4);  // another column: ascending, in progress first
  EXPECT_EQ(b->fileList()->headerItem()->text(4), "статистика+");
  EXPECT_EQ(b->fileList()->headerItem()->text(2), "Размер");
  EXPECT_EQ(b->rowNamesInOrder(), (QStringList{"c30.jcd", "a20.jcd", "b15.jcd"}));
}

TEST_F(PuzzleBrowserTest, TheCacheIsUsedUntilTheFileChanges) {
  WriteThree();
  Browser(Prompt(true)).reset();
  // An entry with the file's own time is believed without reading the file.
  const auto time = FileTimeStamp((folder_ + "/b15.jcd").toStdString());
  ASSERT_TRUE(time.has_value());
  index_->index.update(folder_.toStdString(), "b15.jcd", *time, PuzzleInfo{77, 10, 3, 100, 2});
  // A file changed on disk has a new time: it is read again.
  Write("a20.jcd", Picture(25, 25, 1));
  std::filesystem::last_write_time(
      (folder_ + "/a20.jcd").toStdString(),
      std::filesystem::last_write_time((folder_ + "/a20.jcd").toStdString()) + std::chrono::seconds(5));
  auto b = Browser(Prompt(true));
  EXPECT_EQ(b->rowTexts("b15.jcd")[2], "77x10");
  EXPECT_EQ(b->rowTexts("a20.jcd")[2], "25x25");
}

TEST_F(PuzzleBrowserTest, AFileAddedWhileOpenAppears) {
  WriteThree();
  auto b = Browser(Prompt(true));
  Write("d12.jcd", Picture(12, 8, 1));
  ASSERT_TRUE(WaitUntil(
      [&] { return b->infoComplete() && !b->rowTexts("d12.jcd").isEmpty() && !b->rowTexts("d12.jcd")[2].isEmpty(); }));
  EXPECT_EQ(b->rowTexts("d12.jcd")[2], "12x8");
}

TEST_F(PuzzleBrowserTest, PreviewAndBestTimesOfTheSelectedPuzzle) {
  WriteThree();
  auto b = Browser(Prompt(true));
  ASSERT_TRUE(b->selectName("b15.jcd"));
  EXPECT_EQ(b->findChild<QLineEdit *>("fileName")->text(), "b15.jcd");
  ASSERT_TRUE(WaitUntil([&] { return b->previewShown(); }));
  EXPECT_EQ(b->propertyTexts().mid(0, 2), (QStringList{"15x10", "3"}));
  EXPECT_EQ(b->bestTimeTexts(), (QStringList{"Игрок 1 0:01:01", "Игрок 2 1:01:01"}));
  // A damaged file empties the preview.
  QFile junk(folder_ + "/junk.jcd");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("x");
  junk.close();
  ASSERT_TRUE(WaitUntil([&] { return b->infoComplete() && b->selectName("junk.jcd"); }));
  ASSERT_TRUE(WaitUntil([&] { return b->propertyTexts().front().isEmpty() && b->bestTimeTexts().isEmpty(); }));
}

TEST_F(PuzzleBrowserTest, OpenModeRadioChangesTheConfirmButtonAndTheSide) {
  auto b = Browser(Prompt(true));
  auto *game = b->findChild<QRadioButton *>("openForGame");
  bool told = false;
  QObject::connect(b.get(), &PuzzleBrowser::openModeChanged, [&](bool playing) { told = playing; });
  game->click();
  EXPECT_TRUE(told);
  EXPECT_TRUE(b->result().openInGameMode);
  QStringList visible;
  for (QPushButton *p : b->findChildren<QPushButton *>())
    if (p->isVisible()) visible << p->text();
  EXPECT_EQ(visible, (QStringList{"Играть", "Отмена"}));
  EXPECT_TRUE(b->findChild<StripedListCtrl *>("bestTimes")->isVisible());
  EXPECT_FALSE(b->findChild<QLabel *>("picture")->isVisible());
}

TEST_F(PuzzleBrowserTest, OpeningAMissingFileSays33017AndStays) {
  WriteThree();
  auto b = Browser(Prompt(true));
  b->findChild<QLineEdit *>("fileName")->setText("nothing.jcd");
  b->fileList()->clearSelection();
  b->accept();
  EXPECT_EQ(asked_, QStringList{"Файл nothing.jcd не найден."});
  EXPECT_TRUE(b->isVisible());
  b->findChild<QLineEdit *>("fileName")->setText("a20.jcd");
  b->accept();
  EXPECT_EQ(b->result().fileName, (folder_ + "/a20.jcd").toStdString());
  EXPECT_EQ(b->result().filterIndex, 0);
}

TEST_F(PuzzleBrowserTest, TheSavePromptAddsTheExtensionAndAsksBeforeReplacing) {
  WriteThree();
  auto b = Browser(Prompt(false));
  QStringList visible;
  for (QPushButton *p : b->findChildren<QPushButton *>())
    if (p->isVisible()) visible << p->text();
  EXPECT_EQ(visible, (QStringList{"Сохранить", "Отмена"}));
  b->findChild<QLineEdit *>("fileName")->setText("a20");
  b->fileList()->clearSelection();
  b->accept();  // a20.jcd exists: answered No
  EXPECT_EQ(asked_, QStringList{"Файл a20.jcd уже существует.Заменить?"});
  EXPECT_TRUE(b->isVisible());
  // A double click on an existing file asks too.
  ASSERT_TRUE(b->selectName("b15.jcd"));
  emit b->fileList()->itemDoubleClicked(b->fileList()->currentItem(), 0);
  EXPECT_EQ(asked_.size(), 2);
  EXPECT_EQ(asked_.back(), "Файл b15.jcd уже существует.Заменить?");
  EXPECT_TRUE(b->isVisible());
  b->fileList()->clearSelection();
  b->findChild<QLineEdit *>("fileName")->setText("abc");
  b->accept();
  EXPECT_EQ(b->result().fileName, (folder_ + "/abc.jcd").toStdString());
}

TEST_F(PuzzleBrowserTest, NewFoldersAreNumbered) {
  auto b = Browser(Prompt(true));
  b->newFolder();
  b->newFolder();
  EXPECT_TRUE(QDir(folder_ + "/New Folder").exists());
  EXPECT_TRUE(QDir(folder_ + "/New Folder (2)").exists());
  EXPECT_FALSE(b->rowTexts("New Folder (2)").isEmpty());
}

TEST_F(PuzzleBrowserTest, RenameInPlaceWithItsChecks) {
  WriteThree();
  auto b = Browser(Prompt(true));
  // Through the row's editor.
  b->startRename("a20.jcd");
  b->fileList()->currentItem()->setText(0, "renamed.jcd");
  EXPECT_TRUE(QFile::exists(folder_ + "/renamed.jcd"));
  EXPECT_FALSE(QFile::exists(folder_ + "/a20.jcd"));
  EXPECT_EQ(b->rowTexts("renamed.jcd").mid(2), (QStringList{"", "", ""}));  // not read again
  // A name in use and a name with a slash are refused, and nothing changes.
  EXPECT_FALSE(b->renameTo("renamed.jcd", "b15.jcd"));
  EXPECT_FALSE(b->renameTo("renamed.jcd", "x/y.jcd"));
  EXPECT_EQ(asked_.size(), 2);
  EXPECT_TRUE(QFile::exists(folder_ + "/renamed.jcd"));
  EXPECT_FALSE(b->rowTexts("renamed.jcd").isEmpty());
}

TEST_F(PuzzleBrowserTest, MoveToTrash) {
  WriteThree();
  auto b = Browser(Prompt(true));
  ASSERT_TRUE(b->moveToTrash("b15.jcd"));
  EXPECT_FALSE(QFile::exists(folder_ + "/b15.jcd"));
  EXPECT_TRUE(QFile::exists(dir_.path() + "/data/Trash/files/b15.jcd"));
  ASSERT_TRUE(WaitUntil([&] { return b->infoComplete(); }));
  EXPECT_TRUE(b->rowTexts("b15.jcd").isEmpty());
}

TEST_F(PuzzleBrowserTest, TheContextMenuOffersChooseFirst) {
  WriteThree();
  auto b = Browser(Prompt(true));
  QStringList texts;
  QString pick = "Копировать путь";
  b->menuRunner = [&](QMenu &menu) -> QAction * {
    texts.clear();
    QAction *picked = nullptr;
    for (QAction *a : menu.actions()) {
      texts << (a->isSeparator() ? QString("-") : a->text());
      if (a->text() == pick) picked = a;
    }
    return picked;
  };
  b->openContextMenu("b15.jcd");
  EXPECT_EQ(texts, (QStringList{"Выбрать", "-", "Открыть содержащую папку", "Переименовать", "Переместить в корзину",
                                "Копировать путь"}));
  EXPECT_EQ(QApplication::clipboard()->text(), folder_ + "/b15.jcd");
  pick = "Выбрать";
  b->openContextMenu("c30.jcd");
  EXPECT_EQ(b->result().fileName, (folder_ + "/c30.jcd").toStdString());
}

TEST_F(PuzzleBrowserTest, ClosingWhileWorkersRunReturnsAtOnce) {
  for (int i = 0; i < 60; ++i) Write(QString("p%1.jcd").arg(i), Picture(40, 40, 2));
  std::shared_ptr<BrowserSync> sync;
  {
    PuzzleBrowser b(Prompt(true), index_);
    b.show();
    QApplication::processEvents();
    sync = b.sync();
  }
  // The workers notice that they are stale and end on their own.
  EXPECT_FALSE(sync->isCurrent(sync->lastGeneration.load()));
  EXPECT_TRUE(sync->waitAllDone(60000));
  EXPECT_EQ(sync->activeWorkers.load(), 0);
}

}  // namespace
