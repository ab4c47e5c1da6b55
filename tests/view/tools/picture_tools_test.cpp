// The picture tools by table: rasterisation, previews, the fill, picker, selection, crop and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_tool_host.h"
#include "view/tools/floating_selection.h"
#include "view/tools/picture_tools.h"
#include "view/tools/tool_driver.h"

using namespace quadrill;
using quadrill::testing::FakeToolHost;

namespace {

// A picture host: picture mode, whole-model undo states, and the selection and crop requests.
class PictureHost : public FakeToolHost {
 public:
  PictureHost(int width, int height) : FakeToolHost(width, height) {
    model.solvingMode = false;
    options.solveMode = false;
  }
  void PushUndoState() override {
    FakeToolHost::PushUndoState();
    states.push_back(model);
  }
  void SelectPaletteColour(int c) override { picked = c; }
  void LiftSelection(int top, int left, int bottom, int right) override {
    lifted = {top, left, bottom, right};
    quadrill::LiftSelection(model, selection, top, left, bottom, right);
  }
  bool ConfirmCrop() override {
    ++cropQuestions;
    return cropAnswer;
  }

  std::vector<PuzzleModel> states;
  std::optional<int> picked;
  std::vector<int> lifted;
  FloatingSelection selection;
  bool cropAnswer = true;
  int cropQuestions = 0;
};

// '.' white, a hexadecimal digit a palette index.
std::vector<std::string> Picture(const PuzzleModel &m) {
  std::vector<std::string> rows;
  for (int r = 0; r < m.height; ++r) {
    std::string s;
    for (int c = 0; c < m.width; ++c) {
      const uint8_t v = m.Cell(r, c);
      s += v == cell::White ? '.' : "0123456789abcde"[v & 0x0F];
    }
    rows.push_back(s);
  }
  return rows;
}

void SetPicture(PuzzleModel &m, const std::vector<std::string> &rows) {
  for (int r = 0; r < m.height; ++r)
    for (int c = 0; c < m.width; ++c) {
      const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      m.Cell(r, c) = ch == '.' ? cell::White : static_cast<uint8_t>(std::stoi(std::string(1, ch), nullptr, 16));
    }
  m.ComputeCluesFromPicture();
}

std::vector<std::pair<int, int>> Sorted(std::vector<RasterCell> cells) {
  std::vector<std::pair<int, int>> out;
  for (const auto &c : cells) out.emplace_back(c.row, c.col);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

PointerEvent At(int row, int col) {
  return PointerEvent{row, col, true, {}};
}

void Drag(ToolDriver &d, std::vector<std::pair<int, int>> path, MouseButton b = MouseButton::Left) {
  d.Move(At(path[0].first, path[0].second));
  d.ButtonDown(b, At(path[0].first, path[0].second));
  for (size_t i = 1; i < path.size(); ++i) d.Move(At(path[i].first, path[i].second));
  d.ButtonUp(b);
}

std::vector<std::vector<int>> Clues(const std::vector<ClueLine> &lines) {
  std::vector<std::vector<int>> out;
  for (const auto &l : lines) {
    std::vector<int> v;
    for (const auto &c : l.clues) v.push_back(c.number * 16 + c.colour);
    out.push_back(v);
  }
  return out;
}

void ExpectSameModel(const PuzzleModel &a, const PuzzleModel &b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_EQ(a.grid, b.grid);
  EXPECT_EQ(Clues(a.rowLines), Clues(b.rowLines));
  EXPECT_EQ(Clues(a.colLines), Clues(b.colLines));
  EXPECT_EQ(a.rowClueSlots, b.rowClueSlots);
  EXPECT_EQ(a.colClueSlots, b.colClueSlots);
}

TEST(PictureRaster, SegmentFromTwoFiveBackToTheOrigin) {
  const std::vector<RasterCell> want = {{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}};
  EXPECT_EQ(SegmentCells(2, 5, 0, 0), want);
  EXPECT_EQ(SegmentCells(3, 3, 3, 3), (std::vector<RasterCell>{{3, 3}}));
  // Steep: one cell per row.
  EXPECT_EQ(SegmentCells(0, 0, 3, 1), (std::vector<RasterCell>{{0, 0}, {1, 0}, {2, 1}, {3, 1}}));
}

TEST(PictureRaster, RectangleOutlineWithItsDuplicateCorners) {
  EXPECT_EQ(RectOutlineCells(3, 3, 3, 3), (std::vector<RasterCell>(4, RasterCell{3, 3})));
  const auto outline = RectOutlineCells(4, 5, 1, 1);
  EXPECT_EQ(outline.size(), static_cast<size_t>(2 * 4 + 2 * 5));
  EXPECT_EQ(Sorted(outline).size(), static_cast<size_t>(2 * 4 + 2 * 5 - 4));
}

TEST(PictureRaster, EllipsesByTable) {
  struct Case {
    const char *name;
    int r0, c0, r1, c1;
    std::vector<std::pair<int, int>> want;
  };
  std::vector<std::pair<int, int>> band1, band2;
  for (int c = 0; c < 7; ++c) band1.emplace_back(0, c);
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 7; ++c) band2.emplace_back(r, c);
  const std::vector<Case> cases = {
      {"1 x 7 is the whole rectangle", 0, 0, 0, 6, band1},
      {"2 x 7 is the whole rectangle", 1, 6, 0, 0, band2},
      {"5 x 5 circle touches each side in its middle",
       0,
       0,
       4,
       4,
       {{0, 2}, {1, 1}, {1, 3}, {2, 0}, {2, 4}, {3, 1}, {3, 3}, {4, 2}}},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    EXPECT_EQ(Sorted(EllipseOutlineCells(tc.r0, tc.c0, tc.r1, tc.c1)), tc.want);
  }
  // An even span splits the halves one cell apart: 6 x 6 touches each side in two cells.
  const auto six = Sorted(EllipseOutlineCells(0, 0, 5, 5));
  for (const std::pair<int, int> &p : {std::pair{0, 2}, {0, 3}, {5, 2}, {5, 3}, {2, 0}, {3, 0}, {2, 5}, {3, 5}})
    EXPECT_NE(std::find(six.begin(), six.end(), p), six.end()) << p.first << "," << p.second;
}

// Every drawing tool: the picture it leaves, one undo state holding the model as it was, the
// clues recomputed once.
TEST(PictureTools, DrawingByTable) {
  struct Case {
    const char *name;
    int tool;  // 0 pencil, 1 line, 2 rectangle, 3 ellipse
    std::vector<std::pair<int, int>> path;
    MouseButton button;
    std::vector<std::string> start;
    std::vector<std::string> want;
  };
  const std::vector<std::string> white(6, "......");
  const std::vector<Case> cases = {
      {"pencil path stays drawn",
       0,
       {{0, 0}, {0, 3}, {2, 3}},
       MouseButton::Left,
       white,
       {"3333..", "...3..", "...3..", "......", "......", "......"}},
      {"pencil right button erases",
       0,
       {{1, 0}, {1, 5}},
       MouseButton::Right,
       {"000000", "000000", "......", "......", "......", "......"},
       {"000000", "......", "......", "......", "......", "......"}},
      {"line keeps only the last segment",
       1,
       {{0, 0}, {5, 0}, {2, 5}},
       MouseButton::Left,
       white,
       {"33....", "..33..", "....33", "......", "......", "......"}},
      {"rectangle outline",
       2,
       {{1, 1}, {5, 5}, {3, 4}},
       MouseButton::Left,
       white,
       {"......", ".3333.", ".3..3.", ".3333.", "......", "......"}},
      {"one-cell rectangle",
       2,
       {{2, 2}},
       MouseButton::Left,
       white,
       {"......", "......", "..3...", "......", "......", "......"}},
      {"ellipse in 5 x 5",
       3,
       {{0, 0}, {4, 4}},
       MouseButton::Left,
       white,
       {"..3...", ".3.3..", "3...3.", ".3.3..", "..3...", "......"}},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    PictureHost h(6, 6);
    SetPicture(h.model, tc.start);
    const PuzzleModel before = h.model;
    h.colour = 3;
    ToolDriver d(h);
    switch (tc.tool) {
      case 0:
        d.SetTool(std::make_unique<PencilTool>(h));
        break;
      case 1:
        d.SetTool(std::make_unique<LineTool>(h));
        break;
      case 2:
        d.SetTool(std::make_unique<RectTool>(h));
        break;
      default:
        d.SetTool(std::make_unique<EllipseTool>(h));
        break;
    }
    Drag(d, tc.path, tc.button);
    EXPECT_EQ(Picture(h.model), tc.want);
    EXPECT_FALSE(d.Tool()->IsBusy());
    ASSERT_EQ(h.states.size(), 1u);
    ExpectSameModel(h.states[0], before);
    // The clues follow the picture.
    PuzzleModel recomputed = h.model;
    recomputed.ComputeCluesFromPicture();
    EXPECT_EQ(Clues(h.model.rowLines), Clues(recomputed.rowLines));
    EXPECT_EQ(Clues(h.model.colLines), Clues(recomputed.colLines));
    EXPECT_TRUE(h.modified);
    EXPECT_EQ(h.completionChecks, 0) << "no completion check outside solving";
  }
}

// A move redraws only the cells that left or entered the shape.
TEST(PictureTools, PreviewRedrawsOnlyTheChangedCells) {
  PictureHost h(8, 4);
  ToolDriver d(h);
  d.SetTool(std::make_unique<LineTool>(h));
  d.Move(At(0, 0));
  d.ButtonDown(MouseButton::Left, At(0, 0));
  d.Move(At(0, 3));
  // The cells redrawn since the log was last cleared, in order.
  const auto redrawn = [&] {
    std::vector<std::string> cells;
    for (const auto &e : h.log)
      if (e.rfind("cell ", 0) == 0) cells.push_back(e);
    std::sort(cells.begin(), cells.end());
    h.log.clear();
    return cells;
  };
  redrawn();
  d.Move(At(0, 4));
  EXPECT_EQ(redrawn(), std::vector<std::string>{"cell 0,4"});
  d.Move(At(0, 2));
  EXPECT_EQ(redrawn(), (std::vector<std::string>{"cell 0,3", "cell 0,4"}));
  EXPECT_EQ(Picture(h.model)[0], "000.....");
  d.ButtonUp(MouseButton::Left);
  EXPECT_EQ(h.model.rowLines[0].clues, (std::vector<Clue>{{3, 0, false}}));
}

TEST(PictureTools, FillNeverCrossesADiagonalGap) {
  PictureHost h(4, 4);
  SetPicture(h.model, {"0...", ".0..", "..0.", "...0"});
  ToolDriver d(h);
  d.SetTool(std::make_unique<FillTool>(h));
  h.colour = 4;
  d.ButtonDown(MouseButton::Left, At(0, 3));
  d.ButtonUp(MouseButton::Left);
  EXPECT_EQ(Picture(h.model), (std::vector<std::string>{"0444", ".044", "..04", "...0"}));
  EXPECT_EQ(h.states.size(), 1u);
  EXPECT_EQ(h.model.rowLines[0].clues.size(), 2u) << "the clues follow at once";
  // The right button fills with white; the fill on the cell's own colour does nothing.
  d.ButtonDown(MouseButton::Right, At(1, 3));
  EXPECT_EQ(Picture(h.model), (std::vector<std::string>{"0...", ".0..", "..0.", "...0"}));
  EXPECT_EQ(h.states.size(), 2u);
  d.ButtonDown(MouseButton::Right, At(1, 0));
  EXPECT_EQ(h.states.size(), 2u) << "nothing to fill pushes nothing";
  EXPECT_FALSE(d.Tool()->IsBusy());
}

TEST(PictureTools, ColourPickerTakesTheCellsColour) {
  PictureHost h(3, 2);
  SetPicture(h.model, {"4..", "..."});
  const Grid before = h.model.grid;
  ToolDriver d(h);
  d.SetTool(std::make_unique<ColorPickerTool>(h));
  d.ButtonDown(MouseButton::Right, At(0, 1));
  EXPECT_FALSE(h.picked.has_value()) << "white is not a colour to pick";
  d.ButtonDown(MouseButton::Left, At(0, 0));
  EXPECT_EQ(h.picked, 4);
  EXPECT_EQ(h.model.grid, before);
  EXPECT_TRUE(h.states.empty());
}

TEST(PictureTools, SelectionToolLiftsItsRectangleWithoutDrawing) {
  PictureHost h(6, 6);
  SetPicture(h.model, {"000000", "011110", "012210", "012210", "011110", "000000"});
  ToolDriver d(h);
  d.SetTool(std::make_unique<SelectTool>(h));
  d.Move(At(4, 4));
  d.ButtonDown(MouseButton::Left, At(4, 4));
  d.Move(At(2, 1));
  EXPECT_EQ(Picture(h.model)[3], "012210") << "the outline is only drawn";
  EXPECT_NE(std::find(h.log.begin(), h.log.end(), "hatch 2,1"), h.log.end());
  EXPECT_NE(std::find(h.log.begin(), h.log.end(), "pane shape 4x3"), h.log.end()) << "unsigned size";
  d.ButtonUp(MouseButton::Left);
  EXPECT_EQ(h.lifted, (std::vector<int>{2, 1, 4, 4}));
  EXPECT_EQ(h.selection.rows, 3);
  EXPECT_EQ(h.selection.cols, 4);
  EXPECT_EQ(Picture(h.model)[3], "0....0");
}

TEST(PictureTools, CropAsksAndKeepsTheRectangle) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    PictureHost h(6, 5);
    SetPicture(h.model, {"......", ".0120.", ".3..4.", ".5678.", "......"});
    const PuzzleModel before = h.model;
    h.cropAnswer = yes;
    ToolDriver d(h);
    d.SetTool(std::make_unique<CropTool>(h));
    Drag(d, {{3, 4}, {1, 1}});
    EXPECT_EQ(h.cropQuestions, 1);
    if (!yes) {
      ExpectSameModel(h.model, before);
      EXPECT_TRUE(h.states.empty());
      continue;
    }
    EXPECT_EQ(h.model.width, 4);
    EXPECT_EQ(h.model.height, 3);
    EXPECT_EQ(Picture(h.model), (std::vector<std::string>{"0120", "3..4", "5678"}));
    EXPECT_EQ(h.model.rowLines[1].clues.size(), 2u);
    ASSERT_EQ(h.states.size(), 1u);
    ExpectSameModel(h.states[0], before);
  }
}

