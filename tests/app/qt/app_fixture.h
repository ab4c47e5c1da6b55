// What the program's widget tests share: the one QApplication, a settings file and data home of
// their own, puzzle files made from text pictures, and answering modal dialogs in turn.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/main_frame.h"
#include "app/qt/quadrill_app.h"
#include "document/puzzle_doc_fakes.h"
#include "formats/puzzle_file.h"
#include "qt_test_app.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill::testing {

inline QApplication &App() { return TestApp(); }

class QuadrillAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ASSERT_TRUE(dir_.isValid());
    setenv("XDG_DATA_HOME", (dir_.path() + "/data").toUtf8().constData(), 1);
    setenv("XDG_CACHE_HOME", (dir_.path() + "/cache").toUtf8().constData(), 1);
    settings_ = dir_.path() + "/q.conf";
  }
  CommandLine Args(const QStringList &extra) {
    // The start page has tests of its own (tests/library/qt); these start without it.
    return ParseCommandLine(QStringList{"quadrill", "--no-single-instance", "--no-navigator", "--settings", settings_} +
                            extra);
  }
  // A bench puzzle of the shared folder. A missing one ends the test as a failure at once
  // (gtest reports the exception): opened, it would wait on its error message for ever.
  std::string SharedFile(const char *name) {
    const char *shared = std::getenv("QUADRILL_SHARED");
    std::string path = std::string(shared ? shared : "../shared") + "/bench/" + name;
    if (!std::filesystem::exists(path))
      throw std::runtime_error("no bench puzzle " + path + ": the shared folder is not beside the source folder");
    return path;
  }
  // A .jcd file in the test's folder whose clues come from the picture: '.' white, '#' black,
  // a hexadecimal digit that palette index.
  QString WritePuzzle(const char *name, const std::vector<std::string> &rows) {
    PuzzleFileData data;
    SetPicture(data.model, rows);
    const QString path = dir_.path() + "/" + name;
    std::string error;
    EXPECT_TRUE(SavePuzzleFile(path.toStdString(), data, FileKind::Native, error)) << error;
    return path;
  }

  QTemporaryDir dir_;
  QString settings_;
};

// Answers the modal dialogs that come up, in order: each handler gets the dialog and returns
// whether it dealt with it (it then closed it, for instance with a button); otherwise the dialog
// is closed the way the window's close button does. Going out of scope stops the answering.
class ModalScript {
 public:
  using Handler = std::function<bool(QDialog &)>;
  explicit ModalScript(std::deque<Handler> handlers) : handlers_(std::move(handlers)) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
      if (!dialog || dialog == last_ || handlers_.empty()) return;
      last_ = dialog;
      Handler handle = std::move(handlers_.front());
      handlers_.pop_front();
      titles_.push_back(dialog->windowTitle());
      if (!handle(*dialog)) dialog->close();
      if (handlers_.empty()) timer_.stop();
    });
    timer_.start();
  }
  // The captions of the dialogs answered so far.
  const QStringList &titles() const { return titles_; }
  bool done() const { return handlers_.empty(); }

 private:
  std::deque<Handler> handlers_;
  QTimer timer_;
  QPointer<QDialog> last_;
  QStringList titles_;
};

// Clicks the button of a dialog whose text is `text` (the "&" marks ignored); false when none.
inline bool ClickButton(QDialog &dialog, const QString &text) {
  for (QAbstractButton *b : dialog.findChildren<QAbstractButton *>()) {
    if (b->text().remove('&') == text && b->isVisible() && b->isEnabled()) {
      b->click();
      return true;
    }
  }
  ADD_FAILURE() << "no button " << text.toStdString() << " in " << dialog.windowTitle().toStdString();
  return false;
}

// Runs the event loop until `done` holds or the (generous) limit passes.
inline bool WaitFor(const std::function<bool()> &done, int limitMs = 60000) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > limitMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// A program with one puzzle open, and the gestures the tests make on its active view.
class PuzzleWindowTest : public QuadrillAppTest {
 protected:
  // Opens the file in a fresh program.
  void OpenPuzzle(const QString &path) {
    app_ = std::make_unique<QuadrillApp>(Args({path}));
    ASSERT_FALSE(app_->Start().has_value());
    ASSERT_EQ(app_->frame()->ChildFrames().size(), 1u);
    doc_ = &app_->frame()->ChildFrames().front()->document();
    view_ = app_->frame()->ActiveView();
    ASSERT_NE(view_, nullptr);
  }
  void TearDown() override {
    if (app_) app_->Exit();
  }
  QWidget *Port() const { return view_->viewport(); }
  void Click(Qt::MouseButton button, QPoint at) { QTest::mouseClick(Port(), button, Qt::NoModifier, at); }
  void Cell(Qt::MouseButton button, int row, int col) { Click(button, view_->CellCenter(row, col)); }
  // A move with the buttons held now, sent straight to the view: the offscreen platform has no
  // pointer that QTest could move, and a real one would arrive after the press that follows.
  void MoveTo(QPoint at, Qt::MouseButtons held = Qt::NoButton) {
    QMouseEvent move(QEvent::MouseMove, at, Port()->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(Port(), &move);
  }

  std::unique_ptr<QuadrillApp> app_;
  CPuzzleDoc *doc_ = nullptr;
  CPuzzleView *view_ = nullptr;
};

}  // namespace quadrill::testing
