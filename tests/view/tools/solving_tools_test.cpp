// Strokes, fills, count mode, run lengths, cursors and the pixel check of the solving tools.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/strings.h"
#include "fake_tool_host.h"
#include "view/tools/crs_cell_tool.h"
#include "view/tools/tool_driver.h"

using namespace quadrill;
using quadrill::testing::FakeToolHost;

namespace {

// One text line per row: '.' unknown, 'x' cross, '#' black, 'g' black guess, '!' anything else.
std::vector<std::string> Picture(const PuzzleModel &m) {
  std::vector<std::string> rows;
  for (int r = 0; r < m.height; ++r) {
    std::string s;
    for (int c = 0; c < m.width; ++c) {
      const uint8_t v = m.Cell(r, c) & static_cast<uint8_t>(~cell::HintFlag);
      s += v == cell::Unknown ? '.' : v == cell::Cross ? 'x' : v == 0 ? '#' : v == (0 | cell::GuessFlag) ? 'g' : '!';
    }
    rows.push_back(s);
  }
  return rows;
}

struct CellPos {
  int row;
  int col;
};

PointerEvent At(int row, int col) {
  return PointerEvent{row, col, true, {}};
}

// Press at the first cell, move through the rest, release.
void Drag(ToolDriver &d, std::vector<CellPos> path, MouseButton b = MouseButton::Left,
          std::function<void()> whileHeld = nullptr) {
  d.Move(At(path[0].row, path[0].col));
  d.ButtonDown(b, At(path[0].row, path[0].col));
  for (size_t i = 1; i < path.size(); ++i) d.Move(At(path[i].row, path[i].col));
  if (whileHeld) whileHeld();
  d.ButtonUp(b);
}

struct StrokeCase {
  const char *name;
  int tool;  // 0 pencil, 1 rectangle, 2 pixel
  std::vector<CellPos> path;
  bool insert;
  std::vector<std::string> want;
};

std::unique_ptr<GridTool> MakeTool(int kind, ToolHost &h) {
  if (kind == 1) return std::make_unique<CrsCellToolRect>(h);
  if (kind == 2) return std::make_unique<CrsCellToolPixel>(h);
  return std::make_unique<CrsCellTool>(h);
}

TEST(SolvingTools, StrokesByTable) {
  const std::vector<StrokeCase> cases = {
      {"pencil row wins",
       0,
       {{2, 2}, {3, 4}, {4, 7}},
       false,
       {"........", "........", "..######", "........", "........", "........"}},
      {"pencil column wins",
       0,
       {{1, 3}, {5, 4}},
       false,
       {"........", "...#....", "...#....", "...#....", "...#....", "...#...."}},
      {"pencil with Insert",
       0,
       {{2, 2}, {4, 7}},
       true,
       {"........", "........", "..######", "..######", "..######", "........"}},
      {"rectangle",
       1,
       {{2, 2}, {4, 7}},
       false,
       {"........", "........", "..######", "..######", "..######", "........"}},
      {"rectangle backwards",
       1,
       {{4, 3}, {3, 1}},
       false,
       {"........", "........", "........", ".###....", ".###....", "........"}},
      {"pixel paints one cell",
       2,
       {{2, 2}, {4, 7}},
       false,
       {"........", "........", "..#.....", "........", "........", "........"}},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    FakeToolHost h(8, 6);
    ToolDriver d(h);
    d.SetTool(MakeTool(tc.tool, h));
    Drag(d, tc.path, MouseButton::Left, [&] {
      if (!tc.insert) return;
      d.KeyDown(ToolKey::Insert);
    });
    EXPECT_EQ(Picture(h.model), tc.want);
    ASSERT_EQ(h.undo.size(), 1u);
    EXPECT_EQ(h.undo[0], Grid(48, cell::Unknown));
    EXPECT_FALSE(d.Tool()->IsBusy());
    EXPECT_EQ(h.completionChecks, 1);
  }
}

// After a move the keyboard goes to the view and the cross-hair comes back to the cell
// under the mouse, unless the move solved the puzzle.
TEST(SolvingTools, FinishTakesTheFocusAndShowsTheCrossHair) {
  FakeToolHost h(8, 6);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  Drag(d, {{2, 2}, {2, 5}}, MouseButton::Left);
  EXPECT_GE(h.focusTaken, 1);
  EXPECT_EQ(h.crossHair, (std::pair<int, int>{2, 5}));
}

TEST(SolvingTools, ReleasingInsertReturnsToLine) {
  // Releasing Insert makes the stroke a line again, even where the option drew rectangles;
  // only the rectangle tool stays a rectangle.
  struct Case {
    const char *name;
    int tool;
    bool pencilRectangles;
    const char *row3;
  };
  for (const Case tc : {Case{"pencil", 0, false, "........"}, Case{"pencil drawing rectangles", 0, true, "........"},
                        Case{"rectangle tool", 1, false, "..######"}}) {
    SCOPED_TRACE(tc.name);
    FakeToolHost h(8, 6);
    h.options.pencilRectangles = tc.pencilRectangles;
    ToolDriver d(h);
    d.SetTool(MakeTool(tc.tool, h));
    Drag(d, {{2, 2}, {4, 7}}, MouseButton::Left, [&] {
      d.KeyDown(ToolKey::Insert);
      d.KeyUp(ToolKey::Insert);
    });
    EXPECT_EQ(Picture(h.model)[3], tc.row3);
    EXPECT_EQ(Picture(h.model)[2], "..######");
  }
}

TEST(SolvingTools, APressThatChangesNothingStillEndsTheHints) {
  FakeToolHost h(4, 4);
  h.model.Cell(2, 2) = 0 | cell::HintFlag;
  h.colour = cell::Unknown;
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  Drag(d, {{0, 0}});
  EXPECT_EQ(h.model.Cell(2, 2), 0);
  // The cleared mark is the move's change: one undo state holds the hint as it was.
  ASSERT_EQ(h.undo.size(), 1u);
  EXPECT_EQ(h.undo[0][2 * 4 + 2], 0 | cell::HintFlag);
  EXPECT_EQ(h.completionChecks, 1);
}

struct ValueCase {
  const char *name;
  uint8_t before;
  bool guess;
  MouseButton button;
  uint8_t after;
  int pixelAfter = -1;  // the pixel tool empties a cell that holds the colour before adding the guess flag
};

TEST(SolvingTools, ValueOfAPressByTable) {
  const uint8_t g = cell::GuessFlag;
  const std::vector<ValueCase> cases = {
      {"paint unknown", cell::Unknown, false, MouseButton::Left, 0},
      {"same colour empties", 0, false, MouseButton::Left, cell::Unknown},
      {"guess paints flagged", cell::Unknown, true, MouseButton::Left, static_cast<uint8_t>(0 | g)},
      {"guess on a guess empties", static_cast<uint8_t>(0 | g), true, MouseButton::Left, cell::Unknown},
      {"guess on a plain cell flags it", 0, true, MouseButton::Left, static_cast<uint8_t>(0 | g), cell::Unknown},
      {"right button crosses", cell::Unknown, false, MouseButton::Right, cell::Cross},
      {"right on a cross empties", cell::Cross, false, MouseButton::Right, cell::Unknown},
      {"right crosses over colour", 0, false, MouseButton::Right, cell::Cross},
      {"guess cross", cell::Unknown, true, MouseButton::Right, static_cast<uint8_t>(cell::Cross | g)},
  };
  for (int tool = 0; tool < 3; ++tool) {
    for (const auto &tc : cases) {
      SCOPED_TRACE(std::string(tc.name) + " tool " + std::to_string(tool));
      FakeToolHost h(4, 4);
      h.options.guessMode = tc.guess;
      h.model.Cell(1, 1) = tc.before;
      ToolDriver d(h);
      d.SetTool(MakeTool(tool, h));
      Drag(d, {{1, 1}}, tc.button);
      EXPECT_EQ(h.model.Cell(1, 1), tool == 2 && tc.pixelAfter >= 0 ? tc.pixelAfter : tc.after);
      EXPECT_EQ(h.undo.size(), 1u);
    }
  }
}

TEST(SolvingTools, NoUndoWithoutChange) {
  FakeToolHost h(4, 4);
  h.colour = cell::Unknown;  // the background colour on an unknown cell changes nothing
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  Drag(d, {{1, 1}});
  EXPECT_TRUE(h.undo.empty());
  EXPECT_FALSE(h.modified);
  // Measuring and counting never write.
  d.Move(At(0, 0));
  d.KeyDown(ToolKey::Shift);
  d.Move(At(2, 3));
  d.KeyUp(ToolKey::Shift);
  d.KeyDown(ToolKey::Control);
  d.KeyUp(ToolKey::Control);
  d.ButtonDown(MouseButton::Middle, At(2, 3));
  d.ButtonUp(MouseButton::Middle);
  EXPECT_TRUE(h.undo.empty());
  EXPECT_EQ(h.model.grid, Grid(16, cell::Unknown));
  // Each stroke that changes something pushes exactly one state, holding the grid before it.
  h.colour = 0;
  Drag(d, {{0, 0}, {0, 3}});
  Drag(d, {{3, 0}, {3, 2}});
  ASSERT_EQ(h.undo.size(), 2u);
  EXPECT_EQ(h.undo[0], Grid(16, cell::Unknown));
  EXPECT_EQ(h.undo[1], Grid({0, 0, 0, 0, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15}));
}

struct FillCase {
  const char *name;
  ToolKey key;
  bool heldBeforePress;
  CellPos press;
  std::vector<std::string> want;
};

TEST(SolvingTools, DirectionFillsByTable) {
  // Row 3 has a cross at column 5 that stops the walks; column 0 has one at row 1.
  const std::vector<FillCase> cases = {
      {"right while held", ToolKey::Right, false, {3, 0}, {"......", "x.....", "......", "#####x", "......"}},
      {"left while held", ToolKey::Left, false, {3, 4}, {"......", "x.....", "......", "#####x", "......"}},
      {"down while held", ToolKey::Down, false, {2, 0}, {"......", "x.....", "#.....", "#....x", "#....."}},
      {"up while held", ToolKey::Up, false, {3, 0}, {"......", "x.....", "#.....", "#....x", "......"}},
      {"end fills the column", ToolKey::End, false, {3, 0}, {"#.....", "x.....", "#.....", "#....x", "#....."}},
      {"home fills the row", ToolKey::Home, false, {3, 2}, {"......", "x.....", "......", "#####x", "......"}},
      {"right held before press", ToolKey::Right, true, {3, 2}, {"......", "x.....", "......", "..###x", "......"}},
      {"home held before press", ToolKey::Home, true, {4, 1}, {"......", "x.....", "......", ".....x", "######"}},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    FakeToolHost h(6, 5);
    h.model.Cell(3, 5) = cell::Cross;
    h.model.Cell(1, 0) = cell::Cross;
    ToolDriver d(h);
    d.SetTool(std::make_unique<CrsCellTool>(h));
    d.Move(At(tc.press.row, tc.press.col));
    if (tc.heldBeforePress) d.KeyDown(tc.key);
    d.ButtonDown(MouseButton::Left, At(tc.press.row, tc.press.col));
    if (!tc.heldBeforePress) d.KeyDown(tc.key);
    EXPECT_FALSE(d.Tool()->IsBusy());  // the fill ends the stroke
    d.ButtonUp(MouseButton::Left);
    d.KeyUp(tc.key);
    EXPECT_EQ(Picture(h.model), tc.want);
    EXPECT_EQ(h.undo.size(), 1u);
  }
}

TEST(SolvingTools, DirectionKeyAfterLeavingTheAnchorDoesNotFill) {
  FakeToolHost h(6, 5);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  d.ButtonDown(MouseButton::Left, At(1, 1));
  d.Move(At(1, 2));
  d.KeyDown(ToolKey::Right);
  d.ButtonUp(MouseButton::Left);
  EXPECT_EQ(Picture(h.model)[1], ".##...");
}

TEST(SolvingTools, DirectionKeyWhileMeasuringFillsWithTheColour) {
  FakeToolHost h(6, 3);
  h.colour = 0;
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  auto *tool = static_cast<CrsCellTool *>(d.Tool());
  d.Move(At(1, 2));
  d.KeyDown(ToolKey::Shift);
  ASSERT_TRUE(tool->CountMode());
  d.KeyDown(ToolKey::Right);
  EXPECT_EQ(Picture(h.model), (std::vector<std::string>{"......", "...###", "......"}));
  EXPECT_FALSE(tool->IsBusy());
  EXPECT_EQ(h.undo.size(), 1u);
  d.KeyUp(ToolKey::Right);
  d.KeyUp(ToolKey::Shift);
  // Once the mouse left the cell where measuring began, a direction key fills nothing.
  d.Move(At(0, 0));
  d.KeyDown(ToolKey::Shift);
  d.Move(At(0, 1));
  d.KeyDown(ToolKey::Down);
  EXPECT_EQ(Picture(h.model)[0], "......");
}

TEST(SolvingTools, CountModeMeasuresAndAClickPaintsTheRectangle) {
  for (MouseButton how : {MouseButton::Middle, MouseButton::Left}) {
    SCOPED_TRACE(how == MouseButton::Middle ? "middle button" : "shift");
    FakeToolHost h(8, 6);
    ToolDriver d(h);
    d.SetTool(std::make_unique<CrsCellTool>(h));
    auto *tool = static_cast<CrsCellTool *>(d.Tool());
    d.Move(At(1, 1));
    if (how == MouseButton::Middle)
      d.ButtonDown(MouseButton::Middle, At(1, 1));
    else
      d.KeyDown(ToolKey::Shift);
    EXPECT_TRUE(tool->CountMode());
    EXPECT_EQ(h.captures, 1);
    d.Move(At(2, 4));
    EXPECT_EQ(h.tooltip, "DX=4 DY=2");
    EXPECT_NE(std::find(h.log.begin(), h.log.end(), "hatch 2,4"), h.log.end());
    EXPECT_TRUE(h.undo.empty());
    d.ButtonDown(MouseButton::Left, At(2, 4));
    d.ButtonUp(MouseButton::Left);
    EXPECT_EQ(Picture(h.model),
              (std::vector<std::string>{"........", ".####...", ".####...", "........", "........", "........"}));
    EXPECT_EQ(h.undo.size(), 1u);
  }
}

TEST(SolvingTools, CountModeEndsWithoutPainting) {
  FakeToolHost h(5, 5);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  d.Move(At(0, 0));
  d.KeyDown(ToolKey::Shift);
  d.Move(At(3, 3));
  d.KeyUp(ToolKey::Shift);
  EXPECT_FALSE(d.Tool()->IsBusy());
  EXPECT_EQ(h.model.grid, Grid(25, cell::Unknown));
  EXPECT_TRUE(h.tooltip.empty());
}

struct RunCase {
  CellPos at;
  const char *want;
};

TEST(SolvingTools, CtrlShowsRunLengths) {
  FakeToolHost h(7, 4);
  for (int c = 1; c <= 5; ++c) h.model.Cell(2, c) = 0;
  h.model.Cell(1, 3) = 0 | cell::GuessFlag;  // the flags do not break a run
  h.model.Cell(0, 3) = 4;
  const std::vector<RunCase> cases = {
      {{2, 1}, "DX=5 DY=1"}, {{2, 3}, "DX=5 DY=2"}, {{1, 0}, "DX=3 DY=4"}, {{0, 3}, "DX=1 DY=1"}};
  for (const auto &tc : cases) {
    ToolDriver d(h);
    d.SetTool(std::make_unique<CrsCellTool>(h));
    d.Move(At(tc.at.row, tc.at.col));
    d.KeyDown(ToolKey::Control);
    EXPECT_EQ(h.tooltip, tc.want);
    d.KeyUp(ToolKey::Control);
  }
}

TEST(SolvingTools, CtrlCountingStopsOffTheGrid) {
  FakeToolHost h(4, 4);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  d.Move(At(1, 1));
  d.KeyDown(ToolKey::Control);
  EXPECT_FALSE(h.tooltip.empty());
  auto *tool = static_cast<CrsCellTool *>(d.Tool());
  d.Move(PointerEvent{1, -2, false, {}});
  EXPECT_FALSE(tool->CtrlCount());
  EXPECT_TRUE(h.tooltip.empty());
}

TEST(SolvingTools, DragTooltipAndShapePane) {
  FakeToolHost h(8, 6);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellToolRect>(h));
  d.ButtonDown(MouseButton::Left, At(3, 5));
  d.Move(At(1, 2));
  EXPECT_EQ(h.tooltip, "DX=4 DY=3");
  EXPECT_EQ(h.log[h.log.size() - 1], "pane shape -4x-3");
  d.ButtonUp(MouseButton::Left);
}

