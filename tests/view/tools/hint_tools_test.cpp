// The row and column hint tools: line hint, contradictions, confirmation, penalty and undo.
#include "view/tools/hint_tools.h"

#include <gtest/gtest.h>

#include <memory>

#include "fake_tool_host.h"
#include "view/tools/tool_driver.h"

using namespace quadrill;
using quadrill::testing::FakeToolHost;

namespace {

// A 5 x 5 puzzle: row 1 has the clue 4 (cells 1..3 are certain), column 2 the clue 5.
void SetUpClues(PuzzleModel &m) {
  m.InsertClue(true, 1, 0, 4, 0, false);
  m.InsertClue(false, 2, 0, 5, 0, false);
  m.GetGrid(true);  // changing clues drops the grid
}

struct HintCase {
  const char *name;
  bool rows;
  bool confirm;
  bool contradict;  // a cross where the clue needs black
  bool alreadyKnown;
  HintOutcome outcome;
  int penalties;
  size_t undos;
};

TEST(HintTools, ByTable) {
  const std::vector<HintCase> cases = {
      {"row hint", true, true, false, false, HintOutcome::Applied, 1, 1},
      {"column hint", false, true, false, false, HintOutcome::Applied, 1, 1},
      {"declined", true, false, false, false, HintOutcome::Cancelled, 0, 0},
      {"contradiction", true, true, true, false, HintOutcome::Contradiction, 0, 0},
      {"nothing new", true, true, false, true, HintOutcome::NothingNew, 1, 0},
  };
  for (const auto &tc : cases) {
    SCOPED_TRACE(tc.name);
    FakeToolHost h(5, 5);
    SetUpClues(h.model);
    h.confirm = tc.confirm;
    if (tc.contradict) h.model.Cell(1, 2) = cell::Cross;
    if (tc.alreadyKnown)
      for (int c = 1; c <= 3; ++c) h.model.Cell(1, c) = 0;
    const Grid before = h.model.grid;
    ToolDriver d(h);
    if (tc.rows)
      d.SetTool(std::make_unique<HintHTool>(h));
    else
      d.SetTool(std::make_unique<HintVTool>(h));
    d.Move(PointerEvent{1, 2, true, {}});
    d.ButtonDown(MouseButton::Left, PointerEvent{1, 2, true, {}});
    d.ButtonUp(MouseButton::Left);
    const auto *tool = static_cast<const LineHintTool *>(d.Tool());
    EXPECT_EQ(tool->LastOutcome(), tc.outcome);
    EXPECT_EQ(h.penalties, tc.penalties);
    EXPECT_EQ(h.confirmations, tc.contradict ? 0 : 1);
    ASSERT_EQ(h.undo.size(), tc.undos);
    EXPECT_FALSE(tool->IsBusy());
    if (tc.outcome != HintOutcome::Applied) {
      EXPECT_EQ(h.model.grid, before);
      continue;
    }
    EXPECT_EQ(h.undo[0], before);
    for (int i = 0; i < 5; ++i) {
      const uint8_t got = tc.rows ? h.model.Cell(1, i) : h.model.Cell(i, 2);
      const bool certain = !tc.rows || (i >= 1 && i <= 3);
      EXPECT_EQ(got, certain ? (0 | cell::HintFlag) : cell::Unknown) << i;
    }
    // The other line of the clicked cell is untouched.
    EXPECT_EQ(tc.rows ? h.model.Cell(0, 2) : h.model.Cell(1, 0), cell::Unknown);
  }
}

TEST(HintTools, GuessModeAndRightButton) {
  FakeToolHost h(5, 5);
  SetUpClues(h.model);
  h.options.guessMode = true;
  ToolDriver d(h);
  d.SetTool(std::make_unique<HintHTool>(h));
  d.ButtonDown(MouseButton::Right, PointerEvent{1, 0, true, {}});
  d.ButtonUp(MouseButton::Right);
  EXPECT_EQ(h.model.Cell(1, 2), 0 | cell::HintFlag | cell::GuessFlag);
  EXPECT_EQ(static_cast<const LineHintTool *>(d.Tool())->LastNewCells(), 3);
}

TEST(HintTools, OwnCursors) {
  FakeToolHost h(5, 5);
  HintHTool row(h);
  HintVTool col(h);
  row.SetOverGrid(true);
  col.SetOverGrid(true);
  EXPECT_EQ(row.GetCursor(), ToolCursor::HintRow);
  EXPECT_EQ(col.GetCursor(), ToolCursor::HintColumn);
  row.SetOverGrid(false);
  EXPECT_EQ(row.GetCursor(), ToolCursor::None);
}

}  // namespace
