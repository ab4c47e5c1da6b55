// The QPainter canvas: fonts, text extents, pixel mapping, and renders of sample puzzles to PNG files.
#include "view/qt/qpainter_canvas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFontInfo>
#include <cstdlib>
#include <memory>

#include "view/puzzle_renderer.h"

using namespace quadrill;

namespace {

// Fonts need the application object; the test program's main() makes it, on the offscreen platform.

TEST(QPainterCanvas, ArialResolvesToAMetricCompatibleFace) {
  const QFont f = ToQFont(Font{"Arial", -13}, -13);
  EXPECT_EQ(QFontInfo(f).family().toStdString(), "Liberation Sans");
  EXPECT_EQ(QFontInfo(f).pixelSize(), 13);
  // Positive heights are cell heights: the character height comes out smaller.
  EXPECT_LT(QFontInfo(ToQFont(Font{"Arial", 15}, 15)).pixelSize(), 15);
}

TEST(QPainterCanvas, MeasuresInTwips) {
  const QtTextMeasurer m;
  const Size s = m.MeasureText("00", Font{"Arial", -195});
  // Liberation Sans at 13 px: digits of 7 pixels, a cell 15 pixels high.
  EXPECT_EQ(s, (Size{14 * 15, 15 * 15}));
  EXPECT_EQ(m.MeasureText("Японские кроссворды", Font{"Arial", -195}).cx % 15, 0);
  EXPECT_GT(m.MeasureText("Японские кроссворды", Font{"Arial", -195}).cx, s.cx * 5);
}

TEST(QPainterCanvas, MapsTwipsToPixelsWithYUp) {
  QImage image(100, 50, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainterCanvas canvas(image, CanvasMapping{96, 1440, 0, 750});
  // 150 x 150 twips at the bottom-left corner are 10 x 10 pixels at the image's bottom-left.
  canvas.FillRect({0, 0, 150, 150}, Rgb(255, 0, 0));
  EXPECT_EQ(canvas.MapRect({0, 0, 150, 150}), QRect(0, 40, 10, 10));
  // A two-pixel line on the boundary y = 450 twips (20 px from the top) covers rows 19 and 20.
  canvas.Line({300, 450}, {600, 450}, Pen{pen::Solid, 30, Rgb(0, 0, 255)}, 0);
  canvas.SetClip(Rect{0, 0, 1500, 750});
  canvas.Text({750, 0, 1500, 750}, "Ёж", Font{"Arial", -300}, Rgb(0, 128, 0));
  canvas.SetClip(std::nullopt);
  EXPECT_EQ(image.pixelColor(0, 49), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(9, 40), QColor(255, 0, 0));
  EXPECT_EQ(image.pixelColor(10, 40), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(9, 39), QColor(Qt::white));
  for (int x = 19; x <= 40; ++x) {
    EXPECT_EQ(image.pixelColor(x, 19), QColor(0, 0, 255)) << x;
    EXPECT_EQ(image.pixelColor(x, 20), QColor(0, 0, 255)) << x;
  }
  EXPECT_EQ(image.pixelColor(30, 18), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(30, 21), QColor(Qt::white));
  // Some green ink of the Cyrillic text, all of it in the right half.
  int ink = 0;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.green() > c.red() + 40 && c.green() > c.blue() + 40) {
        ++ink;
        EXPECT_GE(x, 50);
      }
    }
  EXPECT_GT(ink, 20);
}

// --- Sample puzzles -----------------------------------------------------------------

