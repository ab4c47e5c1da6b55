// The palette bar (colours on offer per mode, current colour, the colour-pick hint) and CMessageBoxDlg.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>

#include "app/qt/message_box_dlg.h"
#include "app/qt/palette_bar.h"
#include "common/strings.h"
#include "qt_test_app.h"
#include "document/puzzle_doc_fakes.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

std::vector<int> AllColours() {
  std::vector<int> all;
  for (int c = 0; c < CPaletteBar::kColours; ++c) all.push_back(c);
  return all;
}

// What a player sees: the swatches actually on the bar, not what the bar believes.
std::vector<int> VisibleSwatches(const CPaletteBar &bar) {
  QApplication::processEvents();
  std::vector<int> seen;
  for (int c = 0; c < CPaletteBar::kColours; ++c)
    if (bar.Swatch(c)->isVisibleTo(&bar)) seen.push_back(c);
  return seen;
}

QColor CentreOf(QWidget *w) {
  const QImage image = w->grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

struct HintCall {
  QString caption, header, text;
  bool startedTicked;
};

// The application must exist before the bar member is built.
struct WithApp {
  WithApp() { TestApp(); }
};

class PaletteBarTest : public ::testing::Test, private WithApp {
 protected:
  PaletteBarTest() {
    // Three clue colours: cherry (3), green (7), cyan (10).
    SetPicture(doc, {"33.7", ".77a", "a..3"});
    bar.SetMessageHook([this](const QString &caption, const QString &header, const QString &text, bool *flag) {
      hints.push_back({caption, header, text, *flag});
      if (tickNext) *flag = true;
    });
    bar.show();
  }
  void Solving(bool on) {
    doc.model().solvingMode = on;
    bar.Refresh();
  }

  DocFixture f;
  CPuzzleDoc doc{f.Services()};
  CPaletteBar bar;
  std::vector<HintCall> hints;
  bool tickNext = false;
};

TEST_F(PaletteBarTest, SolvingAColourPuzzleOffersOnlyTheClueColoursAndMovesTheCurrentOne) {
  bar.Attach(&doc);
  bar.SelectColour(5);  // olive: no clue uses it
  QSignalSpy spy(&bar, &CPaletteBar::colourSelected);
  Solving(true);
  EXPECT_EQ(bar.ShownColours(), (std::vector<int>{3, 7, 10}));
  EXPECT_EQ(VisibleSwatches(bar), (std::vector<int>{3, 7, 10}));
  EXPECT_EQ(bar.CurrentColour(), 3);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 3);

  // A current colour among the clue colours survives a round trip through editing.
  bar.SelectColour(10);
  Solving(false);
  Solving(true);
  EXPECT_EQ(bar.CurrentColour(), 10);
  // A colour that is not on offer cannot be made current while solving.
  bar.SelectColour(5);
  EXPECT_EQ(bar.CurrentColour(), 10);
}

TEST_F(PaletteBarTest, SolvingABlackAndWhitePuzzleOffersItsOneColour) {
  SetPicture(doc, {"##.", ".#.", "#.#"});
  bar.SelectColour(9);
  bar.Attach(&doc);
  Solving(true);
  EXPECT_EQ(bar.ShownColours(), std::vector<int>{0});
  EXPECT_EQ(VisibleSwatches(bar), std::vector<int>{0});
  EXPECT_EQ(bar.CurrentColour(), 0);
}

TEST_F(PaletteBarTest, EditingOffersAllFifteenInTheDocumentsPalette) {
  doc.model().palette[7] = Rgb(10, 200, 30);
  bar.Attach(&doc);
  EXPECT_EQ(bar.ShownColours(), AllColours());
  EXPECT_EQ(VisibleSwatches(bar), AllColours());
  bar.SelectColour(7);
  EXPECT_EQ(CentreOf(bar.Swatch(7)), QColor(10, 200, 30));
  EXPECT_EQ(CentreOf(bar.CurrentSwatch()), QColor(10, 200, 30));
  EXPECT_EQ(bar.Swatch(7)->toolTip(), "Зелёный");
  EXPECT_EQ(bar.CurrentSwatch()->toolTip(), "Зелёный");

  // A palette change reaches the bar on Refresh.
  doc.model().palette[7] = Rgb(1, 2, 250);
  bar.Refresh();
  EXPECT_EQ(CentreOf(bar.CurrentSwatch()), QColor(1, 2, 250));
}

