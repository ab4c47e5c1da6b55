// Puzzle rendering on a recording canvas: cell bytes, clues, grid lines, margin marks, cross-hair, thumbnail.
#include "view/puzzle_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "view/margin_icons.h"
#include "view/recording_canvas.h"

using namespace quadrill;
using quadrill::test::Call;
using quadrill::test::FakeMeasurer;
using quadrill::test::RecordingCanvas;

namespace {

constexpr Colour kWhite = 0xFFFFFF;
constexpr Colour kBlack = 0x000000;

// A puzzle with an empty grid; the default style's -9 px font gives 219-twip cells, the
// crosses and cross-outs inset by (219 - 135) / 2 = 42.
class RenderTest : public testing::Test {
 protected:
  // Told apart from the main frame, whose pen is the same by default.
  RenderTest() { style.pictureFrameLine.colour = 0x0000A0; }
  void Make(int w, int h, int l, int t) {
    model.width = w;
    model.height = h;
    model.rowClueSlots = l;
    model.colClueSlots = t;
    model.rowLines.assign(static_cast<size_t>(h), ClueLine{});
    model.colLines.assign(static_cast<size_t>(w), ClueLine{});
    model.grid.assign(static_cast<size_t>(w * h), cell::White);
    Lay();
  }
  void Lay(int kind = pane::Whole, int zoom = 100) {
    FakeMeasurer m;
    view.paneKind = kind;
    RecalcLayout(layout, LayoutInput::Of(model, style, zoom, kind), m);
  }
  PuzzleRenderer &Renderer() {
    scene.reset();
    renderer.reset();
    // What the document builds from the style, as it does when the style changes.
    resources = DescribeDrawingResources(style, model.palette);
    scene.emplace(RenderScene{model, style, resources, layout, view, solving, solverRunning, true, options});
    renderer.emplace(*scene);
    return *renderer;
  }
  void AddClues(bool isRow, int line, std::initializer_list<Clue> clues) {
    model.Line(isRow, line)->clues.assign(clues.begin(), clues.end());
  }
  // Lines of one pen, and whether a line crosses the inside of the grid.
  std::vector<Call> LinesWith(const Pen &pen) const {
    std::vector<Call> out;
    for (const Call &c : canvas.Of(Call::Line))
      if (c.pen == pen) out.push_back(c);
    return out;
  }
  bool CrossesGrid(const Call &c) const {
    const Rect g = layout.GridArea();
    if (c.a.y == c.b.y) return c.a.y > g.bottom && c.a.y < g.top && std::max(c.a.x, c.b.x) > g.left;
    return c.a.x > g.left && c.a.x < g.right && std::min(c.a.y, c.b.y) < g.top;
  }
  std::vector<Call> TextsIn(const Rect &r) const {
    std::vector<Call> out;
    for (const Call &c : canvas.Of(Call::Text))
      if (c.rect == r) out.push_back(c);
    return out;
  }