TEST(SolvingTools, CursorFollowsTheHeldKey) {
  const std::vector<std::pair<ToolKey, ToolCursor>> cases = {
      {ToolKey::End, ToolCursor::End},      {ToolKey::Home, ToolCursor::Home},   {ToolKey::Left, ToolCursor::Left},
      {ToolKey::Up, ToolCursor::Up},        {ToolKey::Right, ToolCursor::Right}, {ToolKey::Down, ToolCursor::Down},
      {ToolKey::Insert, ToolCursor::Pencil}};
  for (const auto &[key, cursor] : cases) {
    FakeToolHost h(4, 4);
    ToolDriver d(h);
    d.SetTool(std::make_unique<CrsCellTool>(h));
    d.Move(At(1, 1));
    EXPECT_EQ(h.cursor, ToolCursor::Pencil);
    d.KeyDown(key);
    EXPECT_EQ(h.cursor, cursor);
    d.KeyUp(key);
    EXPECT_EQ(h.cursor, ToolCursor::Pencil);
    d.Move(PointerEvent{-1, 1, false, {}});
    EXPECT_EQ(h.cursor, ToolCursor::None);
  }
}

TEST(SolvingTools, FocusLossCommitsTheStroke) {
  FakeToolHost h(4, 4);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  d.ButtonDown(MouseButton::Left, At(0, 0));
  d.Move(At(0, 2));
  d.FocusLost();
  EXPECT_FALSE(d.Tool()->IsBusy());
  EXPECT_EQ(Picture(h.model)[0], "###.");
}

