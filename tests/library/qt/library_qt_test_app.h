// The library dialog tests' QApplication and the runners that answer their modal boxes.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include <memory>

#include <string>
#include <vector>
#include "qt_test_app.h"

namespace quadrill::testing {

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
