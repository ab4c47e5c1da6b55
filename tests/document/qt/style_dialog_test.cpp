// The style dialogs: the colour trees, the pages' edits reaching the document, the default style's close.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include "qt_test_app.h"
#include "document/puzzle_doc_fakes.h"
#include "document/qt/colour_swatch.h"
#include "document/qt/style_dialog.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

template <class W>
W *Find(QWidget *parent, const char *name) {
  W *w = parent->findChild<W *>(name);
  EXPECT_NE(w, nullptr) << name;
  return w;
}

QWidget *Page(QTabWidget *tabs, int i) {
  return tabs->widget(i);
}

QStringList TreeNames(QTreeWidget *tree) {
  QStringList names;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) names << tree->topLevelItem(i)->text(0);
  return names;
}

const QStringList kStandardNames = {"Чёрный",        "Серый",       "Вишнёвый",  "Оливковый",   "Зелёный",
                                    "Морская волна", "Тёмно-синий", "Пурпурный", "Серебристый", "Красный",
                                    "Жёлтый",        "Салатовый",   "Голубой",   "Синий",       "Фуксия"};

struct StyleDialogTest : ::testing::Test {
  StyleDialogTest() { TestApp(); }
  DocFixture f;
  CPuzzleDoc doc{f.Services()};
};

