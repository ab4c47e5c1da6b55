// What every Qt test program shares: the one QApplication (made by qt_test_main.cpp before the
// tests run and gone before main returns) and saving a dialog's pages as pictures.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QStringList>
#include <QTabWidget>

namespace quadrill::testing {

// The program's QApplication; every test program built with quadrill_test(... QT) has one.
inline QApplication &TestApp() {
  return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

// Shows `dlg` and saves each page of `tabs` as `folder`/<name>.png, to look at them.
inline void SaveTabPages(QDialog &dlg, QTabWidget *tabs, const QStringList &names, const QString &folder) {
  ASSERT_EQ(tabs->count(), names.size());
  QDir().mkpath(folder);
  dlg.show();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    const QPixmap shot = dlg.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/%1.png").arg(names[i]))) << names[i].toStdString();
  }
  tabs->setCurrentIndex(0);
}

}  // namespace quadrill::testing