  PuzzleModel model;
  PuzzleStyle style;
  DrawingResources resources;
  PuzzleLayout layout;
  PuzzleViewState view;
  RenderOptions options;
  bool solving = true;
  bool solverRunning = false;
  RecordingCanvas canvas;
  std::optional<RenderScene> scene;
  std::optional<PuzzleRenderer> renderer;
};

TEST(Luminance, TruncatedWeightedSumAndDarkEdge) {
  struct Case {
    Colour c;
    int luminance;
    bool dark;
  } cases[] = {
      {Rgb(135, 135, 135), 135, true}, {Rgb(136, 136, 136), 136, false}, {Rgb(11, 11, 11), 11, true},
      {Rgb(255, 0, 0), 76, true},      {Rgb(0, 230, 0), 135, true},      {Rgb(0, 232, 0), 136, false},
      {Rgb(255, 255, 0), 225, false},  {Rgb(255, 255, 255), 255, false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(Luminance(c.c), c.luminance) << std::hex << c.c;
    EXPECT_EQ(IsDark(c.c), c.dark) << std::hex << c.c;
  }
}

TEST_F(RenderTest, EachCellByte) {
  Make(4, 3, 2, 2);
  model.palette[6] = Rgb(255, 255, 0);
  const Colour empty = model.palette[15];
  const Rect cellRect = layout.GridCell(1, 2);
  const Rect inset{cellRect.left + 42, cellRect.bottom + 42, cellRect.right - 42, cellRect.top - 42};
  struct Case {
    uint8_t value;
    std::optional<Colour> fill;
    const char *mark;  // "?" or "+", or nullptr
    Colour markColour;
    int crossLines;
    bool dot, ring;
  } cases[] = {
      {0, Rgb(0, 0, 0), nullptr, 0, 0, false, false},
      {6, Rgb(255, 255, 0), nullptr, 0, 0, false, false},
      {0 | cell::GuessFlag, Rgb(0, 0, 0), "?", kWhite, 0, false, false},
      {6 | cell::GuessFlag, Rgb(255, 255, 0), "?", kBlack, 0, false, false},
      {0 | cell::HintFlag, Rgb(0, 0, 0), "+", kWhite, 0, false, false},
      {6 | cell::HintFlag | cell::GuessFlag, Rgb(255, 255, 0), "+", kBlack, 0, false, false},
      {cell::Cross, empty, nullptr, 0, 2, false, false},
      {cell::Cross | cell::GuessFlag, empty, nullptr, 0, 0, true, false},
      {cell::Cross | cell::HintFlag, empty, nullptr, 0, 0, false, true},
      {cell::Cross | cell::HintFlag | cell::GuessFlag, empty, nullptr, 0, 0, false, true},
      {cell::White, empty, nullptr, 0, 0, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "cell byte " << int{c.value});
    model.Cell(1, 2) = c.value;
    canvas.Clear();
    const CellPos pos{1, 2};
    const std::vector<Rect> touched = Renderer().RedrawCells(canvas, std::span(&pos, 1));
    ASSERT_EQ(touched, std::vector<Rect>{cellRect});
    ASSERT_EQ(canvas.calls.front().kind, Call::Clip);
    EXPECT_EQ(canvas.calls.front().clip, cellRect);

    // One fill of the square: the cell's colour, or the empty colour under a cross.
    std::vector<Colour> fills;
    for (const Call &f : canvas.Of(Call::Fill))
      if (f.rect == cellRect) fills.push_back(f.colour);
    EXPECT_EQ(fills, std::vector<Colour>{*c.fill});

    const std::vector<Call> texts = canvas.Of(Call::Text);
    if (c.mark) {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.mark);
      EXPECT_EQ(texts[0].colour, c.markColour);
      EXPECT_EQ(texts[0].rect, cellRect);
      EXPECT_EQ(texts[0].font.weight, 900);
    } else {
      EXPECT_TRUE(texts.empty());
    }

    const std::vector<Call> crosses = LinesWith(renderer->Pens().crossPen());
    ASSERT_EQ(static_cast<int>(crosses.size()), c.crossLines);
    if (c.crossLines) {
      EXPECT_EQ(crosses[0].a, (Point{inset.left, inset.top}));
      EXPECT_EQ(crosses[0].b, (Point{inset.right, inset.bottom}));
      EXPECT_EQ(crosses[1].a, (Point{inset.left, inset.bottom}));
      EXPECT_EQ(crosses[1].b, (Point{inset.right, inset.top}));
      EXPECT_EQ(crosses[0].pen, (Pen{pen::Solid, 15, style.crossColor}));
    }
    const std::vector<Call> dots = canvas.Of(Call::Ellipse);
    ASSERT_EQ(dots.size(), c.dot ? 1u : 0u);
    if (c.dot) {
      EXPECT_EQ(dots[0].colour, style.crossColor);
      EXPECT_EQ(dots[0].rect.Centre(), cellRect.Centre());
      EXPECT_EQ(dots[0].rect.Width(), 44);  // the 3-pixel dot pen
    }
    const std::vector<Call> rings = canvas.Of(Call::RoundRect);
    ASSERT_EQ(rings.size(), c.ring ? 1u : 0u);
    if (c.ring) {
      EXPECT_EQ(rings[0].rect, inset);
      EXPECT_EQ(rings[0].a, (Point{inset.Width() / 6, inset.Height() / 6}));
      EXPECT_EQ(rings[0].colour, model.palette[15]);
    }
  }
}

TEST_F(RenderTest, GridLinesCoverTheGridOnlyWhenThinnerThanAQuarterCell) {
  Make(4, 4, 3, 3);  // no period lines below 5
  struct Case {
    int widthPx;  // 15 twips each, against a 219-twip cell
    bool printing;
    bool inside;
  } cases[] = {{3, false, true}, {4, false, false}, {4, true, true}, {1, false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.widthPx << " px" << (c.printing ? " printing" : ""));
    style.gridLine.width = c.widthPx;
    canvas.Clear();
    PuzzleRenderer &r = Renderer();
    if (c.printing)
      r.DrawPrintForm(canvas);
    else
      r.RedrawAll(canvas);
    EXPECT_EQ(r.GridPenThin(), 4 * 15 * c.widthPx < layout.cellSize);
    const std::vector<Call> lines = LinesWith(r.Pens().grid);
    // 3 + 3 lines of the grid, 2 + 2 between the clues.
    ASSERT_EQ(lines.size(), 10u);
    const int crossing =
        static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const Call &l) { return CrossesGrid(l); }));
    EXPECT_EQ(crossing, c.inside ? 6 : 0);
  }
}

