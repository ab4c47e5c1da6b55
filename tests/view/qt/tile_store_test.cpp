// The tiled picture: tiles brought up to date after changed cells, cross-hair and clue-gap moves,
// scrolls and zooms equal a fresh full drawing; shared tiles, the memory budget, high density.
#include "view/qt/tile_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/puzzle_renderer.h"

using namespace quadrill;

namespace {

// A colour picture of bands and rings with its clues, in a solving state with crosses, guesses,
// hints and an error line, so that every kind of drawing meets tile borders somewhere.
PuzzleModel ColourPuzzle(int side) {
  PuzzleModel m;
  m.width = m.height = side;
  m.rowLines.assign(static_cast<size_t>(side), ClueLine{});
  m.colLines.assign(static_cast<size_t>(side), ClueLine{});
  m.SetClueAreaSizes(1, 1);
  m.grid.assign(static_cast<size_t>(side * side), cell::White);
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c) {
      const int dx = c - side / 2, dy = r - side / 2;
      const int v = ((dx * dx + dy * dy) / 30 + (r + 2 * c) / 7) % 9;
      if (v < 6) m.Cell(r, c) = static_cast<uint8_t>(v + 1 + (v > 2 ? 3 : 0));
    }
  m.ComputeCluesFromPicture();
  m.solvingMode = true;
  for (size_t i = 0; i < m.grid.size(); ++i) {
    if (i % 3 == 0)
      m.grid[i] = m.grid[i] == cell::White ? cell::Cross : m.grid[i];
    else if (i % 3 == 1)
      m.grid[i] = cell::Unknown;
    if (i % 17 == 0) m.grid[i] |= cell::GuessFlag;
  }
  m.rowLines[3].error = true;
  m.colLines[5].error = true;
  if (!m.rowLines[2].clues.empty()) m.rowLines[2].clues[0].done = true;
  if (!m.colLines[4].clues.empty()) m.colLines[4].clues.back().done = true;
  return m;
}

// Empty when the pictures are equal, else how many pixels differ and where the first one is.
std::string Differences(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return "sizes differ: " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
           std::to_string(b.width()) + "x" + std::to_string(b.height());
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) && count++ == 0) {
        fx = x;
        fy = y;
      }
  if (count == 0) return {};
  return std::to_string(count) + " pixels, first at " + std::to_string(fx) + "," + std::to_string(fy);
}

struct Scene {
  PuzzleModel model;
  PuzzleStyle style;
  DrawingResources resources;
  PuzzleViewState view;
  PuzzleLayout layout;
  int deviceDpi = kScreenDpi;

  explicit Scene(int side = 24, int zoom = 150, int kind = pane::Whole) : model(ColourPuzzle(side)) {
    style.highlightLines = true;
    style.highlightPeriod = 5;
    resources = DescribeDrawingResources(style, model.palette);
    view.zoomPercent = zoom;
    view.paneKind = kind;
    Relayout();
  }
  void Relayout() {
    RecalcLayout(layout, LayoutInput::Of(model, style, view.zoomPercent, view.paneKind), QtTextMeasurer());
  }
  RenderScene Of() const {
    return RenderScene{model, style, resources, layout, view, true, false, true, RenderOptions{}};
  }
  // The whole picture drawn at once into a fresh image, as the view did before it had tiles.
  QImage Fresh() const {
    QImage image = MakePictureImage(layout, model.palette[15], deviceDpi);
    QPainterCanvas canvas(image, CanvasMapping::ForLayout(layout, deviceDpi));
    const RenderScene scene = Of();
    PuzzleRenderer(scene).RedrawAll(canvas);
    return image;
  }
  QImage Compose(TiledPicture &tiles, const QRect &area) const {
    const RenderScene scene = Of();
    return tiles.Compose(area, PuzzleRenderer(scene));
  }
  QImage ComposeAll(TiledPicture &tiles) const { return Compose(tiles, QRect(QPoint(0, 0), tiles.PictureSize())); }
};