TEST(SolvingTools, ChoosingTheSameToolKeepsIt) {
  FakeToolHost h(4, 4);
  ToolDriver d(h);
  EXPECT_TRUE(d.Choose<CrsCellTool>());
  GridTool *first = d.Tool();
  EXPECT_FALSE(d.Choose<CrsCellTool>());
  EXPECT_EQ(d.Tool(), first);
  EXPECT_TRUE(d.Choose<CrsCellToolRect>());
}

// --- Pixel tool against the saved picture ------------------------------------------------

struct PixelCase {
  const char *name;
  uint8_t solution;
  bool multiColour;
  MouseButton button;
  uint8_t colour;
  bool refused;
  std::string text;
};

TEST(PixelTool, SolutionCheckByTable) {
  const std::string head = "Цвет пикселя ";
  const std::vector<PixelCase> cases = {
      {"empty cell painted", 15, false, MouseButton::Left, 0, true,
       head + "белый.\nВы должны использовать правую кнопку мыши."},
      {"empty cell crossed", 15, false, MouseButton::Right, 0, false, ""},
      {"black cell crossed", 0, false, MouseButton::Right, 0, true,
       head + "чёрный.\nВы должны использовать левую кнопку мыши."},
      {"black cell painted", 0, false, MouseButton::Left, 0, false, ""},
      {"colour puzzle, wrong colour", 4, true, MouseButton::Left, 7, true,
       head + "красный. Вы должны выбрать этот цвет и использовать левую кнопку мыши."},
      {"colour puzzle, right colour", 4, true, MouseButton::Left, 4, false, ""},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    FakeToolHost h(3, 2);
    h.colour = tc.colour;
    h.model.InsertClue(true, 0, 0, 1, 0, false);
    if (tc.multiColour) h.model.InsertClue(true, 1, 0, 1, 7, false);
    h.model.GetGrid(true);  // changing clues drops the grid
    Grid solution(6, cell::White);
    solution[1] = tc.solution;
    h.model.snapshot.push_back(solution);
    ToolDriver d(h);
    auto tool = std::make_unique<CrsCellToolPixel>(h);
    tool->checkAgainstSolution = true;
    d.SetTool(std::move(tool));
    Drag(d, {{0, 1}}, tc.button);
    if (tc.refused) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0], "Неверный цвет пикселя|" + tc.text);
      EXPECT_EQ(h.model.Cell(0, 1), cell::Unknown);
      EXPECT_TRUE(h.undo.empty());
    } else {
      EXPECT_TRUE(h.messages.empty());
      EXPECT_NE(h.model.Cell(0, 1), cell::Unknown);
      EXPECT_EQ(h.undo.size(), 1u);
    }
  }
}