TEST_F(RenderTest, GridSwitchOffKeepsClueLinesAndFramesInEveryPane) {
  Make(12, 11, 3, 2);
  for (int kind = pane::Whole; kind <= pane::RowClues; ++kind) {
    for (bool shown : {true, false}) {
      SCOPED_TRACE(testing::Message() << "pane " << kind << (shown ? " grid shown" : " grid hidden"));
      view.showGrid = shown;
      Lay(kind);
      canvas.Clear();
      PuzzleRenderer &r = Renderer();
      r.RedrawAll(canvas);
      std::vector<Call> lines = LinesWith(r.Pens().grid);
      const std::vector<Call> period = LinesWith(r.Pens().highlight);
      lines.insert(lines.end(), period.begin(), period.end());
      const bool anyInside = std::any_of(lines.begin(), lines.end(), [&](const Call &l) { return CrossesGrid(l); });
      EXPECT_EQ(anyInside,
                shown && kind != pane::RowClues && kind != pane::ColumnClues ? true : shown && kind != pane::Whole);
      // Horizontal lines of the row strips (10) unless column clues only; vertical ones (11) unless row clues only;
      // between the clue rows (1) for kinds 0 and 2, between the clue columns (2) for kinds 0 and 3.
      const size_t expected = (kind != pane::ColumnClues ? 10 : 0) + (kind != pane::RowClues ? 11 : 0) +
                              (kind == pane::Whole || kind == pane::ColumnClues ? 1 : 0) +
                              (kind == pane::Whole || kind == pane::RowClues ? 2 : 0);
      EXPECT_EQ(lines.size(), expected);
      EXPECT_EQ(LinesWith(r.Pens().frame).size(), 4u);
      EXPECT_EQ(LinesWith(r.Pens().pictureFrame).size(), 2u);
    }
  }
}

TEST_F(RenderTest, PeriodLinesUseTheHighlightPen) {
  Make(12, 11, 3, 2);
  Renderer().RedrawAll(canvas);
  std::vector<int> rows, cols;
  for (const Call &l : LinesWith(renderer->Pens().highlight)) {
    if (l.a.y == l.b.y)
      rows.push_back(layout.H + 1 - l.a.y / layout.cellSize);
    else
      cols.push_back(l.a.x / layout.cellSize - layout.L - 1);
  }
  EXPECT_EQ(rows, (std::vector<int>{5, 10}));
  EXPECT_EQ(cols, (std::vector<int>{5, 10}));
  style.highlightLines = 0;
  canvas.Clear();
  Renderer().RedrawAll(canvas);
  EXPECT_TRUE(LinesWith(renderer->Pens().highlight).empty());
  EXPECT_EQ(LinesWith(renderer->Pens().grid).size(), 10u + 11u + 1u + 2u);
}

