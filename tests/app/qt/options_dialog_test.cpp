// The options dialog: its pages write back into AppOptions however it is closed, its ranges and enabling.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

#include "app/qt/options_dialog.h"
#include "qt_test_app.h"
#include "document/qt/colour_swatch.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

template <class W>
W *Find(QWidget &dlg, const QString &name) {
  W *w = dlg.findChild<W *>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

struct CheckCase {
  const char *name;
  bool AppOptions::*field;
};
const CheckCase kChecks[] = {
    {"underlineFocusedNumbers", &AppOptions::underlineFocusedNumbers},
    {"showNumbersAtEdges", &AppOptions::showNumbersAtEdges},
    {"pauseOnFocusLoss", &AppOptions::pauseOnFocusLoss},
    {"showCrosshair", &AppOptions::showCrosshair},
    {"crosshairOnNumbersOnly", &AppOptions::crosshairOnNumbersOnly},
    {"alwaysShowSketch", &AppOptions::alwaysShowSketch},
    {"pencilDrawsRectangles", &AppOptions::pencilDrawsRectangles},
    {"hideSolutionErrors", &AppOptions::hideSolutionErrors},
    {"useGradients", &AppOptions::useGradients},
    {"warnBeforeHint", &AppOptions::warnBeforeHint},
    {"fullAnalysisDefault", &AppOptions::fullAnalysisDefault},
    {"warnBeforeAutoSolve", &AppOptions::warnBeforeAutoSolve},
    {"startWithRows", &AppOptions::startWithRows},
    {"ignoreErroneousLines", &AppOptions::ignoreErroneousLines},
    {"chooseModeForNewPuzzle", &AppOptions::chooseModeForNewPuzzle},
    {"workspaceGradient", &AppOptions::workspaceGradient},
};

TEST(OptionsDialog, EachCheckBoxSetsItsOwnOption) {
  TestApp();
  for (const CheckCase &c : kChecks) {
    AppOptions options;
    COptionsDlg dlg(options);
    QCheckBox *box = Find<QCheckBox>(dlg, c.name);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->isChecked(), AppOptions{}.*c.field) << c.name;
    box->setChecked(!box->isChecked());
    dlg.accept();
    AppOptions expected;
    expected.*c.field = !(expected.*c.field);
    EXPECT_EQ(options, expected) << c.name;
  }
}

// The ways out of the dialog; none of them discards the pages.
const std::pair<const char *, std::function<void(COptionsDlg &)>> kClosings[] = {
    {"Закрыть", [](COptionsDlg &d) { d.findChild<QPushButton *>("close")->click(); }},
    {"Escape",
     [](COptionsDlg &d) {
       QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
       QApplication::sendEvent(&d, &esc);
     }},
    {"window close button", [](COptionsDlg &d) { d.close(); }},
};

TEST(OptionsDialog, EveryWayOfClosingTakesThePages) {
  TestApp();
  for (const auto &[how, closeIt] : kClosings) {
    AppOptions options;
    options.workspacePicturePath = "/data/Backgrounds/Default.jpg";
    COptionsDlg dlg(options);
    dlg.open();
    ASSERT_TRUE(dlg.isVisible());
    Find<QRadioButton>(dlg, "autoMarkNumbers0")->setChecked(true);
    Find<QSpinBox>(dlg, "variantLimit")->setValue(250);
    Find<QRadioButton>(dlg, "workspacePicture0")->setChecked(true);
    Find<QLineEdit>(dlg, "workspacePicturePath")->setText("/home/u/фон.png");
    Find<QComboBox>(dlg, "workspacePictureMode")->setCurrentIndex(1);
    Find<ColourSwatch>(dlg, "workspaceColor1")->choose(0x123456);
    Find<ColourSwatch>(dlg, "workspaceColor2")->choose(0xABCDEF);
    Find<QCheckBox>(dlg, "registerFileTypes9")->setChecked(true);
    Find<QRadioButton>(dlg, "openInGameMode0")->setChecked(true);
    options.showClipboardBar = false;  // changed elsewhere while the dialog is open
    bool applied = false;
    QObject::connect(&dlg, &COptionsDlg::optionsApplied, [&] { applied = true; });
    closeIt(dlg);
    EXPECT_FALSE(dlg.isVisible()) << how;
    EXPECT_TRUE(applied) << how;

    AppOptions expected;
    expected.autoMarkNumbers = false;
    expected.variantLimit = 250;
    expected.workspacePicture = false;
    expected.workspacePicturePath = "/home/u/фон.png";
    expected.workspacePictureMode = 1;
    expected.workspaceColor1 = 0x123456;
    expected.workspaceColor2 = 0xABCDEF;
    expected.registerFileTypes[9] = 1;
    expected.openInGameMode = false;
    expected.showClipboardBar = false;
    EXPECT_EQ(options, expected) << how;
  }
}

