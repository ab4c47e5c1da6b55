// The import wizard driven off-screen: the pages' default sizes, the proportions, the zoom box,
// the selection, and Finish leaving the converted cells.
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <tuple>
#include <vector>

#include "view/import/qt/import_wizard.h"

using namespace quadrill;

namespace {

// 160 x 120: white, the left half of the top half black, a red square at the bottom right.
QString WritePicture(const QTemporaryDir &dir) {
  QImage image(160, 120, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.fillRect(0, 0, 80, 60, Qt::black);
  p.fillRect(120, 80, 40, 40, QColor(255, 0, 0));
  p.end();
  const QString path = dir.filePath("picture.png");
  EXPECT_TRUE(image.save(path));
  return path;
}

// Waits until the preview has no load under way.
void Settle(PicturePreview *preview) {
  ASSERT_TRUE(QTest::qWaitFor([preview] { return !preview->IsLoading(); }, 10000));
}

class ImportWizard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    path_ = WritePicture(dir_);
  }
  CPicture::Reporter Sink() {
    return [this](std::string_view, std::string_view text) { reported_.emplace_back(text); };
  }
  QTemporaryDir dir_;
  QString path_;
  std::vector<std::string> reported_;
};

TEST_F(ImportWizard, BlackAndWhiteToFinish) {
  CImportImgWizard wizard(path_, kDefaultPalette, Sink());
  wizard.show();
  ASSERT_EQ(wizard.currentId(), CImportImgWizard::StartPage);
  Settle(wizard.startPage()->preview());
  EXPECT_EQ(wizard.startPage()->sizeLabel()->text(), QStringLiteral("160x120"));
  wizard.next();
  ASSERT_EQ(wizard.currentId(), CImportImgWizard::BlackWhitePage);
  EXPECT_TRUE(wizard.isBlackWhite);
  CImportImgPage *page = wizard.blackWhitePage();
  EXPECT_EQ(page->widthSpin()->value(), 80);
  EXPECT_EQ(page->heightSpin()->value(), 60);
  EXPECT_EQ(page->brightnessSlider()->value(), 192);
  // Proportions off: the width alone changes; on again: the default size comes back.
  page->keepProportions()->setChecked(false);
  page->widthSpin()->setValue(40);
  EXPECT_EQ(page->heightSpin()->value(), 60);
  page->keepProportions()->setChecked(true);
  EXPECT_EQ(page->widthSpin()->value(), 80);
  page->widthSpin()->setValue(40);
  EXPECT_EQ(page->heightSpin()->value(), 30);
  page->heightSpin()->setValue(60);
  EXPECT_EQ(page->widthSpin()->value(), 80);
  // Zoom typed: 7 is taken, 4 refused.
  page->ApplyZoomText(QStringLiteral("7"));
  EXPECT_EQ(page->box()->zoom(), 7);
  EXPECT_EQ(page->zoomBox()->currentText(), QStringLiteral("7%"));
  page->ApplyZoomText(QStringLiteral("4%"));
  EXPECT_EQ(page->box()->zoom(), 7);
  page->ApplyZoomText(QStringLiteral("100%"));
  ASSERT_EQ(page->box()->zoom(), 100);
  // Typed into the zoom box and confirmed with Enter, as the user does it.
  QLineEdit *zoomEdit = page->zoomBox()->lineEdit();
  ASSERT_NE(zoomEdit, nullptr);
  for (const auto &[typed, zoom, shown] : {std::tuple{"7", 7, "7%"}, {"4", 7, "7%"}, {"150%", 150, "150%"}}) {
    zoomEdit->selectAll();
    QTest::keyClicks(zoomEdit, QString::fromUtf8(typed));
    QTest::keyClick(zoomEdit, Qt::Key_Return);
    EXPECT_EQ(page->box()->zoom(), zoom) << typed;
    EXPECT_EQ(page->zoomBox()->currentText(), QString::fromUtf8(shown)) << typed;
  }
  EXPECT_EQ(page->zoomBox()->count(), 7);  // the list keeps its seven entries
  EXPECT_TRUE(wizard.isVisible());           // Enter in the zoom box does not finish the wizard
  // At 300 % the picture scrolls: a line is one pixel, a page a tenth of the range plus one.
  page->ApplyZoomText(QStringLiteral("300%"));
  ASSERT_EQ(page->box()->zoom(), 300);
  QCoreApplication::processEvents();
  for (QScrollBar *bar : {page->pictureScroll()->horizontalScrollBar(), page->pictureScroll()->verticalScrollBar()}) {
    ASSERT_GT(bar->maximum(), bar->minimum());
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), (bar->maximum() - bar->minimum()) / 10 + 1);
  }
  page->ApplyZoomText(QStringLiteral("100%"));
  ASSERT_EQ(page->box()->zoom(), 100);
  // A drag smaller than 5 x 5 pixels selects the whole picture again; a larger one selects.
  ImageSelectBox *box = page->box();
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseMove(box, QPoint(22, 22));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(22, 22));
  EXPECT_EQ(box->selection(), (PixelRect{0, 0, 159, 119}));
  QTest::mousePress(box, Qt::LeftButton, {}, QPoint(30, 30));
  QTest::mouseMove(box, QPoint(69, 49));
  QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(69, 49));
  EXPECT_EQ(box->selection(), (PixelRect{30, 30, 69, 49}));
  EXPECT_EQ(page->widthSpin()->value(), 40);
  EXPECT_EQ(page->heightSpin()->value(), 20);
  // Finish with the whole picture at 16 x 12.
  box->SetSelection({0, 0, 159, 119});
  page->keepProportions()->setChecked(false);
  page->widthSpin()->setValue(16);
  page->heightSpin()->setValue(12);
  wizard.button(QWizard::FinishButton)->click();
  EXPECT_EQ(wizard.result(), QDialog::Accepted);
  ASSERT_EQ(wizard.resultCells.width, 16);
  ASSERT_EQ(wizard.resultCells.height, 12);
  const auto cell = [&](int x, int y) { return wizard.resultCells.cells[static_cast<size_t>(y * 16 + x)]; };
  EXPECT_EQ(cell(0, 0), 0);
  EXPECT_EQ(cell(7, 5), 0);
  EXPECT_EQ(cell(8, 5), 15);
  EXPECT_EQ(cell(15, 11), 15);  // red is light at 192
  EXPECT_TRUE(reported_.empty());
}