TEST(PixelTool, EmptyingIsNeverChecked) {
  FakeToolHost h(3, 2);
  h.model.snapshot.push_back(Grid(6, cell::White));
  h.model.Cell(0, 1) = 0;
  ToolDriver d(h);
  auto tool = std::make_unique<CrsCellToolPixel>(h);
  tool->checkAgainstSolution = true;
  d.SetTool(std::move(tool));
  Drag(d, {{0, 1}});
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(h.model.Cell(0, 1), cell::Unknown);
}

TEST(PixelTool, NoCheckWhenOff) {
  FakeToolHost h(3, 2);
  h.model.snapshot.push_back(Grid(6, cell::White));
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellToolPixel>(h));
  Drag(d, {{0, 1}});
  EXPECT_TRUE(h.messages.empty());
  EXPECT_EQ(h.model.Cell(0, 1), 0);
}

TEST(PixelTool, ColourNamesInLowerCase) {
  const std::vector<std::string> names = {
      "чёрный",    "серый",         "серебристый", "вишнёвый",    "красный", "оливковый", "жёлтый", "зелёный",
      "салатовый", "морская волна", "голубой",     "тёмно-синий", "синий",   "пурпурный", "фуксия", "белый"};
  for (int s = 0; s < 15; ++s)
    EXPECT_EQ(WrongPixelText(static_cast<uint8_t>(s), false),
              "Цвет пикселя " + names[static_cast<size_t>(s)] + ".\n" + std::string(Str(33032)));
}

}  // namespace

