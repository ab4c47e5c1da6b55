// The example document against scripted fakes: starting a game, completion without times, undo and hints.
#include <gtest/gtest.h>

#include "document/puzzle_doc_fakes.h"
#include "model/line_solver.h"
#include "tutorial/example_doc.h"

namespace quadrill {
namespace {

using testing::DocFixture;
using testing::TestView;

// Each document is a local of its test while the services, the view and the counter are members
// here, so a document goes before what it points to. Keep it so: its solved callback holds this
// fixture.
class ExampleDocTest : public ::testing::Test {
 protected:
  // A document made as the test pages make theirs, in solving mode.
  std::unique_ptr<CPuzzleExampleDoc> Start(ExampleId id) {
    const ExamplePuzzle &p = GetExamplePuzzle(id);
    auto doc = CPuzzleExampleDocTemplate().CreateNewDocument(f_.Services(), [this] { ++solvedMessages_; });
    doc->addView(&view_);
    // The size and clue areas come before the picture that fills them, and the game starts last
    // because starting moves the finished picture into the snapshot and leaves the grid undecided.
    doc->model().Resize(p.width, p.height);
    doc->model().SetClueAreaSizes(p.rowClueSlots, p.colClueSlots);
    FillExamplePicture(*doc, p);
    StartExampleGame(*doc, &view_);
    return doc;
  }
  // Paints every picture cell as a player's moves would: an undo state, the cell, the check.
  void PaintPicture(CPuzzleExampleDoc &doc, ExampleId id, bool lastToo = true) {
    const ExamplePuzzle &p = GetExamplePuzzle(id);
    std::vector<std::pair<int, int>> cells;
    // Colour 15 is an empty cell and is skipped: the game completes once the coloured cells are
    // right, with the empty ones still undecided.
    for (int r = 0; r < p.height; ++r)
      for (int c = 0; c < p.width; ++c)
        if (ExampleCellColour(p.rows[r][c]) != 15) cells.emplace_back(r, c);
    // Drops the last coloured cell in reading order, which leaves the picture exactly one cell
    // short; the picture must have a coloured cell.
    if (!lastToo) cells.pop_back();
    for (auto [r, c] : cells) {
      // The state is saved before the cell changes, so that undo returns to the grid without this
      // move.
      doc.pushUndoState();
      doc.model().Cell(r, c) = ExampleCellColour(p.rows[r][c]);
      doc.checkCompletion(&view_);
    }
  }

  DocFixture f_;
  TestView view_;
  int solvedMessages_ = 0;
};

TEST_F(ExampleDocTest, StartsSolvingWithAWhiteBackgroundAndNothingToUndo) {
  auto doc = Start(ExampleId::T2);
  const PuzzleModel &m = doc->model();
  EXPECT_TRUE(m.solvingMode);
  EXPECT_EQ(m.width, 7);
  EXPECT_EQ(m.height, 6);
  for (uint8_t c : m.grid) EXPECT_EQ(c, cell::Unknown);
  ASSERT_EQ(m.snapshot.size(), 1u) << "the picture waits in the snapshot";
  EXPECT_EQ(doc->style.backgroundColor, 0xFFFFFFu);
  EXPECT_FALSE(doc->canUndo());
  EXPECT_FALSE(doc->undoMove()) << "undo cannot bring the picture back";
  EXPECT_TRUE(m.solvingMode);
}

TEST_F(ExampleDocTest, CompletingShowsTheMessageOnceAndRecordsNothing) {
  for (ExampleId id : {ExampleId::T1, ExampleId::C2}) {
    // The fixture lasts for both examples, so the count starts again for each.
    solvedMessages_ = 0;
    auto doc = Start(id);
    PaintPicture(*doc, id, false);
    EXPECT_EQ(solvedMessages_, 0) << "one cell short";
    EXPECT_TRUE(doc->model().solvingMode);
    // Paints all the cells again: the earlier ones keep their values, and only the last one
    // completes the picture, so the message comes once.
    PaintPicture(*doc, id);
    EXPECT_EQ(solvedMessages_, 1);
    EXPECT_FALSE(doc->model().solvingMode);
    Grid want;
    for (std::string_view row : GetExamplePuzzle(id).rows)
      for (char ch : row) want.push_back(ExampleCellColour(ch));
    EXPECT_EQ(doc->model().grid, want) << "the solved puzzle shows its picture";
    EXPECT_TRUE(f_.ui.flows.empty()) << "no best time is asked for";
    EXPECT_TRUE(f_.env.solved.empty()) << "no player statistics change";
    EXPECT_TRUE(doc->achievements.empty());
    EXPECT_TRUE(f_.ui.messages.empty());
    EXPECT_FALSE(doc->checkCompletion(&view_)) << "a solved puzzle is not solved again";
    // The states pushed while painting are still there, so the refusal below comes from the game
    // being over and not from an empty undo list.
    EXPECT_TRUE(doc->canUndo());
    EXPECT_FALSE(doc->undoMove()) << "undo does not take a solved example back into the game";
    EXPECT_FALSE(doc->model().solvingMode);
    EXPECT_EQ(solvedMessages_, 1);
  }
}

TEST_F(ExampleDocTest, UndoTakesBackOneMoveAtATime) {
  auto doc = Start(ExampleId::T1);
  doc->pushUndoState();
  doc->model().Cell(0, 0) = 0;
  doc->pushUndoState();
  doc->model().Cell(0, 1) = 0;
  EXPECT_TRUE(doc->undoMove());
  // Two states were pushed, so the first undo clears only the second cell, the next clears the
  // first and a third finds nothing.
  EXPECT_EQ(doc->model().Cell(0, 1), cell::Unknown);
  EXPECT_EQ(doc->model().Cell(0, 0), 0);
  EXPECT_TRUE(doc->undoMove());
  EXPECT_EQ(doc->model().Cell(0, 0), cell::Unknown);
  EXPECT_FALSE(doc->undoMove());
  EXPECT_TRUE(doc->model().solvingMode);
}

TEST_F(ExampleDocTest, StepHintsAloneSolveEveryExample) {
  for (const ExamplePuzzle &p : ExamplePuzzles()) {
    SCOPED_TRACE(std::string(p.name));
    solvedMessages_ = 0;
    auto doc = Start(p.id);
    int hints = 0;
    // The cap ends the loop if hints stop making progress; the largest example has 49 cells, so
    // even one cell a hint stays below it.
    while (doc->model().solvingMode && hints < 100) {
      ASSERT_TRUE(doc->stepHint(&view_, false, false));
      ++hints;
    }
    EXPECT_FALSE(doc->model().solvingMode);
    EXPECT_EQ(solvedMessages_, 1);
    EXPECT_TRUE(f_.ui.log.empty()) << "no warning was asked and no message shown";
    EXPECT_TRUE(view_.scrolledTo.empty());
    EXPECT_FALSE(doc->stepHint(&view_, false, false)) << "no hint once solved";
  }
}

}  // namespace
}  // namespace quadrill