TEST(PictureTools, CropToOneCellKeepsTheSmallestPuzzle) {
  PictureHost h(5, 5);
  SetPicture(h.model, {".....", ".....", "..3..", ".....", "....."});
  ToolDriver d(h);
  d.SetTool(std::make_unique<CropTool>(h));
  Drag(d, {{2, 2}});
  EXPECT_EQ(Picture(h.model), (std::vector<std::string>{"3.", ".."}));
}

TEST(FloatingSelection, DraggedHalfOutsideKeepsOnlyTheInside) {
  PuzzleModel m;
  m.Resize(5, 4);
  m.GetGrid(true);
  SetPicture(m, {".....", ".12..", ".34..", "....."});
  FloatingSelection sel;
  ASSERT_TRUE(LiftSelection(m, sel, 1, 1, 2, 2));
  EXPECT_FALSE(LiftSelection(m, sel, 0, 0, 1, 1)) << "one selection at a time";
  EXPECT_EQ(Picture(m), (std::vector<std::string>{".....", ".....", ".....", "....."}));
  MoveSelection(sel, 2, 3);  // rows 3-4, columns 4-5: one pixel stays inside
  EXPECT_TRUE(sel.Covers(3, 4));
  EXPECT_FALSE(sel.Covers(2, 4));
  ASSERT_TRUE(DropSelection(m, sel, true));
  EXPECT_FALSE(sel.Exists());
  EXPECT_EQ(Picture(m), (std::vector<std::string>{".....", ".....", ".....", "....1"}));
  // Dropped without pasting, the lifted cells stay empty.
  ASSERT_TRUE(LiftSelection(m, sel, 3, 4, 3, 4));
  EXPECT_FALSE(DropSelection(m, sel, false));
  EXPECT_EQ(Picture(m)[3], ".....");
}

TEST(FloatingSelection, InvertingABlackPictureLeavesNoClues) {
  PuzzleModel m;
  m.Resize(3, 2);
  m.GetGrid(true);
  SetPicture(m, {"000", "000"});
  FloatingSelection none;
  InvertPicture(m, none);
  EXPECT_EQ(Picture(m), (std::vector<std::string>{"...", "..."}));
  for (const auto &l : m.rowLines) EXPECT_TRUE(l.clues.empty());
  for (const auto &l : m.colLines) EXPECT_TRUE(l.clues.empty());
  // With a selection only the fragment turns: colour c becomes 15 - c.
  SetPicture(m, {"012", "..."});
  FloatingSelection sel;
  LiftSelection(m, sel, 0, 0, 0, 1);
  InvertPicture(m, sel);
  EXPECT_EQ(sel.pixels, (std::vector<uint8_t>{15, 14}));
  EXPECT_EQ(Picture(m), (std::vector<std::string>{"..2", "..."}));
}

}  // namespace