TEST_F(ImportWizard, ColourPageUsesThePalette) {
  CImportImgWizard wizard(path_, kDefaultPalette, Sink());
  wizard.show();
  wizard.startPage()->colourChoice()->setChecked(true);
  wizard.next();
  ASSERT_EQ(wizard.currentId(), CImportImgWizard::ColourPage);
  EXPECT_FALSE(wizard.isBlackWhite);
  EXPECT_EQ(wizard.colourPage()->brightnessSlider(), nullptr);
  ASSERT_EQ(wizard.resultCells.width, 80);
  EXPECT_EQ(wizard.resultCells.cells[0], 0);
  EXPECT_EQ(wizard.resultCells.cells[static_cast<size_t>(59 * 80 + 79)], 4);  // red
  EXPECT_EQ(wizard.resultCells.cells[static_cast<size_t>(59 * 80 + 50)], 15);
  wizard.back();
  EXPECT_EQ(wizard.currentId(), CImportImgWizard::StartPage);
}

TEST_F(ImportWizard, BadFileLeavesWhiteCells) {
  const QString junk = dir_.filePath("junk.png");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }
  CImportImgWizard wizard(junk, kDefaultPalette, Sink());
  wizard.show();
  wizard.next();
  ASSERT_EQ(reported_.size(), 1u);
  EXPECT_EQ(reported_[0], "IPicture interface is not supported\t");
  ASSERT_EQ(wizard.resultCells.width, 5);
  EXPECT_EQ(wizard.resultCells.cells, std::vector<uint8_t>(25, 15));
}

TEST_F(ImportWizard, FileDialogPreviewAndSize) {
  CImageFileDlg dialog(nullptr, dir_.path());
  // "Файлы рисунков" offers the listed kinds and those the image plug-ins add; the rest as listed.
  const QStringList filters = ImportFileFilter().split(QStringLiteral(";;"));
  ASSERT_EQ(filters.size(), 8);
  for (const char *pattern : {"*.bmp", "*.jpeg", "*.cur", "*.webp", "*.tiff", "*.svg"})
    EXPECT_TRUE(filters[0].contains(QLatin1String(pattern))) << pattern;
  EXPECT_EQ(filters[1], QStringLiteral("Файлы BMP (*.bmp)"));
  EXPECT_EQ(filters[5], QStringLiteral("Пиктограммы (*.ico)"));
  EXPECT_EQ(filters[7], QStringLiteral("Все файлы (*.*)"));
  dialog.ShowPreview(path_);
  EXPECT_TRUE(dialog.previewBox()->IsLoading());
  Settle(dialog.previewBox());
  EXPECT_EQ(dialog.sizeLabel()->text(), QStringLiteral("160x120"));
  // 160 x 120 in a 160 x 160 box: u = 1, centred: white above and below, black at the top left.
  const QImage shown = dialog.previewBox()->picture();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(0, 20), qRgb(0, 0, 0));
  dialog.ShowPreview(dir_.path() + "/missing.png");
  Settle(dialog.previewBox());
  EXPECT_TRUE(dialog.sizeLabel()->text().isEmpty());
  EXPECT_EQ(dialog.previewBox()->picture().pixel(0, 20), qRgb(255, 255, 255));
  // A larger picture is reduced by a whole factor: 400 x 100 by 3 to 133 x 33, centred.
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(Qt::black);
  const QImage reduced = PreviewImage(wide, QSize(160, 160));
  EXPECT_EQ(reduced.size(), QSize(160, 160));
  EXPECT_EQ(reduced.pixel(80, 80), qRgb(0, 0, 0));
  EXPECT_EQ(reduced.pixel(80, 80 - 33 / 2 - 2), qRgb(255, 255, 255));
  EXPECT_EQ(reduced.pixel((160 - 133) / 2 - 2, 80), qRgb(255, 255, 255));
  EXPECT_EQ(reduced.pixel((160 - 133) / 2 + 2, 80), qRgb(0, 0, 0));

  // A name typed into the name field, not clicked in the list, shows its picture as well.
  dialog.show();
  auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
  ASSERT_NE(name, nullptr);
  dialog.ShowPreview(QString());
  EXPECT_TRUE(dialog.sizeLabel()->text().isEmpty());
  QTest::keyClicks(name, QStringLiteral("picture.png"));
  EXPECT_EQ(dialog.previewBox()->path(), path_);
  Settle(dialog.previewBox());
  EXPECT_EQ(dialog.sizeLabel()->text(), QStringLiteral("160x120"));
}