TEST(TiledPicture, FreshTilesOfEverySideAndPaneKindMakeTheFullPicture) {
  for (int kind : {pane::Whole, pane::Grid, pane::ColumnClues, pane::RowClues, pane::Thumbnail})
    for (QSize viewport : {QSize(1600, 1000), QSize(500, 300), QSize(300, 200)}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " viewport " << viewport.width() << "x"
                                      << viewport.height());
      Scene s(24, 150, kind);
      s.view.visibleGridRect = {2, 3, 12, 10};
      TiledPicture tiles;
      tiles.SetGeometry(s.layout, 0, viewport);
      EXPECT_EQ(Differences(s.ComposeAll(tiles), s.Fresh()), "") << "side " << tiles.Side();
    }
}

TEST(TiledPicture, TheSideFollowsTheViewport) {
  EXPECT_EQ(TiledPicture::SideFor({1600, 1000}), 256);
  EXPECT_EQ(TiledPicture::SideFor({1500, 300}), 128);
  EXPECT_LE(TiledPicture::SideFor({300, 200}), 64);
}

TEST(TiledPicture, ChangedCellsRedrawToTheFreshPicture) {
  Scene s;
  TiledPicture tiles;
  tiles.SetGeometry(s.layout, 0, {300, 200});  // small tiles: cells and margins meet their borders
  // The part of the picture from the left margin to the first ten grid rows and columns is
  // held; the tiles there redraw the changes, the others draw them whole when they are needed.
  const CanvasMapping &m = tiles.Mapping();
  const QRect held(QPoint(0, m.Y(s.layout.GridCell(0, 0).top)),
                   QPoint(m.X(s.layout.GridCell(0, 9).right), m.Y(s.layout.GridCell(9, 0).bottom)));
  s.Compose(tiles, held);
  const RenderScene before = s.Of();
  std::optional<HintLine> hint = PuzzleRenderer(before).HintShown();
  const std::vector<CellPos> changed{{0, 0}, {7, 9}, {23, 23}, {5, 5}, {12, 3}};
  const uint8_t values[] = {4 | cell::HintFlag, cell::Cross | cell::HintFlag, cell::Unknown, 0, cell::Cross};
  for (size_t i = 0; i < changed.size(); ++i) s.model.Cell(changed[i].row, changed[i].col) = values[i];
  {
    const RenderScene scene = s.Of();
    const PuzzleRenderer renderer(scene);
    std::vector<Rect> rects = renderer.CellRects(changed);
    const std::vector<Rect> margins = renderer.HintChangeRects(hint);
    ASSERT_EQ(margins.size(), 2u) << "row 0 became the hint line";
    rects.insert(rects.end(), margins.begin(), margins.end());
    tiles.Redraw(rects);
  }
  const int drawn = tiles.TilesDrawn();
  EXPECT_EQ(Differences(s.Compose(tiles, held), s.Fresh().copy(held)), "");
  EXPECT_GT(tiles.TilesRedrawn(), 0) << "held tiles redrew the changed cells in part";
  EXPECT_EQ(tiles.TilesDrawn(), drawn) << "and none was drawn whole";
  EXPECT_EQ(Differences(s.ComposeAll(tiles), s.Fresh()), "");
  EXPECT_GT(tiles.TilesDrawn(), drawn) << "the tiles not held were drawn whole";
}

TEST(TiledPicture, CrossHairMovesToTheFreshPicture) {
  Scene s;
  s.view.crossHairRow = 2;
  s.view.crossHairCol = 4;
  TiledPicture tiles;
  tiles.SetGeometry(s.layout, 0, {500, 300});
  s.ComposeAll(tiles);
  const struct { int row, col; } moves[] = {{3, 4}, {3, 10}, {9, 11}, {-1, -1}, {23, 23}, {0, 0}, {12, 5}};
  for (const auto &m : moves) {
    SCOPED_TRACE(testing::Message() << m.row << "," << m.col);
    s.view.crossHairRow = m.row;
    s.view.crossHairCol = m.col;
    // Only part of the picture is looked at between moves: the other tiles skip positions.
    s.Compose(tiles, QRect(0, 0, 300, 300));
  }
  EXPECT_EQ(Differences(s.ComposeAll(tiles), s.Fresh()), "");
}