TEST(OptionsDialog, TabsAndTheLastTabShown) {
  TestApp();
  AppOptions options;
  {
    COptionsDlg dlg(options);
    QStringList captions;
    for (int i = 0; i < dlg.tabs()->count(); ++i) captions << dlg.tabs()->tabText(i);
    EXPECT_EQ(captions, QStringList({"Игра", "Решение", "Фон", "Файлы"}));
    dlg.tabs()->setCurrentIndex(2);
    dlg.accept();
  }
  COptionsDlg again(options);
  EXPECT_EQ(again.tabs()->currentIndex(), 2);
  again.tabs()->setCurrentIndex(0);
  again.accept();
}

TEST(OptionsDialog, VariantLimitRange) {
  TestApp();
  AppOptions options;
  COptionsDlg dlg(options);
  QSpinBox *spin = Find<QSpinBox>(dlg, "variantLimit");
  EXPECT_EQ(spin->value(), 1000);
  for (const auto &[typed, kept] : {std::pair{0, 1}, {1, 1}, {32767, 32767}, {32768, 32767}, {-5, 1}}) {
    spin->setValue(typed);
    EXPECT_EQ(spin->value(), kept) << typed;
  }
}

TEST(OptionsDialog, RestoreIsOfferedOnlyWhileTheExpertSwitchesDiffer) {
  TestApp();
  AppOptions options;
  COptionsDlg dlg(options);
  QCheckBox *rows = Find<QCheckBox>(dlg, "startWithRows");
  QCheckBox *ignore = Find<QCheckBox>(dlg, "ignoreErroneousLines");
  QPushButton *restore = Find<QPushButton>(dlg, "restore");
  struct Case {
    bool rows, ignore, enabled;
  };
  for (const Case c : {Case{true, false, false}, {false, false, true}, {true, true, true}, {false, true, true}}) {
    rows->setChecked(c.rows);
    ignore->setChecked(c.ignore);
    EXPECT_EQ(restore->isEnabled(), c.enabled) << c.rows << c.ignore;
  }
  restore->click();
  EXPECT_TRUE(rows->isChecked());
  EXPECT_FALSE(ignore->isChecked());
  EXPECT_FALSE(restore->isEnabled());
}

TEST(OptionsDialog, CrosshairAndGradientEnabling) {
  TestApp();
  AppOptions options;
  COptionsDlg dlg(options, /*gradientAvailable=*/false);
  QCheckBox *crosshair = Find<QCheckBox>(dlg, "showCrosshair");
  QCheckBox *numbersOnly = Find<QCheckBox>(dlg, "crosshairOnNumbersOnly");
  EXPECT_TRUE(numbersOnly->isEnabled());
  crosshair->setChecked(false);
  EXPECT_FALSE(numbersOnly->isEnabled());
  EXPECT_FALSE(Find<QCheckBox>(dlg, "useGradients")->isEnabled());
}

TEST(OptionsDialog, BackgroundControlsFollowTheChoice) {
  TestApp();
  AppOptions options;
  COptionsDlg dlg(options);
  auto enabled = [&](const char *name) { return Find<QWidget>(dlg, name)->isEnabled(); };
  struct Case {
    bool picture, gradient;
    bool path, mode, colour1, gradientBox, colour2;
  };
  for (const Case c :
       {Case{true, true, true, true, false, false, false}, Case{false, true, false, false, true, true, true},
        Case{false, false, false, false, true, true, false}}) {
    Find<QRadioButton>(dlg, c.picture ? "workspacePicture1" : "workspacePicture0")->setChecked(true);
    Find<QCheckBox>(dlg, "workspaceGradient")->setChecked(c.gradient);
    EXPECT_EQ(enabled("workspacePicturePath"), c.path);
    EXPECT_EQ(enabled("browse"), c.path);
    EXPECT_EQ(enabled("workspacePictureMode"), c.mode);
    EXPECT_EQ(enabled("workspaceColor1"), c.colour1);
    EXPECT_EQ(enabled("workspaceGradient"), c.gradientBox);
    EXPECT_EQ(enabled("workspaceColor2"), c.colour2);
  }
}

TEST(OptionsDialog, CheckAllAndClearAllTouchOnlyTheSevenFileTypes) {
  TestApp();
  AppOptions options;
  options.registerFileTypes = {1, 0, 1, 0, 0, 1, 0, 1, 0, 0};  // 5 and 7 have no box
  COptionsDlg dlg(options);
  Find<QPushButton>(dlg, "checkAll")->click();
  dlg.accept();
  EXPECT_EQ(options.registerFileTypes, (std::array<uint8_t, 10>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  COptionsDlg again(options);
  Find<QPushButton>(again, "clearAll")->click();
  again.accept();
  EXPECT_EQ(options.registerFileTypes, (std::array<uint8_t, 10>{1, 0, 0, 0, 0, 1, 0, 1, 0, 0}));
}

// Every page of the dialog as a PNG file under the build folder, to look at them.
TEST(Screenshots, OptionsDialog) {
  TestApp();
  AppOptions options;
  options.workspacePicturePath = "/usr/share/quadrill/Backgrounds/Default.jpg";
  COptionsDlg dlg(options);
  SaveTabPages(dlg, dlg.tabs(), {"options-game", "options-solving", "options-background", "options-files"},
               QUADRILL_SCREENSHOT_DIR);
  dlg.accept();
}

}  // namespace