TEST_F(PaletteBarTest, ADetachedBarIsDisabled) {
  QSignalSpy spy(&bar, &CPaletteBar::colourSelected);
  EXPECT_FALSE(bar.IsActive());
  EXPECT_FALSE(bar.Swatch(4)->isEnabled());
  EXPECT_FALSE(bar.StyleLink()->isEnabled());
  QTest::mouseClick(bar.Swatch(4), Qt::LeftButton);
  EXPECT_EQ(bar.CurrentColour(), 0);

  bar.Attach(&doc);
  EXPECT_TRUE(bar.Swatch(4)->isEnabled());
  EXPECT_TRUE(bar.StyleLink()->isEnabled());
  bar.Attach(nullptr);
  EXPECT_FALSE(bar.IsActive());
  for (int c = 0; c < CPaletteBar::kColours; ++c) EXPECT_FALSE(bar.Swatch(c)->isEnabled()) << c;
  EXPECT_FALSE(bar.StyleLink()->isEnabled());
  EXPECT_EQ(spy.count(), 0);
}

TEST_F(PaletteBarTest, ClickingASwatchSelectsAndEmitsWithoutAHintWhileEditing) {
  bar.Attach(&doc);
  QSignalSpy spy(&bar, &CPaletteBar::colourSelected);
  QTest::mouseClick(bar.Swatch(4), Qt::LeftButton);
  EXPECT_EQ(bar.CurrentColour(), 4);
  ASSERT_EQ(spy.count(), 1);
  EXPECT_EQ(spy.at(0).at(0).toInt(), 4);
  QTest::mouseClick(bar.Swatch(4), Qt::LeftButton);  // already current
  EXPECT_EQ(spy.count(), 1);
  EXPECT_TRUE(hints.empty());

  for (int bad : {-1, 15, 99}) bar.SelectColour(bad);
  EXPECT_EQ(bar.CurrentColour(), 4);

  QSignalSpy style(&bar, &CPaletteBar::styleRequested);
  QTest::mouseClick(bar.StyleLink(), Qt::LeftButton);
  EXPECT_EQ(style.count(), 1);
}

TEST_F(PaletteBarTest, TheSolvingHintFollowsTheOwnersOptionUntilItsBoxIsTicked) {
  bool showHint = true;
  bar.SetColourPickHint([&] { return showHint; }, [&](bool v) { showHint = v; });
  bar.Attach(&doc);
  Solving(true);

  QTest::mouseClick(bar.Swatch(7), Qt::LeftButton);
  EXPECT_EQ(bar.CurrentColour(), 7);
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].caption, "Выбор цвета");
  EXPECT_EQ(hints[0].text, "Для выбора цвета кликните правой кнопокой мыши на числе в кроссворде.");
  EXPECT_FALSE(hints[0].startedTicked);
  EXPECT_TRUE(showHint) << "closed without ticking: asked again next time";

  tickNext = true;
  QTest::mouseClick(bar.Swatch(10), Qt::LeftButton);
  EXPECT_EQ(hints.size(), 2u);
  EXPECT_FALSE(showHint);

  QTest::mouseClick(bar.Swatch(3), Qt::LeftButton);
  EXPECT_EQ(hints.size(), 2u);
  EXPECT_EQ(bar.CurrentColour(), 3);

  // The owner turning the option back on brings the hint back.
  showHint = true;
  QTest::mouseClick(bar.Swatch(7), Qt::LeftButton);
  EXPECT_EQ(hints.size(), 3u);
}