TEST_F(RenderTest, ClueColoursFollowInversionAndTheLuminanceEdge) {
  Make(4, 3, 2, 2);
  struct Case {
    Colour palette;
    bool inverted;
    Colour text;
    std::optional<Colour> fill;
  } cases[] = {
      {Rgb(135, 135, 135), true, kWhite, Rgb(135, 135, 135)},
      {Rgb(136, 136, 136), true, kBlack, Rgb(136, 136, 136)},
      {Rgb(136, 136, 136), false, Rgb(136, 136, 136), std::nullopt},
  };
  AddClues(true, 0, {{7, 1, true}});
  const Rect slot = layout.RowClueSlot(0, 0);
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.palette << (c.inverted ? " inverted" : ""));
    model.palette[1] = c.palette;
    style.invertNumbers[1] = c.inverted;
    canvas.Clear();
    Renderer().RedrawRect(canvas, slot);
    const std::vector<Call> texts = TextsIn(slot);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "7");
    EXPECT_EQ(texts[0].colour, c.text);
    EXPECT_FALSE(texts[0].font.underline);
    std::optional<Colour> fill;
    for (const Call &f : canvas.Of(Call::Fill))
      if (f.rect == slot) fill = f.colour;
    EXPECT_EQ(fill, c.fill);
    // The cross-out of the done clue in the text's colour, inset like a cell's cross.
    std::vector<Call> outs;
    for (const Call &l : canvas.Of(Call::Line))
      if (l.pen.colour == c.text && l.pen.width == 30) outs.push_back(l);
    ASSERT_EQ(outs.size(), 2u);
    EXPECT_EQ(outs[0].a, (Point{slot.left + 42, slot.top - 42}));
  }
}

TEST_F(RenderTest, CluesSitByTheGridAndOnlyTheNearestFit) {
  solving = false;
  Make(6, 4, 2, 3);
  AddClues(true, 1, {{3, 0, false}, {1, 0, false}, {2, 0, false}});
  AddClues(false, 4, {{4, 0, false}, {5, 0, false}});
  Renderer().RedrawAll(canvas);
  EXPECT_EQ(TextsIn(layout.RowClueSlot(1, 0)).at(0).text, "2");
  EXPECT_EQ(TextsIn(layout.RowClueSlot(1, 1)).at(0).text, "1");
  EXPECT_EQ(TextsIn(layout.ColClueSlot(4, 0)).at(0).text, "5");
  EXPECT_EQ(TextsIn(layout.ColClueSlot(4, 1)).at(0).text, "4");
  EXPECT_TRUE(TextsIn(layout.ColClueSlot(4, 2)).empty());
  EXPECT_EQ(canvas.Of(Call::Text).size(), 4u);  // the 3 does not fit the two slots

  // The clue cursor's gap pushes the clues from its position outward one slot further.
  view.clueGap = ClueGap{true, 1, 1};
  canvas.Clear();
  Renderer().RedrawAll(canvas);
  EXPECT_EQ(TextsIn(layout.RowClueSlot(1, 0)).at(0).text, "2");
  EXPECT_TRUE(TextsIn(layout.RowClueSlot(1, 1)).empty());
  EXPECT_EQ(canvas.Of(Call::Text).size(), 3u);
  // Printing knows no cursor.
  canvas.Clear();
  Renderer().DrawPrintForm(canvas);
  EXPECT_EQ(TextsIn(layout.RowClueSlot(1, 1)).at(0).text, "1");
}