TEST(TiledPicture, ClueGapMovesToTheFreshPicture) {
  Scene s;
  TiledPicture tiles;
  tiles.SetGeometry(s.layout, 0, {500, 300});
  s.ComposeAll(tiles);
  for (const ClueGap gap : {ClueGap{true, 4, 0}, ClueGap{true, 4, 1}, ClueGap{false, 7, 0}}) {
    s.view.clueGap = gap;
    EXPECT_EQ(Differences(s.ComposeAll(tiles), s.Fresh()), "") << gap.inRows << " " << gap.line;
  }
  s.view.clueGap.reset();
  EXPECT_EQ(Differences(s.ComposeAll(tiles), s.Fresh()), "");
}

TEST(TiledPicture, ScrollsAndZoomsShowTheFreshPicture) {
  // A 1600 x 1000 window moves over the picture and zooms in and out; cells change and the
  // cross-hair moves on the way. Each view equals the same part of a fresh full drawing.
  Scene s(40, 100);
  s.view.crossHairRow = 5;
  s.view.crossHairCol = 5;
  const QSize window(1600, 1000);
  TiledPicture tiles;
  int step = 0;
  for (int zoom : {100, 105, 250, 245, 400, 60, 25}) {
    s.view.zoomPercent = zoom;
    s.Relayout();
    tiles.SetGeometry(s.layout, 0, window);
    const QImage fresh0 = s.Fresh();
    const QSize pic = tiles.PictureSize();
    ASSERT_EQ(pic, fresh0.size());
    for (QPoint at : {QPoint(0, 0), QPoint(pic.width() / 3, 0), QPoint(pic.width() / 3, pic.height() / 2),
                      QPoint(pic.width() - 700, pic.height() - 500), QPoint(37, 91)}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << at.x() << "," << at.y());
      ++step;
      // A change now and then, in the view or out of it.
      const CellPos cell{(step * 7) % 40, (step * 11) % 40};
      s.model.Cell(cell.row, cell.col) = static_cast<uint8_t>(step % 2 ? cell::Cross : step % 14);
      s.view.crossHairRow = (step * 3) % 40;
      {
        const RenderScene scene = s.Of();
        const std::vector<Rect> rects = PuzzleRenderer(scene).CellRects(std::span(&cell, 1));
        tiles.Redraw(rects);
      }
      const QRect view(at, window);
      const QImage shown = s.Compose(tiles, view);
      const QImage fresh = s.Fresh();
      EXPECT_EQ(Differences(shown, fresh.copy(view.intersected(fresh.rect()))), "");
      EXPECT_LE(tiles.Store().Bytes(), tiles.Budget());
    }
  }
}

TEST(TiledPicture, PanesOfOneWindowShareWhatTheirKindsDrawAlike) {
  // An unsplit pane draws the picture; the grid pane of the split that follows finds the tiles
  // inside the grid already drawn, and both follow each other's changes.
  auto store = std::make_shared<TileStore>();
  Scene whole(80, 200, pane::Whole), grid(80, 200, pane::Grid);
  TiledPicture a(store), b(store);
  a.SetGeometry(whole.layout, 0, {1600, 1000});
  b.SetGeometry(grid.layout, 0, {1600, 1000});
  ASSERT_EQ(a.Side(), b.Side());
  const QSize pic = a.PictureSize();
  const QRect gridPart = QRect(QPoint(0, 0), pic).intersected(a.Mapping().Map(whole.layout.GridArea()));
  whole.Compose(a, gridPart);
  const int drawnByA = a.TilesDrawn();
  const QImage shownByB = grid.Compose(b, gridPart);
  EXPECT_LT(b.TilesDrawn(), drawnByA / 2) << "only the tiles at the grid's border are the grid pane's own";
  EXPECT_EQ(Differences(shownByB, grid.Fresh().copy(gridPart)), "");
  // A change that the grid pane makes reaches the tiles the whole pane shows.
  const CellPos cell{20, 20};
  whole.model.Cell(20, 20) = grid.model.Cell(20, 20) = 2;
  {
    const RenderScene scene = grid.Of();
    b.Redraw(PuzzleRenderer(scene).CellRects(std::span(&cell, 1)));
  }
  EXPECT_EQ(Differences(whole.Compose(a, gridPart), whole.Fresh().copy(gridPart)), "");
  // Kinds that draw different things there share nothing: the column-clue pane draws no cells.
  Scene clues(80, 200, pane::ColumnClues);
  TiledPicture c(store);
  c.SetGeometry(clues.layout, 0, {1600, 1000});
  EXPECT_EQ(Differences(clues.Compose(c, gridPart), clues.Fresh().copy(gridPart)), "");
}

