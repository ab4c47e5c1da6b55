// Qt's own texts that its Russian catalogue lacks come from the string table.
#include "app/qt/interface_translator.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDir>
#include <QFileInfo>

using namespace quadrill;

TEST(InterfaceTranslator, NamesFoldersInTheFileDialogsInRussian) {
  InterfaceTranslator translator;
  EXPECT_EQ(translator.translate("QAbstractFileIconProvider", "Folder"), QStringLiteral("Папка"));
  EXPECT_EQ(translator.translate("QAbstractFileIconProvider", "Drive"), QStringLiteral("Диск"));
  EXPECT_TRUE(translator.translate("QFileDialog", "Folder").isEmpty()) << "Qt's catalogue has that one";
  EXPECT_TRUE(translator.translate("QAbstractFileIconProvider", "Something new").isEmpty());

  QApplication::installTranslator(&translator);
  EXPECT_EQ(QAbstractFileIconProvider().type(QFileInfo(QDir::tempPath())), QStringLiteral("Папка"));
  QApplication::removeTranslator(&translator);
}