// --- Keyboard play ----------------------------------------------------------------------

// One step of keyboard play: an arrow (with or without Shift), or a button key down or up.
struct KeyStep {
  enum Kind { Arrow, Down, Up, ShiftDown, ShiftUp } kind;
  int dRow = 0;
  int dCol = 0;
  MouseButton button = MouseButton::Left;
};

KeyStep Arrow(int dr, int dc) { return {KeyStep::Arrow, dr, dc}; }
KeyStep Press(MouseButton b = MouseButton::Left) { return {KeyStep::Down, 0, 0, b}; }
KeyStep Release(MouseButton b = MouseButton::Left) { return {KeyStep::Up, 0, 0, b}; }

struct KeyPlayCase {
  const char *name;
  int tool;
  std::vector<KeyStep> steps;
  std::vector<std::string> want;
  size_t undoStates;
  std::pair<int, int> crossHair;
};

void Play(ToolDriver &d, const std::vector<KeyStep> &steps) {
  bool shift = false;
  for (const KeyStep &s : steps) {
    switch (s.kind) {
      case KeyStep::Arrow:
        d.KeyCellMove(s.dRow, s.dCol, shift);
        break;
      case KeyStep::Down:
        d.KeyButtonDown(s.button);
        break;
      case KeyStep::Up:
        d.KeyButtonUp(s.button, shift);
        break;
      case KeyStep::ShiftDown:
        shift = true;
        d.KeyDown(ToolKey::Shift);
        break;
      case KeyStep::ShiftUp:
        shift = false;
        d.KeyUp(ToolKey::Shift);
        d.ShiftReleased();
        break;
    }
  }
}

