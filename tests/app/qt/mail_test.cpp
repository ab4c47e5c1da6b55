// "Отправить...": the puzzle handed to the mail program (a stand-in xdg-email that records
// what it was given), as its own file or as a copy that a save would write.
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdlib>

#include "app_fixture.h"
#include "common/strings.h"
#include "formats/puzzle_file.h"

namespace quadrill::testing {
namespace {

// Runs the send command against a small shell script placed first in PATH, so each test can read
// back the arguments and the file the mail program got. SetUp builds that script and its record
// folder inside dir_; Arguments and Attached read what it left there. Setting MAIL_EXIT in a test
// makes the script report failure. The environment is process-wide, so TearDown puts PATH back and
// clears MAIL_EXIT for the tests that follow.
class MailTest : public PuzzleWindowTest {
 protected:
  void SetUp() override {
    PuzzleWindowTest::SetUp();
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/bin"));
    ASSERT_TRUE(QDir().mkpath(dir_.path() + "/record"));
    // Its arguments one a line, and a copy of the file it was given as that file was then.
    QFile script(dir_.path() + "/bin/xdg-email");
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$MAIL_RECORD/args\"\ncp \"$2\" \"$MAIL_RECORD/attached\"\n"
                 "exit \"${MAIL_EXIT:-0}\"\n");
    // Closing flushes the text and drops the write handle; Linux refuses to execute a file that is
    // still open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const char *path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    // The folder is prepended, not substituted: the script is found before an installed xdg-email,
    // while its own call to cp still resolves through the old PATH.
    setenv("PATH", (dir_.path().toStdString() + "/bin:" + oldPath_).c_str(), 1);
    setenv("MAIL_RECORD", (dir_.path() + "/record").toUtf8().constData(), 1);
    unsetenv("MAIL_EXIT");
  }
  void TearDown() override {
    PuzzleWindowTest::TearDown();
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("MAIL_EXIT");
  }
  // What xdg-email was called with; empty when it was not called.
  QStringList Arguments() {
    QFile f(dir_.path() + "/record/args");
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The script ends every argument with a newline, so "--attach\n/x/own.jcd\n" gives two
    // entries; without SkipEmptyParts an empty third one would break the size checks.
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
  }
  QByteArray Attached() {
    QFile f(dir_.path() + "/record/attached");
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QByteArray Contents(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Makes the puzzle modified the way a user does: a cell painted in picture editing.
  void PaintACell(int row, int col) {
    app_->frame()->OnCommand(Command::EditPicture);
    app_->frame()->OnCommand(Command::DrawPencil);
    // The cell must be nonzero beforehand, because the pencil turns it to 0 and a cell already 0
    // would not show the change. The grid is stored row by row. A failed ASSERT here leaves only
    // this helper, not the calling test.
    ASSERT_NE(doc_->model().grid[static_cast<size_t>(row * doc_->model().width + col)], 0);
    Cell(Qt::LeftButton, row, col);
    ASSERT_TRUE(doc_->isModified());
  }

  std::string oldPath_;
};

TEST_F(MailTest, ASavedPuzzleGoesAsItsOwnFile) {
  const QString path = WritePuzzle("own.jcd", {"#..", ".#.", "..#"});
  OpenPuzzle(path);
  ASSERT_FALSE(doc_->isModified());
  EXPECT_TRUE(app_->frame()->StateOf(Command::FileSend).enabled);
  // Read before the command, so that a rewrite of the file during sending would show up in the
  // comparison below.
  const QByteArray before = Contents(path);
  app_->frame()->OnCommand(Command::FileSend);
  EXPECT_EQ(Arguments(), (QStringList{"--attach", QFileInfo(path).absoluteFilePath()}));
  EXPECT_EQ(Attached(), before);
  EXPECT_EQ(Contents(path), before) << "the file is sent as it is, not written again";
  EXPECT_FALSE(doc_->isModified());
}

TEST_F(MailTest, AModifiedPuzzleGoesAsTheCopyASaveWouldWrite) {
  // The native file and a foreign kind: the copy is written in the document's kind.
  const struct {
    const char *name;
    FileKind kind;
  } cases[] = {{"mod.jcd", FileKind::Native}, {"mod.jc", FileKind::Jc}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    PuzzleFileData data;
    SetPicture(data.model, {"##..", ".##.", "..##", "#..#"});
    const QString path = dir_.path() + "/" + c.name;
    std::string error;
    ASSERT_TRUE(SavePuzzleFile(path.toStdString(), data, c.kind, error)) << error;
    OpenPuzzle(path);
    // Row 0 is "##..", so column 2 is blank; its index is 0 * 4 + 2 = 2, the grid element checked
    // further down.
    PaintACell(0, 2);
    // Taken after painting but before sending: the disk still holds the unpainted picture, which
    // sending must not replace.
    const QByteArray onDisk = Contents(path);
    app_->frame()->OnCommand(Command::FileSend);
    const QStringList args = Arguments();
    ASSERT_EQ(args.size(), 2);
    EXPECT_EQ(args[0], "--attach");
    const QFileInfo copy(args[1]);
    EXPECT_TRUE(copy.isAbsolute());
    EXPECT_EQ(copy.fileName(), c.name) << "named after the document, in its kind";
    EXPECT_NE(copy.absolutePath(), QFileInfo(path).absolutePath()) << "not beside the document";
    EXPECT_TRUE(copy.exists()) << "kept for the mail program while the program runs";
    EXPECT_EQ(Contents(path), onDisk) << "the document's file is left alone";
    EXPECT_TRUE(doc_->isModified());
    EXPECT_EQ(doc_->pathName(), path.toStdString());
    // What the mail carries is what a save writes now: the same puzzle, read back by its kind.
    const QByteArray attached = Attached();
    // Saving comes after the checks that sending left the document modified and its file
    // unchanged, since it alters both.
    app_->frame()->OnCommand(Command::FileSave);
    ASSERT_FALSE(doc_->isModified());
    PuzzleFileData sent, saved;
    FileKind sentKind{}, savedKind{};
    ASSERT_TRUE(LoadPuzzleBytes({attached.begin(), attached.end()}, c.name, sent, sentKind, error)) << error;
    ASSERT_TRUE(LoadPuzzleFile(path.toStdString(), saved, savedKind, error)) << error;
    EXPECT_EQ(sentKind, c.kind);
    EXPECT_EQ(savedKind, c.kind);
    EXPECT_EQ(sent.model.grid, saved.model.grid);
    EXPECT_EQ(sent.model.grid, doc_->model().grid);
    EXPECT_EQ(sent.model.grid[2], 0) << "the painted cell";
    // Native files are compared only through their loaded grids, not byte for byte.
    if (c.kind != FileKind::Native) {
      EXPECT_EQ(attached, Contents(path)) << "a file without times is the same bytes";
    }
    // The copies go with the program.
    app_->Exit();
    // The copy had to exist while the program ran; only after Exit and destruction must both it
    // and its folder be gone. The QFileInfo still holds the path, so it can be queried afterwards.
    app_.reset();
    EXPECT_FALSE(QFileInfo::exists(copy.absoluteFilePath()));
    EXPECT_FALSE(QFileInfo::exists(copy.absolutePath()));
  }
}

TEST_F(MailTest, ANewPuzzleWithoutAFileGoesAsACopyUnderItsTitle) {
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  app_->options().chooseModeForNewPuzzle = false;
  app_->frame()->OnCommand(Command::FileNew);
  ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
  // OpenPuzzle is not used here, so the fixture's document pointer is set by hand from the only
  // child frame.
  doc_ = &app_->frame()->ChildFrames().front()->document();
  ASSERT_TRUE(doc_->pathName().empty());
  app_->frame()->OnCommand(Command::FileSend);
  const QStringList args = Arguments();
  ASSERT_EQ(args.size(), 2);
  EXPECT_EQ(QFileInfo(args[1]).fileName().toStdString(), doc_->plainTitle() + ".jcd");
  PuzzleFileData sent;
  FileKind kind{};
  std::string error;
  const QByteArray attached = Attached();
  ASSERT_TRUE(LoadPuzzleBytes({attached.begin(), attached.end()}, "new.jcd", sent, kind, error)) << error;
  EXPECT_EQ(kind, FileKind::Native);
  EXPECT_EQ(sent.model.width, doc_->model().width);
  EXPECT_EQ(sent.model.height, doc_->model().height);
  EXPECT_TRUE(doc_->pathName().empty()) << "sending is no save";
}

TEST_F(MailTest, AMailProgramThatFailsIsReportedAndItsCopyRemoved) {
  OpenPuzzle(WritePuzzle("fail.jcd", {"#.", ".#"}));
  PaintACell(0, 1);
  // Set after SetUp has cleared it and before the command, so the script started by the send
  // inherits it and exits with 1.
  setenv("MAIL_EXIT", "1", 1);
  QString text, caption;
  // The answer is prepared before the command, because the message box is modal and has to be
  // dismissed while OnCommand is still running. A dialog of another type is rejected by returning
  // false.
  ModalScript answer({[&](QDialog &d) {
    auto *box = qobject_cast<QMessageBox *>(&d);
    if (!box) return false;
    text = box->text();
    caption = box->windowTitle();
    return ClickButton(d, "OK");
  }});
  app_->frame()->OnCommand(Command::FileSend);
  EXPECT_TRUE(answer.done());
  EXPECT_EQ(text.toStdString(), Str(StrId::MailCannotStart));
  EXPECT_TRUE(caption.contains("fail.jcd")) << caption.toStdString();
  const QStringList args = Arguments();
  ASSERT_EQ(args.size(), 2);
  // The path comes from the script's record, written before it failed, which is how the test knows
  // which file to look for.
  EXPECT_FALSE(QFileInfo::exists(args[1])) << "the copy nobody took is gone";
  EXPECT_TRUE(doc_->isModified());
}

TEST_F(MailTest, WithoutAPuzzleThereIsNothingToSend) {
  app_ = std::make_unique<QuadrillApp>(Args({}));
  ASSERT_FALSE(app_->Start().has_value());
  EXPECT_FALSE(app_->frame()->StateOf(Command::FileSend).enabled);
  // The command is issued despite being disabled, to check that its handler also does nothing. A
  // started script would have recorded at least "--attach", so an empty list means it did not run.
  app_->frame()->OnCommand(Command::FileSend);
  EXPECT_TRUE(Arguments().isEmpty());
}

}  // namespace
}  // namespace quadrill::testing
