// The renderer's pens are the document's drawing resources: what it draws follows them, not the style beside them.
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "document/puzzle_doc_fakes.h"
#include "view/puzzle_renderer.h"
#include "view/recording_canvas.h"

namespace quadrill {
namespace {

using test::Call;
using test::FakeMeasurer;
using test::RecordingCanvas;

// One pixel is 15 twips on the 96-dpi screen the layout assumes.
constexpr int kTwipsPerPixel = kTwipsPerInch / kScreenDpi;

// The lines of a whole redraw, drawn with the document's model, style and resources.
std::vector<Call> LinesOf(const CPuzzleDoc &doc) {
  PuzzleLayout layout;
  RecalcLayout(layout, LayoutInput::Of(doc.model(), doc.style, 100, pane::Whole), FakeMeasurer());
  const PuzzleViewState view;
  const RenderScene scene{doc.model(), doc.style, doc.drawingResources(), layout, view, false,
                          false,       true,      RenderOptions{}};
  RecordingCanvas canvas;
  PuzzleRenderer(scene).RedrawAll(canvas);
  return canvas.Of(Call::Line);
}

size_t CountWith(const std::vector<Call> &lines, const Pen &pen) {
  size_t n = 0;
  for (const Call &c : lines) n += c.pen == pen;
  return n;
}

std::set<uint32_t> ColoursOf(const std::vector<Call> &lines) {
  std::set<uint32_t> colours;
  for (const Call &c : lines) colours.insert(c.pen.colour);
  return colours;
}

TEST(RenderResources, AStyleChangeShowsWhenTheDocumentRebuildsItsResources) {
  testing::DocFixture f;
  CPuzzleDoc doc(f.Services());
  testing::TestView view;
  doc.addView(&view);
  doc.newDocument();
  ASSERT_TRUE(doc.hasDrawingResources()) << "a new puzzle is drawn with the resources of its style";
  const LineStyle before = doc.style.gridLine;
  const Pen oldGrid{before.style, before.width * kTwipsPerPixel, before.colour};
  // 15 x 15 cells with 5 clue slots a side: 12 + 12 lines inside the grid (the 5th and the 10th
  // are highlighted ones) and 4 + 4 between the clues.
  constexpr size_t kGridPenLines = 24 + 8;
  EXPECT_EQ(CountWith(LinesOf(doc), oldGrid), kGridPenLines);

  // The style dialog writes the style at once; the picture changes when it applies the changes.
  doc.beginStyleDialog();
  doc.style.gridLine = {2, pen::DashDot, 0x123456};
  doc.style.frameLine.colour = 0x00AA00;
  doc.styleChanged();
  EXPECT_EQ(CountWith(LinesOf(doc), oldGrid), kGridPenLines) << "the resources last built still draw";
  EXPECT_EQ(ColoursOf(LinesOf(doc)).count(0x123456), 0u);

  ASSERT_TRUE(doc.applyStyleChanges());
  const std::vector<Call> lines = LinesOf(doc);
  EXPECT_EQ(CountWith(lines, oldGrid), 0u);
  EXPECT_EQ(CountWith(lines, Pen{pen::DashDot, 2 * kTwipsPerPixel, 0x123456}), kGridPenLines);
  EXPECT_EQ(CountWith(lines, Pen{pen::Solid, 2 * kTwipsPerPixel, 0x00AA00}), 4u) << "the main frame";
}

TEST(RenderResources, EveryPenIsTheResourcesOneInTheLayoutsUnits) {
  testing::DocFixture f;
  CPuzzleDoc doc(f.Services());
  doc.newDocument();
  doc.model().GetGrid(true)[2 * doc.model().width + 3] = cell::Cross;
  // Black clues are inverted: crossed out with the light text pen over their square.
  doc.model().rowLines[0].clues = {{4, 0, true}};
  // Resources that the style would not give: the renderer has nothing else to draw with.
  DrawingResources resources = doc.drawingResources();
  resources.grid = {pen::Dot, 1, 0x010203};
  resources.highlight = {pen::Dash, 3, 0x040506};
  resources.frame = {pen::DashDotDot, 2, 0x070809};
  resources.pictureFrame = {pen::DashDot, 1, 0x0A0B0C};
  resources.crossPens[1] = {pen::Solid, 2, 0x0D0E0F};
  resources.darkText = {pen::Solid, 4, 0x101112};
  resources.lightText = {pen::Solid, 4, 0x131415};

  PuzzleLayout layout;
  RecalcLayout(layout, LayoutInput::Of(doc.model(), doc.style, 100, pane::Whole), FakeMeasurer());
  const PuzzleViewState view;
  const RenderScene scene{doc.model(), doc.style, resources, layout, view, false, false, true, RenderOptions{}};
  RecordingCanvas canvas;
  const PuzzleRenderer renderer(scene);
  renderer.RedrawAll(canvas);

  const auto scaled = [](Pen p) {
    p.width *= kTwipsPerPixel;
    return p;
  };
  EXPECT_EQ(renderer.Pens().grid, scaled(resources.grid));
  const std::vector<Call> lines = canvas.Of(Call::Line);
  const std::set<std::tuple<int32_t, int32_t, uint32_t>> expected = {
      {pen::Dot, 15, 0x010203},     {pen::Dash, 45, 0x040506},  {pen::DashDotDot, 30, 0x070809},
      {pen::DashDot, 15, 0x0A0B0C}, {pen::Solid, 30, 0x0D0E0F}, {pen::Solid, 60, 0x131415}};
  std::set<std::tuple<int32_t, int32_t, uint32_t>> drawn;
  for (const Call &c : lines) drawn.insert({c.pen.style, c.pen.width, c.pen.colour});
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(CountWith(lines, scaled(resources.crossPen())), 2u);
  EXPECT_EQ(CountWith(lines, scaled(resources.lightText)), 2u);
}

}  // namespace
}  // namespace quadrill