TEST_F(StyleDialogTest, TabsAndColourTreesInPaletteOrder) {
  CStyleDlg dlg(doc);
  ASSERT_EQ(dlg.tabs()->count(), 3);
  EXPECT_EQ(dlg.tabs()->tabText(0), "Числа");
  EXPECT_EQ(dlg.tabs()->tabText(1), "Сетка");
  EXPECT_EQ(dlg.tabs()->tabText(2), "Палитра");
  for (int page : {0, 2}) {
    QTreeWidget *tree = Find<QTreeWidget>(Page(dlg.tabs(), page), "colourTree");
    EXPECT_EQ(TreeNames(tree), kStandardNames) << page;
    std::vector<int> entries;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
      entries.push_back(tree->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    EXPECT_EQ(entries, (std::vector<int>{0, 1, 3, 5, 7, 9, 11, 13, 2, 4, 6, 8, 10, 12, 14}));
  }
}

TEST_F(StyleDialogTest, CheckBoxesInvertTheNumbersOfTheirColour) {
  doc.style.invertNumbers.fill(0);
  doc.style.invertNumbers[3] = 1;
  CStyleDlg dlg(doc);
  QTreeWidget *tree = Find<QTreeWidget>(Page(dlg.tabs(), 0), "colourTree");
  EXPECT_EQ(tree->topLevelItem(2)->checkState(0), Qt::Checked) << "entry 3 is the third item";
  EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Unchecked);
  EXPECT_FALSE(dlg.applyButton()->isEnabled());

  tree->topLevelItem(8)->setCheckState(0, Qt::Checked);  // silver, entry 2
  EXPECT_EQ(doc.style.invertNumbers[2], 1);
  EXPECT_TRUE(doc.isModified());
  EXPECT_FALSE(doc.styleIsDefault);
  EXPECT_TRUE(dlg.applyButton()->isEnabled());

  Find<QPushButton>(Page(dlg.tabs(), 0), "checkAll")->click();
  EXPECT_EQ(doc.style.invertNumbers, (std::array<uint8_t, 15>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(tree->topLevelItem(i)->checkState(0), Qt::Checked) << i;
  Find<QPushButton>(Page(dlg.tabs(), 0), "clearAll")->click();
  EXPECT_EQ(doc.style.invertNumbers, (std::array<uint8_t, 15>{}));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(tree->topLevelItem(i)->checkState(0), Qt::Unchecked) << i;
}

TEST_F(StyleDialogTest, PaletteEditReachesTheStyleAndRenamesTheColour) {
  CStyleDlg dlg(doc);
  auto *palettePage = qobject_cast<StylePalettePage *>(Page(dlg.tabs(), 2));
  ASSERT_TRUE(palettePage);
  QPushButton *standard = Find<QPushButton>(palettePage, "standard");
  QPushButton *load = Find<QPushButton>(palettePage, "load");
  EXPECT_FALSE(standard->isEnabled());
  EXPECT_FALSE(load->isEnabled());

  palettePage->tree()->setCurrentItem(palettePage->tree()->topLevelItem(2));  // entry 3
  palettePage->setSelectedColour(0x112233);
  EXPECT_EQ(doc.model().palette[3], 0x112233u);
  EXPECT_EQ(doc.style.palette[3], 0x112233u);
  EXPECT_TRUE(dlg.applyButton()->isEnabled());
  EXPECT_EQ(Find<QLabel>(palettePage, "red")->text(), "51");
  EXPECT_EQ(Find<QLabel>(palettePage, "green")->text(), "34");
  EXPECT_EQ(Find<QLabel>(palettePage, "blue")->text(), "17");
  QTreeWidget *numbersTree = Find<QTreeWidget>(Page(dlg.tabs(), 0), "colourTree");
  EXPECT_EQ(numbersTree->topLevelItem(2)->text(0), "Цвет 3");
  EXPECT_EQ(palettePage->tree()->topLevelItem(2)->text(0), "Цвет 3");
  EXPECT_TRUE(standard->isEnabled());
  EXPECT_TRUE(load->isEnabled());

  standard->click();
  EXPECT_EQ(doc.model().palette[3], kDefaultPalette[3]);
  EXPECT_EQ(numbersTree->topLevelItem(2)->text(0), "Вишнёвый");
  EXPECT_FALSE(standard->isEnabled());

  palettePage->tree()->setCurrentItem(palettePage->tree()->topLevelItem(14));  // entry 14
  palettePage->setSelectedColour(0x000001);
  doc.model().palette[15] = 0x0000FF;  // the colour under the picture is not part of "Загрузить"
  load->click();
  EXPECT_EQ(doc.model().palette[14], kDefaultPalette[14]);
  EXPECT_EQ(doc.model().palette[15], 0x0000FFu);
  EXPECT_FALSE(load->isEnabled());

  dlg.applyButton()->click();
  EXPECT_FALSE(dlg.applyButton()->isEnabled());
  EXPECT_FALSE(doc.hasDrawingResources()) << "applying builds the resources and releases them again";
  dlg.accept();
  EXPECT_TRUE(doc.hasDrawingResources()) << "closing rebuilds them";
}

TEST_F(StyleDialogTest, HighlightPeriodField) {
  CStyleDlg dlg(doc);
  QComboBox *period = Find<QComboBox>(Page(dlg.tabs(), 1), "period");
  EXPECT_EQ(period->currentText(), "5");
  struct Case {
    const char *typed;
    uint8_t on;
    int32_t period;
  };
  for (const Case c : {Case{"2", 1, 2}, {"1", 0, 2}, {"15", 1, 15}, {"16", 0, 15}, {"", 0, 15}, {"7", 1, 7}}) {
    period->setEditText(c.typed);
    EXPECT_EQ(doc.style.highlightLines, c.on) << c.typed;
    EXPECT_EQ(doc.style.highlightPeriod, c.period) << c.typed;
  }
}

TEST_F(StyleDialogTest, LineComboEditsTheChosenLine) {
  CStyleDlg dlg(doc);
  QWidget *grid = Page(dlg.tabs(), 1);
  QComboBox *combo = Find<QComboBox>(grid, "lineStyle");
  EXPECT_EQ(combo->count(), 6);
  EXPECT_EQ(combo->currentIndex(), 1) << "the frame is 2 pixels solid";
  Find<QRadioButton>(grid, "highlightLine")->setChecked(true);
  combo->setCurrentIndex(3);
  EXPECT_EQ(doc.style.highlightLine, (LineStyle{1, pen::Dot, 0x808080}));
  EXPECT_EQ(doc.style.frameLine, (LineStyle{2, pen::Solid, 0x000000}));
  Find<QRadioButton>(grid, "pictureFrameLine")->setChecked(true);
  EXPECT_EQ(combo->currentIndex(), 1);
  combo->setCurrentIndex(5);
  EXPECT_EQ(doc.style.pictureFrameLine, (LineStyle{1, pen::DashDotDot, 0x000000}));
  Find<ColourSwatch>(grid, "pictureBackColour")->choose(0x00FFFF);
  EXPECT_EQ(doc.style.palette[15], 0x00FFFFu);
}

TEST_F(StyleDialogTest, NumbersFontIsKeptWithinThreeToFifteenPoints) {
  CStyleDlg dlg(doc);
  auto *numbers = qobject_cast<StyleNumbersPage *>(Page(dlg.tabs(), 0));
  ASSERT_TRUE(numbers);
  struct Case {
    int points;
    int32_t height;
  };
  for (const Case c : {Case{7, -9}, {2, -4}, {3, -4}, {15, -20}, {24, -20}}) {
    QFont font("Liberation Sans");
    font.setPointSize(c.points);
    font.setBold(true);
    numbers->takeFont(font);
    EXPECT_EQ(doc.style.numbersFont.height, c.height) << c.points;
  }
  EXPECT_EQ(std::string(doc.style.numbersFont.faceName.data()), "Liberation Sans");
  EXPECT_EQ(doc.style.numbersFont.weight, 700);
  EXPECT_EQ(Find<QLabel>(numbers, "fontSample")->text(), "1234567890");
  EXPECT_EQ(Find<QLabel>(numbers, "fontSample")->font().family(), "Liberation Sans");
}

TEST_F(StyleDialogTest, GradientColourFollowsTheGradientSwitch) {
  {
    CStyleDlg dlg(doc);
    QWidget *numbers = Page(dlg.tabs(), 0);
    QCheckBox *gradient = Find<QCheckBox>(numbers, "numbersGradient");
    EXPECT_TRUE(Find<ColourSwatch>(numbers, "numbersGradientColour")->isEnabled());
    gradient->setChecked(false);
    EXPECT_EQ(doc.style.numbersGradient, 0);
    EXPECT_FALSE(Find<ColourSwatch>(numbers, "numbersGradientColour")->isEnabled());
  }
  CStyleDlg without(doc, /*gradientAvailable=*/false);
  EXPECT_FALSE(Find<QCheckBox>(Page(without.tabs(), 0), "numbersGradient")->isEnabled());
}

TEST_F(StyleDialogTest, DefaultStyleMenu) {
  CStyleDlg dlg(doc);
  dlg.open();
  const QList<QAction *> items = dlg.defaultStyleMenu()->actions();
  ASSERT_EQ(items.size(), 3);
  emit dlg.defaultStyleMenu()->aboutToShow();
  EXPECT_FALSE(items[0]->isEnabled()) << "the style is still the default one";
  Find<ColourSwatch>(Page(dlg.tabs(), 1), "crossColour")->choose(0x010203);
  emit dlg.defaultStyleMenu()->aboutToShow();
  EXPECT_TRUE(items[0]->isEnabled());
  items[0]->trigger();
  EXPECT_EQ(doc.style.crossColor, PuzzleStyle{}.crossColor);
  EXPECT_EQ(Find<ColourSwatch>(Page(dlg.tabs(), 1), "crossColour")->colour(), PuzzleStyle{}.crossColor);
  EXPECT_FALSE(dlg.applyButton()->isEnabled());

  f.ui.answers = {Answer::No};
  items[1]->trigger();
  EXPECT_TRUE(dlg.isVisible());
  f.ui.answers = {Answer::Yes};
  items[1]->trigger();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_TRUE(dlg.openDefaultStyleNext());
}

TEST_F(StyleDialogTest, DefaultStyleDialogSavesTheCellColourOnClose) {
  bool mono = true, colour = true;
  int edits = 0;
  const int savesBefore = f.env.styleSaves;
  CDefaultStyleDlg dlg(doc, mono, colour, [&] { ++edits; });
  ASSERT_EQ(dlg.tabs()->count(), 3);
  QWidget *palettePage = Page(dlg.tabs(), 2);
  Find<ColourSwatch>(palettePage, "monoCellColour")->choose(0x0000FF);
  Find<QCheckBox>(palettePage, "monoInvertNumbers")->setChecked(false);
  Find<QCheckBox>(&dlg, "applyDefaultStyleColour")->setChecked(false);
  EXPECT_TRUE(mono);
  EXPECT_FALSE(colour);
  EXPECT_EQ(edits, 2);
  Find<QPushButton>(palettePage, "standardCellColour")->click();
  EXPECT_EQ(Find<ColourSwatch>(palettePage, "monoCellColour")->colour(), 0u);
  Find<ColourSwatch>(palettePage, "monoCellColour")->choose(0x00FF00);
  EXPECT_EQ(f.env.styleSaves, savesBefore);
  dlg.accept();
  EXPECT_EQ(f.env.styleSaves, savesBefore + 1);
  EXPECT_EQ(doc.model().palette[0], 0x00FF00u);
  EXPECT_EQ(doc.style.monoInvertNumbers, 0);
}

}  // namespace
