// Printing and its dialog: the print settings dialog's controls and "Сохранить", a page of an
// 80 x 80 colour puzzle printed to PDF and read back with pdftoppm, and the export writes.
#include "view/qt/puzzle_printing.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCheckBox>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>

#include "common/format_text.h"
#include "common/strings.h"
#include "qt_test_app.h"
#include "view/export_fixture.h"
#include "view/qt/print_settings_dialog.h"
#include "view/qt/qpainter_canvas.h"

namespace quadrill {
namespace {

TEST(PrintSettingsDialog, NinePlacementsInThePagesArrangementAndFieldsFollowTheirBoxes) {
  PrintSettings s;
  s.placement = 5;
  s.dateText = "18.12.2026";
  s.fileNameText = "puzzle";
  s.sizeText = "20 x 15";
  PrintSettingsDialog dlg(s, nullptr);
  dlg.show();
  QCoreApplication::processEvents();
  EXPECT_TRUE(dlg.PlacementButton(5)->isChecked());
  for (int p = 0; p < 9; ++p) {
    const QPoint at = dlg.PlacementButton(p)->pos();
    if (p % 3 > 0) {
      EXPECT_GT(at.y(), dlg.PlacementButton(p - 1)->pos().y()) << p;  // rows go down
    }
    if (p >= 3) {
      EXPECT_GT(at.x(), dlg.PlacementButton(p - 3)->pos().x()) << p;  // columns go right
    }
    EXPECT_FALSE(dlg.PlacementButton(p)->icon().isNull()) << p;
  }
  EXPECT_TRUE(dlg.FileNameField()->isEnabled());
  EXPECT_FALSE(dlg.DateField()->isEnabled());
  EXPECT_FALSE(dlg.SizeField()->isEnabled());
  EXPECT_FALSE(dlg.CommentField()->isEnabled());
  EXPECT_TRUE(dlg.DateField()->isReadOnly());
  EXPECT_TRUE(dlg.SizeField()->isReadOnly());
  EXPECT_FALSE(dlg.FileNameField()->isReadOnly());
  dlg.DateBox()->setChecked(true);
  dlg.FileNameBox()->setChecked(false);
  EXPECT_TRUE(dlg.DateField()->isEnabled());
  EXPECT_FALSE(dlg.FileNameField()->isEnabled());
  dlg.PlacementButton(8)->click();
  dlg.ScaleBox()->setChecked(true);
  dlg.CommentBox()->setChecked(true);
  dlg.CommentField()->setPlainText("two\nlines");
  const PrintSettings got = dlg.Settings();
  EXPECT_EQ(got.placement, 8);
  EXPECT_TRUE(got.scaleToPage && got.printDate && !got.printFileName && !got.printSize && got.printComment);
  EXPECT_EQ(got.commentText, "two\nlines");
  EXPECT_EQ(got.dateText, "18.12.2026");
  dlg.grab().save(QString(QUADRILL_RENDER_OUT) + "/print-settings-dialog.png");
}

TEST(PrintSettingsDialog, SaveWritesTheTwentyFourBytesAndAFreshViewReadsThemWithoutTexts) {
  InMemorySettingsStore store;
  PrintSettings s;
  s.fileNameText = "puzzle";
  PrintSettingsDialog dlg(s, [&store](const PrintSettings &chosen) { SavePrintSettings(store, chosen); });
  dlg.PlacementButton(4)->click();
  dlg.SizeBox()->setChecked(true);
  dlg.SaveButton()->click();
  PrintSettings fresh;
  ASSERT_TRUE(LoadPrintSettings(store, fresh));
  EXPECT_EQ(fresh.placement, 4);
  EXPECT_TRUE(fresh.printSize);
  EXPECT_TRUE(fresh.printFileName);
  EXPECT_TRUE(fresh.fileNameText.empty() && fresh.dateText.empty() && fresh.sizeText.empty());
  std::vector<uint8_t> blob;
  ASSERT_TRUE(ReadLengthBlob(store, kProfileKey, kPrintSettingsValue, kPrintSettingsLengthValue, blob));
  EXPECT_EQ(blob.size(), 24u);
}

TEST(PrintTexts, TitleCutBeforeTheBraceSizeAndTheCommentWhenNoneWasTyped) {
  PrintSettings s;
  PreparePrintTexts(s, "cat.jcd {solved}", 20, 15, "from the file");
  EXPECT_EQ(s.fileNameText, "cat.jcd ");
  EXPECT_EQ(s.sizeText, "20 x 15");
  EXPECT_FALSE(s.dateText.empty());
  EXPECT_EQ(s.commentText, "from the file");
  s.commentText = "typed";
  PreparePrintTexts(s, "cat", 5, 5, "from the file");
  EXPECT_EQ(s.commentText, "typed");
}

TEST(PictureExport, FiltersInQtsFormAndAnUnwritablePathWritesNothing) {
  QStringList suffixes;
  EXPECT_EQ(QtFilter("Metafiles (*.wmf)|*.wmf|Enhanced (*.emf)|*.emf||", &suffixes),
            QString("Metafiles (*.wmf);;Enhanced (*.emf)"));
  EXPECT_EQ(suffixes, QStringList({"wmf", "emf"}));
  const test::ExportFixture f(test::ColourPicture(10, 8));
  const std::string path = "/nonexistent-folder-of-quadrill/a.bmp";
  for (PictureFormat format :
       {PictureFormat::Bmp, PictureFormat::Wmf, PictureFormat::Emf, PictureFormat::Png, PictureFormat::Svg}) {
    std::string error;
    EXPECT_FALSE(WritePictureFile(path, format, f.Source(), PrintSettings{}, 100, {19200, 14400}, error));
    EXPECT_FALSE(error.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The window's SVG export: our writer's document, which Qt SVG draws like the PNG export of the
// same puzzle, titled with the file name and described with the comment of the print settings.
TEST(PictureExport, SvgIsOurWritersAndDrawsLikeThePng) {
  const test::ExportFixture f(test::ColourPicture(16, 12));
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quadrill-svg-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PrintSettings settings;
  settings.fileNameText = "Кот & <пёс>";
  settings.commentText = "\"quoted\"";
  std::string error;
  const std::string svg = (dir / "a.svg").string(), png = (dir / "a.png").string();
  ASSERT_TRUE(WritePictureFile(svg, PictureFormat::Svg, f.Source(), settings, 100, {19200, 14400}, error)) << error;
  ASSERT_TRUE(WritePictureFile(png, PictureFormat::Png, f.Source(), settings, 100, {19200, 14400}, error)) << error;
  QFile file(QString::fromStdString(svg));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("<title>Кот &amp; &lt;пёс&gt;</title>"));
  EXPECT_TRUE(text.contains("<desc>&quot;quoted&quot;</desc>"));
  const QImage ours = QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
  QSvgRenderer renderer(text);
  ASSERT_TRUE(renderer.isValid());
  EXPECT_EQ(renderer.defaultSize(), ours.size());
  QImage theirs(ours.size(), QImage::Format_RGB32);
  theirs.fill(Qt::black);
  {
    QPainter p(&theirs);
    renderer.render(&p);
  }
  // Text is antialiased by each its own way; everything else is the same pixels.
  int off = 0;
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) {
      const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
      off += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 48;
    }
  EXPECT_LT(off, ours.width() * ours.height() / 50);
  std::filesystem::remove_all(dir);
}

TEST(CommandLinePrinting, RefusesWithOneLineWhenThePrinterOrTheFileIsMissing) {
  InMemorySettingsStore store;
  std::string error;
  const std::string file = std::string(std::getenv("QUADRILL_SHARED") ? std::getenv("QUADRILL_SHARED") : "") +
                           "/bench/webpbn-color-00047.jcross";
  EXPECT_FALSE(PrintFileFromCommandLine("/nonexistent/a.jcd", "", store, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos);
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no sample puzzles";
  error.clear();
  EXPECT_FALSE(PrintFileFromCommandLine(file, "no-such-printer-of-quadrill", store, error));
  EXPECT_EQ(error, FormatStr(StrId::PrintNoSuchPrinter, {"no-such-printer-of-quadrill"}));
  if (QPrinterInfo::defaultPrinter().isNull()) {
    EXPECT_FALSE(PrintFileFromCommandLine(file, "", store, error));
    EXPECT_EQ(error, Str(StrId::PrintNoDefaultPrinter));
  }
}

// The bounding box of everything that is not the paper's white.
QRect InkBox(const QImage &image) {
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 245 && qGreen(p) > 245 && qBlue(p) > 245) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

TEST(PrintedPage, AnEightyByEightyColourPuzzleLandsWhereThePlacementSays) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
    FAIL() << "pdftoppm is missing: install the Debian package poppler-utils (scripts/install-deps.sh)";
  const test::ExportFixture f(test::ColourPicture(80, 80));
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quadrill-print-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (int placement : {0, 4, 8}) {
    SCOPED_TRACE(placement);
    const std::string pdf = (dir / ("page" + std::to_string(placement) + ".pdf")).string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QPageSize::A4));
    PrintSettings s;
    s.placement = placement;
    s.fileNameText = "puzzle";
    PrintedPage laid;
    ASSERT_TRUE(PrintOnPrinter(printer, f.Source(), s, &laid));
    const Size page = PrinterPageTwips(printer);
    EXPECT_EQ(laid.zoom, PrintZoom(page, laid.header, ExportLayout(f.Source(), 100, QtTextMeasurer()).totalSize,
                                   ExportLayout(f.Source(), 100, QtTextMeasurer()).cellSize, false));
    EXPECT_LT(laid.zoom, 100);  // 80 x 80 with its clues is wider than the sheet
    const std::string png = (dir / ("page" + std::to_string(placement))).string();
    ASSERT_EQ(std::system(("pdftoppm -r 72 -png -singlefile " + pdf + " " + png).c_str()), 0);
    QImage image(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(image.isNull());
    image = image.convertToFormat(QImage::Format_RGB32);
    // 72 dpi: a point is a pixel and 20 twips; the page area starts at the printable corner.
    const QPointF corner = printer.pageRect(QPrinter::Point).topLeft() - printer.paperRect(QPrinter::Point).topLeft();
    const Rect inner = laid.puzzle.Inflate(-laid.layout.cellSize);
    const double left = corner.x() + inner.left / 20.0, right = corner.x() + inner.right / 20.0;
    const double top = corner.y() + (page.cy - inner.top) / 20.0, bottom = corner.y() + (page.cy - inner.bottom) / 20.0;
    const QRect ink = InkBox(image);
    EXPECT_NEAR(ink.left(), left, 2.5);
    EXPECT_NEAR(ink.right() + 1, right, 2.5);
    EXPECT_NEAR(ink.bottom() + 1, bottom, 2.5);
    // Above the puzzle only the header: its ink starts below the header's top.
    EXPECT_GE(ink.top(), corner.y() + (page.cy - laid.headerRect.top) / 20.0 - 1);
    EXPECT_LT(ink.top(), top);
    // Inside, the corner in the outer background colour.
    const QRgb c = image.pixel(static_cast<int>(left) + 4, static_cast<int>(top) + 4);
    EXPECT_LE(std::abs(qRed(c) - Red(f.style.backgroundColor)), 12);
    EXPECT_LE(std::abs(qBlue(c) - Blue(f.style.backgroundColor)), 12);
    if (placement == 4) image.save(QString::fromStdString(std::string(QUADRILL_RENDER_OUT) + "/printed-page-4.png"));
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quadrill
