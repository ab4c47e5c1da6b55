// Renders every page of the dialogs to PNG files under the build folder, to look at them.
#include <gtest/gtest.h>

#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include "app/qt/options_dialog.h"
#include "dialogs/qt_test_app.h"
#include "document/puzzle_doc_fakes.h"
#include "document/qt/style_dialog.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

void SavePages(QDialog &dlg, QTabWidget *tabs, const QStringList &names) {
  ASSERT_EQ(tabs->count(), names.size());
  QDir().mkpath(QUADRILL_SCREENSHOT_DIR);
  dlg.show();
  for (int i = 0; i < tabs->count(); ++i) {
    tabs->setCurrentIndex(i);
    const QPixmap shot = dlg.grab();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QStringLiteral(QUADRILL_SCREENSHOT_DIR "/%1.png").arg(names[i]))) << names[i].toStdString();
  }
  tabs->setCurrentIndex(0);
}

TEST(Screenshots, OptionsDialog) {
  TestApp();
  AppOptions options;
  options.workspacePicturePath = "/usr/share/quadrill/Backgrounds/Default.jpg";
  COptionsDlg dlg(options);
  SavePages(dlg, dlg.tabs(), {"options-game", "options-solving", "options-background", "options-files"});
  dlg.accept();
}

TEST(Screenshots, StyleDialogs) {
  TestApp();
  DocFixture f;
  CPuzzleDoc doc(f.Services());
  doc.model().palette[5] = 0x3366CC;  // one renamed colour
  {
    CStyleDlg dlg(doc);
    SavePages(dlg, dlg.tabs(), {"style-numbers", "style-grid", "style-palette"});
    dlg.accept();
  }
  bool mono = true, colour = true;
  CDefaultStyleDlg dlg(doc, mono, colour, {});
  SavePages(dlg, dlg.tabs(), {"default-style-numbers", "default-style-grid", "default-style-palette"});
  dlg.accept();
}

}  // namespace
