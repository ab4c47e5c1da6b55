// Our metafiles and our SVG as other programs read them: wmf2gd (libwmf) draws the placeable
// metafile, LibreOffice both metafiles, rsvg-convert (librsvg) and Qt SVG the SVG; each picture
// must match our own PNG of the same puzzle at the same size, with the grid lines where our
// layout puts them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <filesystem>

#include "formats/puzzle_file.h"
#include "qt_test_app.h"
#include "view/approx_text_measurer.h"
#include "view/export_fixture.h"
#include "view/picture_export.h"

using namespace quadrill;

namespace {

bool Have(const char *program) {
  return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

int Shell(const std::string &command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The part of the picture that is not the white of the page around it.
QImage Crop(const QImage &in) {
  const QImage image = in.convertToFormat(QImage::Format_RGB32);
  int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      if (qRed(p) > 250 && qGreen(p) > 250 && qBlue(p) > 250) continue;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  return x1 < 0 ? QImage() : image.copy(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

int Diff(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

struct Comparison {
  double differing = 1;  // share of pixels off by more than the tolerance
  double linesFound = 0;  // share of grid lines found where the layout puts them
};

// `lineX`, `lineY`: the pixel columns and rows of the grid lines in our picture; `across`,
// `down`: a row and a column inside the grid on which to look for them.
Comparison Compare(const QImage &ours, const QImage &theirs, const std::vector<int> &lineX,
                   const std::vector<int> &lineY, int across, int down, QRgb gridBackground) {
  Comparison c;
  const QImage t = theirs.scaled(ours.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  int off = 0;
  // A pixel matches when one within a pixel of it in the other picture is close in colour: the
  // readers round edges and anti-alias their own way.
  for (int y = 0; y < ours.height(); ++y)
    for (int x = 0; x < ours.width(); ++x) {
      int best = 255;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int xx = std::clamp(x + dx, 0, t.width() - 1), yy = std::clamp(y + dy, 0, t.height() - 1);
          best = std::min(best, Diff(ours.pixel(x, y), t.pixel(xx, yy)));
        }
      off += best > 64;
    }
  c.differing = static_cast<double>(off) / (ours.width() * ours.height());
  auto line = [&](int x, int y) {
    for (int d = -1; d <= 1; ++d) {
      const int xx = std::clamp(x + (across < 0 ? 0 : d), 0, t.width() - 1);
      const int yy = std::clamp(y + (across < 0 ? d : 0), 0, t.height() - 1);
      if (Diff(t.pixel(xx, yy), gridBackground) > 24) return true;
    }
    return false;
  };
  int found = 0;
  for (int x : lineX) found += line(x, across);
  across = -1;  // rows now: look one pixel up and down
  for (int y : lineY) found += line(down, y);
  c.linesFound = static_cast<double>(found) / static_cast<double>(lineX.size() + lineY.size());
  return c;
}

struct GridLines {
  std::vector<int> x, y;
  int across = 0, down = 0;
  QRgb background = 0;
};

// Where our layout puts the grid lines, in the pixels of our PNG at 100 %.
GridLines LinesOf(const PuzzleModel &model) {
  const PuzzleStyle style;
  const DrawingResources resources = DescribeDrawingResources(style, model.palette);
  const PuzzleLayout l = ExportLayout(PrintSource{model, style, resources, 0, true}, 100, ApproxTextMeasurer());
  const int w = resources.frame.width;
  auto px = [&](int twips) { return l.ToPixels(twips) + w / 2; };
  GridLines g;
  for (int c = 1; c < l.W; ++c) g.x.push_back(px(l.cellSize * (l.L + c)) - 1);
  for (int r = 1; r < l.H; ++r) g.y.push_back(px(l.cellSize * (l.T + r)) - 1);
  g.across = px(l.cellSize * l.T + l.cellSize / 2);
  g.down = px(l.cellSize * (l.L + 1) - l.cellSize / 2 + l.cellSize);
  g.background = QColor(Red(model.palette[15]), Green(model.palette[15]), Blue(model.palette[15])).rgb();
  return g;
}

// The SVG as librsvg and Qt SVG draw it at our size, against our PNG; the document parses as
// XML and its title and description come back as the puzzle's name and comment, markup
// characters and all.
TEST(RenderReaders, SvgAsLibrsvgAndQtSvgDrawItMatchesOurPng) {
  if (!Have("rsvg-convert")) FAIL() << "rsvg-convert is missing: install the Debian package librsvg2-bin";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quadrill-svg-readers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string d = dir.string();
  PuzzleFileData data;
  data.model = test::ColourPicture(20, 15);
  data.hasSummary = true;
  data.summary.title = "<Кот> & \"пёс\"";
  data.summary.comments = "a < b && c > 'd' ]]> <!-- no -->";
  FileKind kind;
  ASSERT_TRUE(KindFromExtension("p.jcd", kind));
  std::string error;
  ASSERT_TRUE(SavePuzzleFile(d + "/p.jcd", data, kind, error)) << error;
  for (const char *out : {"ours.png", "pic.svg", "solved.png"})
    ASSERT_EQ(Shell(std::string(QUADRILL_CLI) + " render " + d + "/p.jcd " + d + "/" + out +
                    (std::string(out) == "solved.png" ? " --solution" : "")),
              0)
        << out;
  QImage ours(QString::fromStdString(d + "/ours.png"));
  ASSERT_FALSE(ours.isNull());
  ours = ours.convertToFormat(QImage::Format_RGB32);

  QFile file(QString::fromStdString(d + "/pic.svg"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  QString title, desc;
  int elements = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    ++elements;
    if (xml.name() == QLatin1String("title")) title = xml.readElementText();
    else if (xml.name() == QLatin1String("desc")) desc = xml.readElementText();
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  EXPECT_EQ(title.toStdString(), data.summary.title);
  EXPECT_EQ(desc.toStdString(), data.summary.comments);
  EXPECT_GT(elements, 10);
  file.close();

  ASSERT_EQ(Shell("rsvg-convert -w " + std::to_string(ours.width()) + " -h " + std::to_string(ours.height()) + " -o " +
                  d + "/rsvg.png " + d + "/pic.svg 2>&1"),
            0);
  const QImage rsvg = QImage(QString::fromStdString(d + "/rsvg.png")).convertToFormat(QImage::Format_RGB32);
  QSvgRenderer renderer(QString::fromStdString(d + "/pic.svg"));
  ASSERT_TRUE(renderer.isValid());
  QImage qt(ours.size(), QImage::Format_RGB32);
  qt.fill(Qt::white);
  {
    QPainter p(&qt);
    renderer.render(&p, QRectF(0, 0, ours.width(), ours.height()));
  }
  const GridLines g = LinesOf(data.model);
  for (const auto &[name, theirs] : {std::pair<const char *, const QImage &>{"librsvg", rsvg}, {"Qt SVG", qt}}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(theirs.size(), ours.size());
    const Comparison c = Compare(ours, theirs, g.x, g.y, g.across, g.down, g.background);
    EXPECT_LT(c.differing, 0.01);
    EXPECT_GE(c.linesFound, 0.99);
    theirs.save(QString::fromStdString(std::string(QUADRILL_RENDER_OUT) + "/svg-" + (name[0] == 'l' ? "rsvg" : "qt") + ".png"));
  }
  // The comparison tells pictures apart: the solved puzzle is not the blank one.
  const QImage solved(QString::fromStdString(d + "/solved.png"));
  EXPECT_GT(Compare(solved.convertToFormat(QImage::Format_RGB32), rsvg, g.x, g.y, g.across, g.down, g.background).differing, 0.1);
  std::filesystem::remove_all(dir);
}

TEST(RenderReaders, WmfAndEmfAsLibreOfficeAndLibwmfDrawThemMatchOurPng) {
  if (!Have("wmf2gd")) FAIL() << "wmf2gd is missing: install the Debian package libwmf-bin (scripts/install-deps.sh)";
  if (!Have("soffice")) FAIL() << "soffice is missing: install the Debian package libreoffice-draw-nogui";
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quadrill-readers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "out");
  const std::string d = dir.string();
  PuzzleFileData data;
  data.model = test::ColourPicture(20, 15);
  FileKind kind;
  ASSERT_TRUE(KindFromExtension("p.jcd", kind));
  std::string error;
  ASSERT_TRUE(SavePuzzleFile(d + "/p.jcd", data, kind, error)) << error;
  for (const char *out : {"ours.png", "pic.wmf", "pic.emf"})
    ASSERT_EQ(Shell(std::string(QUADRILL_CLI) + " render " + d + "/p.jcd " + d + "/" + out), 0) << out;
  QImage ours(QString::fromStdString(d + "/ours.png"));
  ASSERT_FALSE(ours.isNull());
  ours = ours.convertToFormat(QImage::Format_RGB32);

  // Readers: wmf2gd at our size; LibreOffice once for both metafiles (own names, own profile).
  ASSERT_EQ(Shell("wmf2gd --maxwidth=" + std::to_string(ours.width()) + " --maxheight=" + std::to_string(ours.height()) +
                " --maxsize -o " + d + "/out/libwmf.png " + d + "/pic.wmf >/dev/null 2>&1"),
            0);
  std::filesystem::copy_file(d + "/pic.wmf", d + "/lo-wmf.wmf");
  std::filesystem::copy_file(d + "/pic.emf", d + "/lo-emf.emf");
  ASSERT_EQ(Shell("cd " + d + " && soffice -env:UserInstallation=file://" + d +
                "/profile --headless --convert-to png --outdir " + d + "/out lo-wmf.wmf lo-emf.emf >/dev/null 2>&1"),
            0);

  // Where our layout puts the grid lines, in the PNG's pixels.
  const PuzzleStyle style;
  const DrawingResources resources = DescribeDrawingResources(style, data.model.palette);
  const PuzzleLayout l = ExportLayout(PrintSource{data.model, style, resources, 0, true}, 100, ApproxTextMeasurer());
  const int w = resources.frame.width;
  auto px = [&](int twips) { return l.ToPixels(twips) + w / 2; };
  std::vector<int> lineX, lineY;
  for (int c = 1; c < l.W; ++c) lineX.push_back(px(l.cellSize * (l.L + c)) - 1);
  for (int r = 1; r < l.H; ++r) lineY.push_back(px(l.cellSize * (l.T + r)) - 1);
  const int across = px(l.cellSize * l.T + l.cellSize / 2), down = px(l.cellSize * (l.L + 1) - l.cellSize / 2 + l.cellSize);
  const QRgb background = QColor(Red(data.model.palette[15]), Green(data.model.palette[15]), Blue(data.model.palette[15])).rgb();

  for (const char *reader : {"libwmf.png", "lo-wmf.png", "lo-emf.png"}) {
    SCOPED_TRACE(reader);
    const QImage theirs = Crop(QImage(QString::fromStdString(d + "/out/" + reader)));
    ASSERT_FALSE(theirs.isNull()) << "the reader wrote no picture";
    EXPECT_NEAR(theirs.width(), ours.width(), 3);
    EXPECT_NEAR(theirs.height(), ours.height(), 3);
    const Comparison c = Compare(ours, theirs, lineX, lineY, across, down, background);
    EXPECT_LT(c.differing, 0.04);
    EXPECT_GE(c.linesFound, 0.95);
    theirs.save(QString::fromStdString(std::string(QUADRILL_RENDER_OUT) + "/reader-" + reader));
  }
  ours.save(QString::fromStdString(std::string(QUADRILL_RENDER_OUT) + "/reader-ours.png"));
  // The comparison tells pictures apart: the solved puzzle is not the blank one.
  ASSERT_EQ(Shell(std::string(QUADRILL_CLI) + " render " + d + "/p.jcd " + d + "/solved.png --solution"), 0);
  const QImage solved(QString::fromStdString(d + "/solved.png"));
  EXPECT_GT(Compare(ours, solved, lineX, lineY, across, down, background).differing, 0.1);
  std::filesystem::remove_all(dir);
}

}  // namespace