TEST(TiledPicture, StoreStaysWithinThreeViewportsAtEveryZoom) {
  // An 80 x 80 puzzle zoomed in step by step to 500 % and scrolled at each step.
  Scene s(80, 100);
  const QSize window(1600, 1000);
  const size_t limit = size_t{3} * 4 * window.width() * window.height();
  TiledPicture tiles;
  QImage screen(window, QImage::Format_RGB32);
  for (int zoom = 100; zoom <= 500; zoom += 5) {
    s.view.zoomPercent = zoom;
    s.Relayout();
    tiles.SetGeometry(s.layout, 0, window);
    const QSize pic = tiles.PictureSize();
    const RenderScene scene = s.Of();
    const PuzzleRenderer renderer(scene);
    for (QPoint at :
         {QPoint(0, 0), QPoint(pic.width() / 2, pic.height() / 2), QPoint(pic.width() / 2 + 800, pic.height() / 2)}) {
      QPainter p(&screen);
      tiles.Paint(p, -at, QRegion(QRect(at, window)), renderer, 1.0);
      p.end();
      tiles.EndFrame();
      ASSERT_LE(tiles.Store().Bytes(), limit) << "zoom " << zoom;
    }
  }
  EXPECT_EQ(tiles.Budget(), limit);
}

TEST(TiledPicture, HighDensityTilesHoldTheDevicePixels) {
  // At twice the pixels the tiles are the picture drawn at 192 dpi, not a magnified 96 dpi one,
  // and painting them on a device of ratio 2 puts each tile pixel on one device pixel.
  Scene s(24, 100);
  s.deviceDpi = 2 * kScreenDpi;
  TiledPicture tiles;
  tiles.SetGeometry(s.layout, s.deviceDpi, {1200, 800});
  const QImage fresh = s.Fresh();
  EXPECT_EQ(fresh.width(), MulDiv(s.layout.totalSize.cx, 2 * kScreenDpi, kTwipsPerInch));
  EXPECT_EQ(Differences(s.ComposeAll(tiles), fresh), "");
  QImage device(tiles.PictureSize() + QSize(40, 20), QImage::Format_RGB32);
  device.fill(Qt::black);
  device.setDevicePixelRatio(2);
  {
    QPainter p(&device);
    const RenderScene scene = s.Of();
    tiles.Paint(p, QPoint(40, 20), QRegion(QRect(QPoint(0, 0), tiles.PictureSize())), PuzzleRenderer(scene), 2.0);
  }
  device.setDevicePixelRatio(1);
  EXPECT_EQ(Differences(device.copy(QRect(QPoint(40, 20), tiles.PictureSize())), fresh), "");
  // The main frame is as sharp as at 96 dpi: its pen is twice as many device pixels wide, not
  // a magnified blur.
  Scene plain(24, 100);
  const QImage at96 = plain.Fresh();
  const auto frameWidth = [&](const QImage &image, int deviceDpi) {
    const CanvasMapping m = CanvasMapping::ForLayout(s.layout, deviceDpi);
    const QRgb frame = ToQColor(s.resources.frame.colour).rgb() & 0xFFFFFF;
    const int y = m.Y(s.layout.GridCell(0, 0).Centre().y), x = m.X(s.layout.cellSize);
    int n = 0;
    for (int i = x - 8; i <= x + 8; ++i) n += (image.pixel(i, y) & 0xFFFFFF) == frame;
    return n;
  };
  ASSERT_GT(frameWidth(at96, kScreenDpi), 0);
  EXPECT_EQ(frameWidth(fresh, 2 * kScreenDpi), 2 * frameWidth(at96, kScreenDpi));
}

}  // namespace
