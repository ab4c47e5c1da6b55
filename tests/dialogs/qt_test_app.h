// The one QApplication the dialog tests need: made on first use, gone before main returns.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>

namespace quadrill::testing {

// Qt must not be torn down by static destructors, after main, so a test environment ends it.
class QtAppEnvironment : public ::testing::Environment {
 public:
  static QApplication &App() {
    static int argc = 1;
    static char name[] = "test_dialogs";
    static char *argv[] = {name, nullptr};
    if (!app_) app_ = std::make_unique<QApplication>(argc, argv);
    return *app_;
  }
  void TearDown() override { app_.reset(); }

 private:
  static inline std::unique_ptr<QApplication> app_;
};

inline QApplication &TestApp() {
  [[maybe_unused]] static auto *registered = ::testing::AddGlobalTestEnvironment(new QtAppEnvironment);
  return QtAppEnvironment::App();
}

}  // namespace quadrill::testing