// The preview says it is loading, loads on a worker after its delay, and whatever the timing of
// the changes shows only results for the path it has at that moment.
TEST_F(ImportWizard, PreviewShowsOnlyTheCurrentPathsPicture) {
  QImage small(40, 30, QImage::Format_RGB32);
  small.fill(QColor(0, 0, 255));
  const QString other = dir_.filePath("small.png");
  ASSERT_TRUE(small.save(other));
  const QString junk = dir_.filePath("junk.gif");
  {
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("GIF89a and then nothing");
  }
  // One that takes a while to decode, so that changes come while it loads.
  QImage noise(1600, 1200, QImage::Format_RGB32);
  uint32_t seed = 1;
  for (int y = 0; y < noise.height(); ++y)
    for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, (seed = seed * 1664525u + 1013904223u) >> 8);
  const QString slow = dir_.filePath("slow.png");
  ASSERT_TRUE(noise.save(slow));
  const std::map<QString, QSize> sizes{
      {path_, QSize(160, 120)}, {other, QSize(40, 30)}, {junk, QSize()}, {slow, QSize(1600, 1200)}};
  PicturePreview preview(QSize(100, 100));
  preview.show();
  std::vector<std::pair<QString, QSize>> seen;
  QObject::connect(&preview, &PicturePreview::pictureLoaded, [&](QSize size) { seen.emplace_back(preview.path(), size); });

  preview.SetPath(path_);
  EXPECT_TRUE(preview.IsLoading());
  // White, with the loading text drawn over it.
  const QImage loading = preview.grab().toImage();
  int dark = 0;
  for (int y = 0; y < loading.height(); ++y)
    for (int x = 2; x < loading.width() - 2; ++x) dark += qGray(loading.pixel(x, y)) < 128;
  EXPECT_GT(dark, 10);
  EXPECT_EQ(preview.picture().pixel(50, 50), qRgb(255, 255, 255));
  Settle(&preview);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.back().second, QSize(160, 120));
  // Reduced by 2 to 80 x 60 and centred: its black quarter from (10, 20), white beside it.
  EXPECT_EQ(preview.picture().pixel(15, 30), qRgb(0, 0, 0));
  EXPECT_EQ(preview.picture().pixel(5, 30), qRgb(255, 255, 255));
  // The same path again does nothing.
  preview.SetPath(path_);
  EXPECT_FALSE(preview.IsLoading());

  // Changes at every kind of moment: before the delay, during a load, after it.
  const QString order[] = {other, path_, junk, slow, other, slow, junk, path_, slow, other};
  const int waits[] = {0, 30, 90, 110, 150, 105, 110, 5, 200, 101};
  for (int i = 0; i < 10; ++i) {
    preview.SetPath(order[i]);
    QTest::qWait(waits[i]);
  }
  Settle(&preview);
  for (const auto &[path, size] : seen) EXPECT_EQ(size, sizes.at(path)) << path.toStdString();
  EXPECT_EQ(seen.back(), (std::pair<QString, QSize>(other, QSize(40, 30))));
  EXPECT_EQ(preview.picture().pixel(50, 50), qRgb(0, 0, 255));
  EXPECT_EQ(preview.picture().pixel(50, 20), qRgb(255, 255, 255));

  // A box closed while its picture loads: the loader finds it gone.
  auto *gone = new PicturePreview(QSize(100, 100));
  gone->SetPath(path_);
  QTest::qWait(PicturePreview::kDelayMs + 5);
  delete gone;
  QTest::qWait(200);
}

}  // namespace