// Rows of a picture: '.' white, a hexadecimal digit a palette colour.
PuzzleModel FromPicture(std::initializer_list<const char *> rows) {
  PuzzleModel m;
  m.height = static_cast<int>(rows.size());
  m.width = static_cast<int>(std::strlen(*rows.begin()));
  m.rowLines.assign(static_cast<size_t>(m.height), ClueLine{});
  m.colLines.assign(static_cast<size_t>(m.width), ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.grid.assign(static_cast<size_t>(m.width * m.height), cell::White);
  int r = 0;
  for (const char *row : rows) {
    for (int c = 0; c < m.width; ++c)
      if (row[c] != '.') m.Cell(r, c) = static_cast<uint8_t>(std::stoi(std::string(1, row[c]), nullptr, 16));
    ++r;
  }
  m.ComputeCluesFromPicture();
  return m;
}

PuzzleModel BlackAndWhite() {
  return FromPicture({
      "........0000........",
      ".......000000.......",
      "......00000000......",
      ".....0000000000.....",
      "....000000000000....",
      "...00000000000000...",
      "..0000000000000000..",
      ".000..00000000..000.",
      "......00....00......",
      "......00.00.00......",
      "......00.00.00......",
      "......00000000......",
      "....000000000000....",
      "..0000.0.00.0.0000..",
      "00000000000000000000",
  });
}

PuzzleModel Colour() {
  return FromPicture({
      "........6666........",
      "......66666666......",
      ".....6666666666.....",
      "......66666666......",
      "........6666........",
      ".........77.........",
      "..88.....77.....88..",
      ".8888....77....8888.",
      "..88....7777....88..",
      "...7...777777...7...",
      "...7..44444444..7...",
      "..777.44444444.777..",
      ".77777.444444.77777.",
      "3333333333333333333.",
      "33333333333333333333",
  });
}

std::string OutDir() {
  const QString dir = QStringLiteral(QUADRILL_RENDER_OUT);
  QDir().mkpath(dir);
  return dir.toStdString();
}

struct Rendered {
  QImage image;
  PuzzleLayout layout;
};

Rendered Render(const PuzzleModel &model, const PuzzleStyle &style, const PuzzleViewState &view, bool solving,
                const char *file) {
  Rendered out;
  RecalcLayout(out.layout, LayoutInput::Of(model, style, view.zoomPercent, view.paneKind), QtTextMeasurer());
  out.image = MakePictureImage(out.layout, model.palette[15]);
  {
    QPainterCanvas canvas(out.image, CanvasMapping::ForLayout(out.layout));
    const DrawingResources resources = DescribeDrawingResources(style, model.palette);
    const RenderScene scene{model, style, resources, out.layout, view, solving, false, true, RenderOptions{}};
    PuzzleRenderer(scene).RedrawAll(canvas);
  }
  EXPECT_TRUE(out.image.save(QString::fromStdString(OutDir() + "/" + file)));
  return out;
}

QColor Pixel(const Rendered &r, Point p) {
  const QPainterCanvas probe(const_cast<QImage &>(r.image), CanvasMapping::ForLayout(r.layout));
  return r.image.pixelColor(probe.MapX(p.x), probe.MapY(p.y));
}

TEST(PuzzleRender, BlackAndWhitePicture) {
  const PuzzleModel m = BlackAndWhite();
  ASSERT_EQ(m.rowClueSlots, 5);
  ASSERT_EQ(m.colClueSlots, 3);
  PuzzleViewState view;
  view.zoomPercent = 200;
  const Rendered r = Render(m, PuzzleStyle{}, view, false, "bw-picture.png");
  const PuzzleLayout &l = r.layout;
  // A filled cell is black at its centre, an empty one white-ish palette 15.
  EXPECT_EQ(Pixel(r, l.GridCell(14, 0).Centre()), QColor(0, 0, 0));
  EXPECT_EQ(Pixel(r, l.GridCell(0, 0).Centre()), ToQColor(m.palette[15]));
  // The inverted clue next to the grid in row 0 ("4") is black with white ink in the middle.
  const Rect slot = l.RowClueSlot(0, 0);
  EXPECT_EQ(Pixel(r, {slot.left + 20, slot.bottom + 20}), QColor(0, 0, 0));
  int white = 0;
  const QPainterCanvas probe(const_cast<QImage &>(r.image), CanvasMapping::ForLayout(l));
  const QRect q = probe.MapRect(slot);
  for (int y = q.top() + 2; y < q.bottom() - 1; ++y)
    for (int x = q.left() + 2; x < q.right() - 1; ++x)
      if (r.image.pixelColor(x, y).lightness() > 200) ++white;
  EXPECT_GT(white, 10);
  // The outer margin in the background colour, the main frame black.
  EXPECT_EQ(Pixel(r, {10, 10}), ToQColor(PuzzleStyle{}.backgroundColor));
  EXPECT_EQ(r.image.pixelColor(probe.MapX(l.cellSize), q.center().y()), QColor(0, 0, 0));
}

TEST(PuzzleRender, BlackAndWhiteWhileSolving) {
  PuzzleModel m = BlackAndWhite();
  m.solvingMode = true;
  for (uint8_t &v : m.grid) v = v == 0 ? 0 : cell::Unknown;
  for (int c = 0; c < m.width; ++c) {
    m.Cell(0, c) = m.Cell(0, c) == 0 ? 0 : cell::Cross;
    m.Cell(1, c) = m.Cell(1, c) == 0 ? 0 | cell::GuessFlag : cell::Cross | cell::GuessFlag;
  }
  m.Cell(8, 3) = cell::Cross | cell::HintFlag;
  m.Cell(8, 6) = 0 | cell::HintFlag;
  m.Cell(10, 2) = cell::Unknown;
  m.rowLines[12].error = true;
  m.colLines[3].clues[0].done = true;
  m.rowLines[0].clues[0].done = true;
  PuzzleViewState view;
  view.zoomPercent = 200;
  view.crossHairRow = 4;
  view.crossHairCol = 9;
  const Rendered r = Render(m, PuzzleStyle{}, view, true, "bw-solving.png");
  EXPECT_EQ(Pixel(r, r.layout.GridCell(8, 6).Centre()).lightness(), 255);  // the "+" on black is white
}

TEST(PuzzleRender, ColourPuzzle) {
  const PuzzleModel m = Colour();
  PuzzleStyle style;
  style.invertNumbers[3] = 0;  // cherry numbers over the clue background
  PuzzleViewState view;
  view.zoomPercent = 200;
  const Rendered r = Render(m, style, view, false, "colour-picture.png");
  EXPECT_EQ(Pixel(r, r.layout.GridCell(0, 9).Centre()), ToQColor(m.palette[6]));
  EXPECT_EQ(Pixel(r, r.layout.GridCell(14, 0).Centre()), ToQColor(m.palette[3]));
  view.paneKind = pane::Thumbnail;
  view.visibleGridRect = {2, 3, 12, 10};
  const Rendered t = Render(m, style, view, false, "colour-thumbnail.png");
  EXPECT_EQ(t.image.size(), QSize(20 * t.layout.cellSize + 2, 15 * t.layout.cellSize + 2));
}

// Empty when the pictures are equal, else how many pixels differ and where the first one is.
std::string Differences(const QImage &a, const QImage &b) {
  if (a.size() != b.size()) return "sizes differ";
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) {
        fx = x;
        fy = y;
      }
  if (count == 0) return {};
  return std::to_string(count) + " pixels, first at " + std::to_string(fx) + "," + std::to_string(fy);
}

