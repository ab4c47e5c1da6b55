// The one QApplication the library dialog tests need, and the runners that answer their modal boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

namespace quadrill::testing {

// Qt must not be torn down by static destructors, after main, so a test environment ends it.
class LibraryQtEnvironment : public ::testing::Environment {
 public:
  static QApplication &App() {
    static int argc = 1;
    static char name[] = "test_library_qt";
    static char *argv[] = {name, nullptr};
    if (!app_) app_ = std::make_unique<QApplication>(argc, argv);
    return *app_;
  }
  void TearDown() override { app_.reset(); }

 private:
  static inline std::unique_ptr<QApplication> app_;
};

inline QApplication &TestApp() {
  [[maybe_unused]] static auto *registered = ::testing::AddGlobalTestEnvironment(new LibraryQtEnvironment);
  return LibraryQtEnvironment::App();
}

// What a message box asked.
struct AskedMessage {
  std::string caption, text;
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
};

// A message runner that records the box and presses `answer` without showing it.
inline auto AnswerWith(std::vector<AskedMessage> &asked, QMessageBox::StandardButton answer) {
  return [&asked, answer](QMessageBox &box) {
    asked.push_back({box.windowTitle().toStdString(), box.text().toStdString(), box.icon(), box.standardButtons()});
    return static_cast<int>(answer);
  };
}

}  // namespace quadrill::testing