TEST_F(PaletteBarTest, WithoutAnOwnerTheBarRemembersATickedHintItself) {
  bar.Attach(&doc);
  Solving(true);
  tickNext = true;
  QTest::mouseClick(bar.Swatch(7), Qt::LeftButton);
  QTest::mouseClick(bar.Swatch(3), Qt::LeftButton);
  EXPECT_EQ(hints.size(), 1u);
}

TEST(MessageBoxDlg, TheCheckBoxStartsFromTheFlagAndWritesItBack) {
  TestApp();
  for (bool start : {false, true}) {
    bool flag = start;
    CMessageBoxDlg dlg("Выбор цвета", "Заголовок", "Текст", &flag);
    ASSERT_NE(dlg.checkBox(), nullptr);
    EXPECT_EQ(dlg.checkBox()->text(), "Больше не показывать это сообщение");
    EXPECT_EQ(dlg.checkBox()->isChecked(), start);
    dlg.show();
    dlg.checkBox()->click();
    EXPECT_EQ(flag, start) << "written when the dialog closes, not before";
    dlg.okButton()->click();
    EXPECT_EQ(flag, !start);
  }
  bool flag = false;
  CMessageBoxDlg dlg("Выбор цвета", "", "Текст", &flag);
  dlg.show();
  dlg.checkBox()->setChecked(true);
  dlg.reject();  // Escape or the window's close button
  EXPECT_TRUE(flag);
}

TEST(MessageBoxDlg, WithoutAFlagThereIsNoBoxAndTheDialogIsShorterByIt) {
  TestApp();
  bool flag = false;
  CMessageBoxDlg with("Выбор цвета", "Заголовок", "Текст", &flag);
  CMessageBoxDlg without("Выбор цвета", "Заголовок", "Текст", nullptr);
  EXPECT_EQ(without.checkBox(), nullptr);
  EXPECT_EQ(without.findChild<QCheckBox *>(), nullptr);
  with.show();
  without.show();
  EXPECT_GE(with.height() - without.height(), with.checkBox()->height());
  EXPECT_EQ(with.width(), without.width());
  EXPECT_EQ(with.windowTitle(), "Выбор цвета");
  // An empty header leaves no empty bold line.
  CMessageBoxDlg bare("Выбор цвета", "", "Текст", nullptr);
  EXPECT_EQ(bare.findChild<QLabel *>("header"), nullptr);
  EXPECT_NE(without.findChild<QLabel *>("header"), nullptr);
}

// QUADRILL_SHOT_DIR=folder renders the bar and the message box there, to look at them.
TEST(PaletteBarShots, BarAndMessageBox) {
  const char *dir = std::getenv("QUADRILL_SHOT_DIR");
  if (!dir || !*dir) GTEST_SKIP() << "QUADRILL_SHOT_DIR not set";
  TestApp();
  QDir().mkpath(dir);
  const QString folder = QString::fromUtf8(dir);
  DocFixture f;
  CPuzzleDoc doc(f.Services());
  SetPicture(doc, {"33.7", ".77a", "a..3"});
  QMainWindow window;
  auto *bar = new CPaletteBar(&window);
  window.addToolBar(bar);
  window.resize(720, 60);
  bar->Attach(&doc);
  bar->SelectColour(4);
  window.show();
  QApplication::processEvents();
  EXPECT_TRUE(bar->grab().save(folder + "/palette-edit.png"));
  doc.model().solvingMode = true;
  bar->Refresh();
  QApplication::processEvents();
  EXPECT_TRUE(bar->grab().save(folder + "/palette-solve.png"));

  const QString caption = QString::fromUtf8(Str(33037).data());
  const QString text = QString::fromUtf8(Str(33036).data());
  CMessageBoxDlg plain(caption, "Подсказка", text, nullptr);
  plain.show();
  QApplication::processEvents();
  EXPECT_TRUE(plain.grab().save(folder + "/message-box.png"));
  bool flag = false;
  CMessageBoxDlg checked(caption, "Подсказка", text, &flag);
  checked.show();
  QApplication::processEvents();
  EXPECT_TRUE(checked.grab().save(folder + "/message-box-check.png"));
}

}  // namespace
