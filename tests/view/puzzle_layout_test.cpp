// Layout geometry: cell and total sizes from the font and zoom, hit tests, zoom rules, panes, thumbnail.
#include "view/puzzle_layout.h"

#include <gtest/gtest.h>

#include "view/recording_canvas.h"

using namespace quadrill;
using quadrill::test::FakeMeasurer;

namespace {

LayoutInput Input(int w, int h, int l, int t, int fontPx, int zoom, int kind = pane::Whole) {
  LayoutInput in;
  in.width = w;
  in.height = h;
  in.rowClueSlots = l;
  in.colClueSlots = t;
  in.font.height = fontPx;
  in.zoomPercent = zoom;
  in.paneKind = kind;
  return in;
}

PuzzleLayout Layout(const LayoutInput &in) {
  PuzzleLayout layout;
  FakeMeasurer m;
  RecalcLayout(layout, in, m);
  return layout;
}

TEST(PuzzleLayout, CellSizeFromFontAndZoom) {
  // -13 px is -195 twips; |2 * -195 / 5| = 78, "00" measures 195 x 225, so 303 twips at 100 %.
  // -9 px: -135 twips, 54 + 165.
  struct Case {
    int fontPx, zoom, cellSize, fontHeight;
  } cases[] = {
      {-13, 100, 303, -195}, {-13, 50, 152, -98},  {-13, 300, 909, -585},
      {-13, 1, 3, -2},       {-9, 100, 219, -135}, {-9, 55, 120, -74},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.fontPx << " px at " << c.zoom << " %");
    const PuzzleLayout l = Layout(Input(20, 15, 6, 4, c.fontPx, c.zoom));
    EXPECT_EQ(l.cellSize, c.cellSize);
    EXPECT_EQ(l.fontHeight, c.fontHeight);
    EXPECT_EQ(l.viewFont.height, c.fontHeight);
    EXPECT_EQ(l.totalSize, (Size{c.cellSize * (6 + 20 + 2), c.cellSize * (4 + 15 + 2)}));
  }
}

TEST(PuzzleLayout, MeasuresTwoZerosInTheUnscaledFontInTwips) {
  FakeMeasurer m;
  PuzzleLayout layout;
  RecalcLayout(layout, Input(20, 15, 6, 4, -13, 250), m);
  ASSERT_EQ(m.measured.size(), 1u);
  EXPECT_EQ(m.measured[0].text, "00");
  EXPECT_EQ(m.measured[0].font.height, -195);
  EXPECT_EQ(m.measured[0].font.family, "Arial");
  EXPECT_EQ(layout.heavyFont.weight, 900);
  EXPECT_TRUE(layout.underlinedFont.underline);
}

TEST(PuzzleLayout, ReportsChangesOnlyWhenSizesOrFontChange) {
  FakeMeasurer m;
  PuzzleLayout layout;
  EXPECT_TRUE(RecalcLayout(layout, Input(20, 15, 6, 4, -13, 100), m));
  EXPECT_FALSE(RecalcLayout(layout, Input(20, 15, 6, 4, -13, 100), m));
  EXPECT_TRUE(RecalcLayout(layout, Input(20, 15, 6, 4, -13, 105), m));
  EXPECT_TRUE(RecalcLayout(layout, Input(21, 15, 6, 4, -13, 105), m));
  // Same total and cell size, yet the lattice moved: the fields follow even without a change.
  EXPECT_TRUE(RecalcLayout(layout, Input(20, 15, 6, 4, -13, 105), m));
  EXPECT_FALSE(RecalcLayout(layout, Input(19, 15, 7, 4, -13, 105), m));
  EXPECT_EQ(layout.L, 7);
  EXPECT_EQ(layout.W, 19);
}

TEST(PuzzleLayout, ScrollSizeByPaneKind) {
  const int c = 303;
  const Size total{c * 28, c * 21};
  struct Case {
    int kind;
    Size scroll;
  } cases[] = {
      {pane::Whole, total},
      {pane::Grid, {total.cx - c * 7, total.cy - c * 5}},
      {pane::ColumnClues, {total.cx - c * 7, c * 5}},
      {pane::RowClues, {c * 7, total.cy - c * 5}},
  };
  for (const Case &k : cases) EXPECT_EQ(Layout(Input(20, 15, 6, 4, -13, 100, k.kind)).scrollSize, k.scroll) << k.kind;
}

TEST(PuzzleLayout, HitCellAtCellBorders) {
  const PuzzleLayout l = Layout(Input(20, 15, 6, 4, -13, 100));
  // Grid: x from 303 * 7 = 2121 to 303 * 27 = 8181, y from 303 to 303 * 16 = 4848.
  struct Case {
    Point p;
    std::optional<CellPos> cell;
  } cases[] = {
      {{2121, 4848}, CellPos{0, 0}}, {{2120, 4848}, std::nullopt},   {{2121, 4849}, std::nullopt},
      {{2423, 4848}, CellPos{0, 0}}, {{2424, 4848}, CellPos{0, 1}},  {{2121, 4546}, CellPos{0, 0}},
      {{2121, 4545}, CellPos{1, 0}}, {{8180, 304}, CellPos{14, 19}}, {{8181, 304}, std::nullopt},
      {{8180, 303}, std::nullopt},   {{5000, 2000}, CellPos{9, 9}},  {{-5, -5}, std::nullopt},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
    EXPECT_EQ(HitCell(l, c.p), c.cell);
    if (c.cell) {
      const Rect r = l.GridCell(c.cell->row, c.cell->col);
      EXPECT_TRUE(c.p.x >= r.left && c.p.x < r.right && c.p.y > r.bottom && c.p.y <= r.top);
    }
  }
  EXPECT_EQ(HitCell(l, {5000, 2000}, true), std::nullopt);
}