// A solving state with every kind of cell, and the picture drawn whole into a fresh image.
struct Scene {
  PuzzleModel model = BlackAndWhite();
  PuzzleStyle style;
  DrawingResources resources = DescribeDrawingResources(style, model.palette);
  PuzzleViewState view;
  PuzzleLayout layout;
  Scene() {
    model.solvingMode = true;
    for (size_t i = 0; i < model.grid.size(); ++i)
      if (i % 4 == 1) model.grid[i] = model.grid[i] == 0 ? 0 | cell::GuessFlag : cell::Cross;
    model.rowLines[3].error = true;
    view.zoomPercent = 150;
    RecalcLayout(layout, LayoutInput::Of(model, style, view.zoomPercent, pane::Whole), QtTextMeasurer());
  }
  RenderScene Of() const {
    return RenderScene{model, style, resources, layout, view, true, false, true, RenderOptions{}};
  }
  QImage Fresh() const {
    QImage image = MakePictureImage(layout, model.palette[15]);
    QPainterCanvas canvas(image, CanvasMapping::ForLayout(layout));
    const RenderScene scene = Of();
    PuzzleRenderer(scene).RedrawAll(canvas);
    return image;
  }
};

TEST(PuzzleRender, ChangedCellsRedrawToTheSamePicture) {
  Scene s;
  QImage image = s.Fresh();
  const RenderScene before = s.Of();
  const std::optional<HintLine> hintBefore = PuzzleRenderer(before).HintShown();
  const std::vector<CellPos> changed{{0, 0}, {7, 9}, {14, 19}, {5, 5}};
  const uint8_t values[] = {0 | cell::HintFlag, cell::Cross | cell::HintFlag, cell::Unknown, 0};
  for (size_t i = 0; i < changed.size(); ++i) s.model.Cell(changed[i].row, changed[i].col) = values[i];
  {
    QPainterCanvas canvas(image, CanvasMapping::ForLayout(s.layout));
    const RenderScene scene = s.Of();
    const PuzzleRenderer renderer(scene);
    renderer.RedrawCells(canvas, changed);
    // The hint flag on (0, 0) made row 0 the hint line, which its margins show.
    ASSERT_EQ(renderer.HintShown(), (HintLine{true, 0}));
    EXPECT_EQ(renderer.RedrawHintChange(canvas, hintBefore).size(), 2u);
  }
  EXPECT_EQ(Differences(image, s.Fresh()), "");
}

TEST(PuzzleRender, CrossHairMovesToTheSamePicture) {
  Scene s;
  s.view.crossHairRow = 2;
  s.view.crossHairCol = 4;
  QImage image = s.Fresh();
  const struct { int row, col; } moves[] = {{3, 4}, {3, 10}, {9, 11}, {-1, -1}, {14, 19}};
  for (const auto &m : moves) {
    SCOPED_TRACE(testing::Message() << m.row << "," << m.col);
    const int oldRow = s.view.crossHairRow, oldCol = s.view.crossHairCol;
    s.view.crossHairRow = m.row;
    s.view.crossHairCol = m.col;
    {
      QPainterCanvas canvas(image, CanvasMapping::ForLayout(s.layout));
      const RenderScene scene = s.Of();
      PuzzleRenderer(scene).MoveCrossHair(canvas, oldRow, oldCol);
    }
    EXPECT_EQ(Differences(image, s.Fresh()), "");
  }
}

TEST(PuzzleRender, BandsInThreadsDrawTheSamePicture) {
  Scene s;
  s.view.crossHairRow = 6;
  s.view.crossHairCol = 3;
  const QImage whole = s.Fresh();
  const RenderScene scene = s.Of();
  const PuzzleRenderer renderer(scene);
  std::vector<QtDrawCache> caches;
  for (int threads : {2, 3, 7}) {
    QImage image = MakePictureImage(s.layout, s.model.palette[15]);
    RedrawInBands(renderer, image, CanvasMapping::ForLayout(s.layout), s.layout.Whole(), caches, threads);
    EXPECT_EQ(Differences(image, whole), "") << threads << " threads";
  }
  EXPECT_GE(caches.size(), 3u);
}

}  // namespace