TEST(KeyboardPlay, StepsByTable) {
  const KeyStep shiftDown{KeyStep::ShiftDown}, shiftUp{KeyStep::ShiftUp};
  const std::vector<KeyPlayCase> cases = {
      {"the first arrow shows the cell, the next ones move it", 0, {Arrow(0, 1), Arrow(1, 0), Arrow(0, 1)},
       {"....", "....", "...."}, 0, {1, 1}},
      {"moves stop at the edge", 0, {Arrow(0, -1), Arrow(-1, 0), Arrow(0, 1), Arrow(0, 1), Arrow(0, 1), Arrow(0, 1)},
       {"....", "....", "...."}, 0, {0, 3}},
      {"space paints, x crosses", 0,
       {Arrow(0, 0), Press(), Release(), Arrow(0, 1), Press(MouseButton::Right), Release(MouseButton::Right)},
       {"#x..", "....", "...."}, 2, {0, 1}},
      {"space on a painted cell empties it", 0, {Arrow(0, 0), Press(), Release(), Press(), Release()},
       {"....", "....", "...."}, 2, {0, 0}},
      {"arrows while space is held extend one stroke", 0,
       {Arrow(0, 0), Arrow(1, 0), Press(), Arrow(0, 1), Arrow(0, 1), Release(), Arrow(0, 1)},
       {"....", "###.", "...."}, 1, {1, 3}},
      {"a stroke held by a key keeps its straight line", 0,
       {Arrow(0, 0), Press(), Arrow(0, 1), Arrow(0, 1), Arrow(1, 0), Release()},
       {"###.", "....", "...."}, 1, {1, 2}},
      {"shift with an arrow goes on from the cell", 0,
       {Arrow(0, 0), Press(MouseButton::Right), Release(MouseButton::Right), shiftDown, Arrow(1, 0), Arrow(1, 0),
        shiftUp, Arrow(0, 1)},
       {"x...", "x...", "x..."}, 2, {2, 1}},
      {"shift alone measures nothing at the keyboard's cell", 0, {Arrow(0, 0), shiftDown, shiftUp, Press(), Release()},
       {"#...", "....", "...."}, 1, {0, 0}},
      {"the pixel tool paints each cell the held key reaches", 2,
       {Arrow(0, 0), Press(), Arrow(0, 1), Arrow(1, 0), Release()}, {"##..", ".#..", "...."}, 3, {1, 1}},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    FakeToolHost h(4, 3);
    ToolDriver d(h);
    d.SetTool(MakeTool(tc.tool, h));
    Play(d, tc.steps);
    EXPECT_EQ(Picture(h.model), tc.want);
    EXPECT_EQ(h.undo.size(), tc.undoStates);
    EXPECT_EQ(h.crossHair, tc.crossHair);
    EXPECT_FALSE(d.Tool()->IsBusy());
    EXPECT_FALSE(d.KeyStrokeOpen());
  }
}

TEST(KeyboardPlay, EveryFinishedKeyStrokeChecksCompletion) {
  FakeToolHost h(3, 1);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  Play(d, {Arrow(0, 0), Press(), Arrow(0, 1), Release(), Arrow(0, 1), Press(MouseButton::Right),
           Release(MouseButton::Right)});
  EXPECT_EQ(h.completionChecks, 2);
  EXPECT_GE(h.focusTaken, 2);
}

TEST(KeyboardPlay, AnArrowHeldForTheKeyboardIsNoDirectionKeyToItsPress) {
  FakeToolHost h(4, 3);
  ToolDriver d(h);
  d.SetTool(std::make_unique<CrsCellTool>(h));
  // The view hands the arrow to the tool as well: a mouse press now would fill from its cell.
  d.KeyDown(ToolKey::Down);
  d.KeyCellMove(1, 0, false);
  d.KeyButtonDown(MouseButton::Left);
  d.KeyButtonUp(MouseButton::Left, false);
  d.KeyUp(ToolKey::Down);
  EXPECT_EQ(Picture(h.model), (std::vector<std::string>{"#...", "....", "...."}));
}