TEST(PuzzleLayout, HitTestFindsRegionsAndClueSlots) {
  const PuzzleLayout l = Layout(Input(20, 15, 6, 4, -13, 100));
  const int c = 303;
  struct Case {
    Point p;
    ViewHit hit;
  } cases[] = {
      {{10, 10}, {HitRegion::Margin}},
      {{c, c * 20}, {HitRegion::Corner}},
      // Lattice column 6 is the slot next to the grid, column 1 the farthest.
      {{c * 6, c * 16}, {HitRegion::RowClues, 0, -1, 0, 0}},
      {{c * 1, c * 2}, {HitRegion::RowClues, 14, -1, 14, 5}},
      {{c * 7, c * 17}, {HitRegion::ColumnClues, -1, 0, 0, 0}},
      {{c * 26 + 1, c * 20}, {HitRegion::ColumnClues, -1, 19, 19, 3}},
      {{c * 7, c * 16}, {HitRegion::Grid, 0, 0}},
      {{c * 27, c * 16}, {HitRegion::Margin}},
      {{c * 28, c * 16}, {HitRegion::None}},
  };
  for (const Case &k : cases) {
    SCOPED_TRACE(testing::Message() << k.p.x << "," << k.p.y);
    EXPECT_EQ(HitTest(l, k.p), k.hit);
  }
}

TEST(PuzzleLayout, ZoomLimits) {
  struct Case {
    int from, in, out;
  } cases[] = {{100, 105, 95}, {497, 500, 492}, {500, 500, 495}, {5, 10, 1}, {3, 8, 1}, {1, 6, 1}, {700, 700, 695}};
  for (const Case &c : cases) {
    EXPECT_EQ(ZoomIn(c.from), c.in) << c.from;
    EXPECT_EQ(ZoomOut(c.from), c.out) << c.from;
  }
}

TEST(PuzzleLayout, FitZoom) {
  const Size total{8484, 6363};
  EXPECT_EQ(FitZoom({100000, 100000}, total), 1178);  // beyond the 500 % of the zoom buttons
  EXPECT_EQ(FitZoom({8484, 6363}, total), 100);
  EXPECT_EQ(FitZoom({4242, 6363}, total), 50);
  EXPECT_EQ(FitZoom({10, 10}, total), 1);
  EXPECT_EQ(FitZoomAfterSolving({100000, 100000}, total), 100);
  EXPECT_EQ(FitZoomAfterSolving({8484, 3000}, total), 47);
  EXPECT_EQ(FitZoomAfterSolving({10, 10}, total), 1);
}

TEST(PuzzleLayout, ThumbnailCellsAreAtLeastTwoPixels) {
  // Measured in pixels without zoom: -13 px gives 5 + 15 = 20 pixels.
  struct Case {
    int w, h, l, t, cell;
  } cases[] = {{10, 10, 5, 5, 12}, {20, 15, 6, 4, 6}, {80, 80, 5, 5, 2}, {80, 80, 1, 1, 2}, {80, 80, 40, 40, 10}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    const PuzzleLayout l = Layout(Input(c.w, c.h, c.l, c.t, -13, 300, pane::Thumbnail));
    EXPECT_EQ(l.cellSize, c.cell);
    EXPECT_EQ(l.totalSize, (Size{c.w * c.cell + 2, c.h * c.cell + 2}));
    EXPECT_EQ(l.viewFont.height, -13);
    EXPECT_EQ(HitCell(l, {5, 5}), std::nullopt);
  }
}

TEST(PuzzleLayout, PanePlacement) {
  // 303 twips is 20.2 pixels; the picture is 28 x 21 cells, 566 x 424 pixels.
  const Size window{1000, 300};
  struct Case {
    int kind;
    Point at;
  } cases[] = {
      {pane::Whole, {217, 0}},           // centred horizontally, taller than the window
      {pane::Grid, {-141, -101}},        // the grid at the top-left
      {pane::ColumnClues, {-141, 199}},  // column clues moved down to the bottom
      {pane::RowClues, {859, -101}},     // row clues moved right to the right edge
  };
  for (const Case &k : cases)
    EXPECT_EQ(PanePlacement(Layout(Input(20, 15, 6, 4, -13, 100, k.kind)), window), k.at) << k.kind;
  const PuzzleLayout thumb = Layout(Input(20, 15, 6, 4, -13, 100, pane::Thumbnail));
  EXPECT_EQ(PanePlacement(thumb, {200, 50}), (Point{39, 0}));
}

TEST(PuzzleLayout, VisibleGridCellsWidenedByOneCell) {
  const PuzzleLayout l = Layout(Input(20, 15, 6, 4, -13, 100, pane::Grid));
  // 303 twips per cell, 15 twips per pixel: 101 pixels are 1515 twips, five cells.
  EXPECT_EQ(VisibleGridCells(l, {0, 0}, {101, 101}), (GridRect{0, 0, 6, 6}));
  EXPECT_EQ(VisibleGridCells(l, {101, 202}, {101, 101}), (GridRect{4, 9, 11, 15}));
  EXPECT_EQ(VisibleGridCells(l, {0, 0}, {5000, 5000}), (GridRect{0, 0, 20, 15}));
}

}  // namespace