TEST_F(RenderTest, MarginNumbersSkipErrorAndHintLines) {
  Make(10, 15, 2, 2);
  model.rowLines[4].error = true;         // row 5
  model.Cell(9, 3) = 2 | cell::HintFlag;  // row 10 is the hint line
  model.colLines[9].error = true;         // column 10
  for (bool hideErrors : {false, true}) {
    SCOPED_TRACE(hideErrors ? "errors hidden" : "errors shown");
    options.hideSolutionErrors = hideErrors;
    canvas.Clear();
    Renderer().RedrawAll(canvas);
    std::vector<std::string> rowNumbers, colNumbers;
    for (const Call &t : canvas.Of(Call::Text)) {
      for (int r = 0; r < 15; ++r) {
        if (t.rect == layout.Lattice(0, 3 + r)) rowNumbers.push_back(t.text + "L");
        if (t.rect == layout.Lattice(13, 3 + r)) rowNumbers.push_back(t.text + "R");
      }
      for (int c = 0; c < 10; ++c) {
        if (t.rect == layout.Lattice(3 + c, 0)) colNumbers.push_back(t.text + "T");
        if (t.rect == layout.Lattice(3 + c, 18)) colNumbers.push_back(t.text + "B");
      }
      EXPECT_EQ(t.colour, style.frameLine.colour);
    }
    EXPECT_EQ(rowNumbers, (std::vector<std::string>{"15L", "15R"}));
    EXPECT_EQ(colNumbers, (std::vector<std::string>{"5T", "5B"}));

    const std::vector<Call> icons = canvas.Of(Call::Image);
    const auto count = [&](MarginIcon which) {
      return std::count_if(icons.begin(), icons.end(),
                           [&](const Call &c) { return c.image == &MarginIconImage(which); });
    };
    EXPECT_EQ(count(MarginIcon::Error), hideErrors ? 0 : 4);
    ASSERT_EQ(count(MarginIcon::RowHint), 2);
    for (const Call &c : icons) {
      if (c.image != &MarginIconImage(MarginIcon::RowHint)) continue;
      const bool left = c.rect.right <= layout.cellSize;
      EXPECT_EQ(c.mirrorX, !left);
      EXPECT_FALSE(c.mirrorY);
      // min(219 - 73, 16 px = 240 twips), centred in the margin cell.
      EXPECT_EQ(c.rect.Width(), 146);
      EXPECT_EQ(c.rect.Centre(), layout.Lattice(left ? 0 : 13, 12).Centre());
    }
  }
  // Nothing in the margin outside solving.
  solving = false;
  canvas.Clear();
  Renderer().RedrawAll(canvas);
  EXPECT_TRUE(canvas.Of(Call::Image).empty());
  EXPECT_TRUE(TextsIn(layout.Lattice(0, 17)).empty());
  EXPECT_TRUE(TextsIn(layout.Lattice(7, 0)).empty());
}

TEST_F(RenderTest, HintArrowsOnAColumn) {
  Make(10, 15, 2, 2);
  model.Cell(2, 6) = cell::Cross | cell::HintFlag;
  scene.reset();
  renderer.reset();
  resources = DescribeDrawingResources(style, model.palette);
  scene.emplace(RenderScene{model, style, resources, layout, view, true, false, false, options});
  PuzzleRenderer r(*scene);
  r.RedrawAll(canvas);
  std::vector<Call> arrows;
  for (const Call &c : canvas.Of(Call::Image))
    if (c.image == &MarginIconImage(MarginIcon::ColumnHint)) arrows.push_back(c);
  ASSERT_EQ(arrows.size(), 2u);
  EXPECT_EQ(arrows[0].rect.Centre(), layout.Lattice(9, 0).Centre());
  EXPECT_FALSE(arrows[0].mirrorY);
  EXPECT_EQ(arrows[1].rect.Centre(), layout.Lattice(9, 18).Centre());
  EXPECT_TRUE(arrows[1].mirrorY);
  EXPECT_FALSE(arrows[1].mirrorX);
}

