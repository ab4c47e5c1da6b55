// The import wizard driven off-screen: the pages' default sizes, the proportions, the zoom box,
// the selection, and Finish leaving the converted cells.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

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
  dialog.ShowPreview(path_);
  EXPECT_EQ(dialog.sizeLabel()->text(), QStringLiteral("160x120"));
  // 160 x 120 in a 160 x 160 box: u = 1, centred: white above and below, black at the top left.
  const QImage shown = dialog.previewBox()->pixmap().toImage();
  EXPECT_EQ(shown.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(shown.pixel(0, 20), qRgb(0, 0, 0));
  dialog.ShowPreview(dir_.path() + "/missing.png");
  EXPECT_TRUE(dialog.sizeLabel()->text().isEmpty());
  EXPECT_EQ(dialog.previewBox()->pixmap().toImage().pixel(0, 20), qRgb(255, 255, 255));
  // A larger picture is reduced by a whole factor: 400 x 100 by 3 to 133 x 33.
  EXPECT_EQ(PreviewPixmap(QImage(400, 100, QImage::Format_RGB32), QSize(160, 160)).size(), QSize(160, 160));
}

}  // namespace