TEST_F(RenderTest, BackgroundsWithAndWithoutGradient) {
  Make(5, 5, 2, 2);
  struct Case {
    bool styleGradient, available, gradients;
  } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.styleGradient << c.available);
    style.numbersGradient = c.styleGradient;
    options.gradientsAvailable = c.available;
    canvas.Clear();
    Renderer().RedrawAll(canvas);
    const std::vector<Call> gradients = canvas.Of(Call::Gradient);
    if (c.gradients) {
      ASSERT_EQ(gradients.size(), 2u);
      EXPECT_EQ(gradients[0].rect, layout.RowClueArea());
      EXPECT_EQ(gradients[0].axis, GradientAxis::X);
      EXPECT_EQ(gradients[0].colour, style.numbersGradientColor);  // at the outer edge
      EXPECT_EQ(gradients[0].colour2, style.numbersBackColor);     // at the grid
      EXPECT_EQ(gradients[1].rect, layout.ColClueArea());
      EXPECT_EQ(gradients[1].axis, GradientAxis::Y);
      EXPECT_EQ(gradients[1].colour, style.numbersBackColor);
      EXPECT_EQ(gradients[1].colour2, style.numbersGradientColor);
    } else {
      EXPECT_TRUE(gradients.empty());
      int plain = 0;
      for (const Call &f : canvas.Of(Call::Fill))
        if (f.colour == style.numbersBackColor && (f.rect == layout.RowClueArea() || f.rect == layout.ColClueArea()))
          ++plain;
      EXPECT_EQ(plain, 2);
    }
    const std::vector<Call> region = canvas.Of(Call::Region);
    ASSERT_EQ(region.size(), 5u);
    EXPECT_EQ(region[4].rect, layout.Corner());
    EXPECT_TRUE(
        std::all_of(region.begin(), region.end(), [&](const Call &r) { return r.colour == style.backgroundColor; }));
  }
}

TEST_F(RenderTest, CrossHairMovesWithHighlightedStrips) {
  Make(8, 6, 2, 2);
  AddClues(true, 2, {{1, 0, true}});
  view.crossHairRow = 2;
  view.crossHairCol = 5;
  PuzzleRenderer &r = Renderer();
  const std::vector<Rect> touched = r.MoveCrossHair(canvas, -1, -1);
  std::vector<Rect> want = r.CrossHairRects(true, 2);
  for (const Rect &c : r.CrossHairRects(false, 5)) want.push_back(c);
  EXPECT_EQ(touched, want);
  EXPECT_EQ(touched[2], layout.RowClueStrip(2));
  const int c = layout.cellSize;
  struct Seen {
    Point a, b;
    bool period;
    bool operator<(const Seen &o) const { return std::tie(a.x, a.y, b.x, b.y) < std::tie(o.a.x, o.a.y, o.b.x, o.b.y); }
    bool operator==(const Seen &) const = default;
  };
  std::vector<Seen> lines;
  for (const Call &l : LinesWith(r.Pens().cursorGrid)) lines.push_back({l.a, l.b, false});
  for (const Call &l : LinesWith(r.Pens().cursorHighlight)) lines.push_back({l.a, l.b, true});
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  // Rows 2 and 3's top borders across the whole picture, columns 5 and 6's left borders from
  // the top down to the grid's bottom; column 5's border is a period line.
  const int w = layout.totalSize.cx, h = layout.totalSize.cy;
  const std::vector<Seen> wantLines{{{0, c * 4}, {w - c, c * 4}, false},
                                    {{0, c * 5}, {w - c, c * 5}, false},
                                    {{c * 8, c}, {c * 8, h}, true},
                                    {{c * 9, c}, {c * 9, h}, false}};
  EXPECT_EQ(lines, wantLines);
  // The current row's strip: a mirrored gradient, the done clue underlined and not crossed out.
  std::vector<Rect> gradients;
  for (const Call &g : canvas.Of(Call::Gradient)) gradients.push_back(g.rect);
  const Rect strip = layout.RowClueStrip(2);
  EXPECT_NE(
      std::find(gradients.begin(), gradients.end(), Rect{strip.left, strip.bottom, strip.right, strip.bottom + c / 2}),
      gradients.end());
  const std::vector<Call> texts = TextsIn(layout.RowClueSlot(2, 0));
  ASSERT_FALSE(texts.empty());
  EXPECT_TRUE(texts.back().font.underline);
  EXPECT_TRUE(LinesWith(r.Pens().lightText).empty());

  // Only over the clue areas with "Только на полях с числами".
  options.crosshairOnNumbersOnly = true;
  canvas.Clear();
  Renderer().RedrawAll(canvas);
  for (const Call &l : LinesWith(renderer->Pens().cursorGrid)) EXPECT_FALSE(CrossesGrid(l));
  // None outside solving.
  solving = false;
  canvas.Clear();
  Renderer().RedrawAll(canvas);
  EXPECT_TRUE(LinesWith(renderer->Pens().cursorGrid).empty());
  EXPECT_EQ(LinesWith(renderer->Pens().lightText).size(), 2u);
}

TEST_F(RenderTest, ShownGridFollowsSolverAndVariants) {
  Make(3, 2, 1, 1);
  model.Cell(0, 0) = 1;
  Grid variantA(6, 2), variantB(6, 3), backup(6, 4);
  model.variants = {variantA, variantB};
  const auto cellFill = [&]() -> std::optional<Colour> {
    for (const Call &f : canvas.Of(Call::Fill))
      if (f.rect == layout.GridCell(0, 0)) return f.colour;
    return std::nullopt;
  };
  struct Case {
    bool running;
    bool hasBackup;
    int variant;
    std::optional<int> colour;
  } cases[] = {{false, false, 0, 1},
               {false, false, 2, 3},
               {false, false, 1, 2},
               {true, true, 1, 4},
               {true, false, 1, std::nullopt}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.running << c.hasBackup << c.variant);
    solverRunning = c.running;
    model.backupGrid = c.hasBackup ? backup : Grid{};
    view.variantIndex = c.variant;
    canvas.Clear();
    Renderer().RedrawAll(canvas);
    EXPECT_EQ(cellFill(),
              c.colour ? std::optional<Colour>(model.palette[static_cast<size_t>(*c.colour)]) : std::nullopt);
  }
}

TEST_F(RenderTest, ThumbnailShowsCellColoursAndTheVisibleArea) {
  Make(4, 3, 2, 2);
  model.Cell(0, 0) = 3 | cell::HintFlag;
  model.Cell(0, 1) = cell::Cross | cell::GuessFlag;
  model.Cell(2, 3) = 5;
  view.visibleGridRect = {1, 0, 3, 2};
  Lay(pane::Thumbnail);
  Renderer().RedrawAll(canvas);
  const int cs = layout.cellSize;
  std::vector<Colour> cells;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      for (const Call &f : canvas.Of(Call::Fill))
        if (f.rect == layout.ThumbnailCell(r, c)) cells.push_back(f.colour);
  const Colour w = model.palette[15];
  EXPECT_EQ(cells, (std::vector<Colour>{model.palette[3], w, w, w, w, w, w, w, w, w, w, model.palette[5]}));
  EXPECT_TRUE(canvas.Of(Call::Text).empty());
  EXPECT_TRUE(canvas.Of(Call::Line).empty());
  // The outline of cells 1..2 of rows 0..1, one pixel inside their squares.
  std::vector<Rect> outline;
  for (const Call &f : canvas.Of(Call::Fill))
    if (f.colour == style.cursorColor) outline.push_back(f.rect);
  const int top = layout.totalSize.cy - 1;
  EXPECT_EQ(outline.at(0), (Rect{1 + cs, top - 1, 1 + 3 * cs, top}));
  EXPECT_EQ(outline.at(1), (Rect{1 + cs, top - 2 * cs, 1 + 3 * cs, top - 2 * cs + 1}));
}

}  // namespace
