// Solving by hand on the document: step hints with their warning and penalty, and the whole-grid commands.
#include <gtest/gtest.h>

#include "document/puzzle_doc_fakes.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

class DocPlay : public ::testing::Test {
 protected:
  DocFixture f;
  CPuzzleDoc doc{f.Services()};
  TestView view;
  size_t baseUndo = 0;  // the states entering solving left

  void Start(const std::vector<std::string> &picture) {
    doc.addView(&view);
    SetPicture(doc, picture);
    doc.setTitle("x.jcd");
    doc.enterSolving(&view);
    if (doc.timerPaused()) doc.toggleTimerPause();
    ASSERT_FALSE(doc.timerPaused());
    baseUndo = doc.undoCount();
  }
  int Count(uint8_t value) const {
    int n = 0;
    for (uint8_t v : doc.model().grid) n += v == value;
    return n;
  }
};

}  // namespace

TEST_F(DocPlay, StepHintTakesTheFirstLineThatYieldsAndRemembersItsDirection) {
  // Rows of one cell in three decide nothing; column 0, three cells in four, decides its middle.
  Start({"#..", "#..", "#..", "..#"});
  f.env.now += 5;
  ASSERT_TRUE(doc.stepHint(&view));
  EXPECT_EQ(view.scrolledTo, (std::vector<std::pair<bool, int>>{{false, 0}}));
  EXPECT_FALSE(doc.hintRowsNext) << "the next hint starts with the columns";
  EXPECT_EQ(doc.model().Cell(0, 0), cell::Unknown);
  EXPECT_EQ(doc.model().Cell(1, 0), 0 | cell::HintFlag);
  EXPECT_EQ(doc.model().Cell(2, 0), 0 | cell::HintFlag);
  EXPECT_EQ(doc.elapsedSeconds(), 5 + 600);
  EXPECT_EQ(doc.undoCount(), baseUndo + 1);
  EXPECT_TRUE(doc.isModified());
  EXPECT_TRUE(doc.model().solvingMode);
  EXPECT_EQ(f.ui.log, std::vector<std::string>{"dialog hint"});
  // Column 0 has nothing more; the empty column 1 comes next.
  ASSERT_TRUE(doc.stepHint(&view));
  EXPECT_FALSE(doc.hintRowsNext);
  EXPECT_EQ(view.scrolledTo.back(), (std::pair<bool, int>{false, 1}));
  EXPECT_EQ(doc.model().Cell(1, 0), 0) << "the old hint mark is cleared";
}

TEST_F(DocPlay, StepHintThatFindsNothingCostsTheTimeButLeavesNoUndoState) {
  Start({"#.", ".#"});  // two solutions: no line can be advanced
  f.env.now += 3;
  EXPECT_FALSE(doc.stepHint(&view));
  EXPECT_EQ(f.ui.log, (std::vector<std::string>{"dialog hint", "message 32977"}));
  EXPECT_EQ(f.ui.messages.back().caption, "x.jcd");
  EXPECT_EQ(f.ui.messages.back().icon, MessageIcon::Information);
  EXPECT_EQ(doc.elapsedSeconds(), 603);
  EXPECT_EQ(doc.undoCount(), baseUndo);
  EXPECT_FALSE(doc.timerPaused());
}

TEST_F(DocPlay, HintWarningCancelAndDontShowAgain) {
  Start({"##", "#."});
  f.ui.hintAnswers = {false};
  EXPECT_FALSE(doc.stepHint(&view));
  EXPECT_EQ(doc.elapsedSeconds(), 0) << "a cancelled hint costs nothing";
  EXPECT_EQ(doc.undoCount(), baseUndo);
  EXPECT_EQ(Count(cell::Unknown), 4);

  f.ui.hintDontShowAgain = true;
  EXPECT_TRUE(doc.stepHint(&view));
  EXPECT_FALSE(f.env.options.warnBeforeHint) << "the check box switches the warning off";
  f.ui.log.clear();
  doc.stepHint(&view);
  EXPECT_TRUE(f.ui.log.empty() || f.ui.log.front() != "dialog hint") << "no warning once it is off";
}

TEST_F(DocPlay, PenaltyOnAPausedClockLeavesItRunning) {
  Start({"##", "#."});
  f.env.now += 40;
  doc.toggleTimerPause();
  f.env.now += 1000;  // time while paused does not count
  doc.addHintPenalty();
  EXPECT_FALSE(doc.timerPaused());
  EXPECT_EQ(doc.elapsedSeconds(), 640);
  f.env.now += 2;
  EXPECT_EQ(doc.elapsedSeconds(), 642);
}

TEST_F(DocPlay, CrossingOutTheRestCompletesAPaintedPuzzle) {
  Start({"#.", ".."});
  doc.model().Cell(0, 0) = 0;
  doc.crossOutUnknownCommand(&view);
  EXPECT_FALSE(doc.model().solvingMode) << "the crosses finished the puzzle";
  EXPECT_EQ(f.ui.flows.size(), 1u);
  EXPECT_EQ(view.fits, 1);
  EXPECT_EQ(doc.model().grid, (Grid{0, cell::White, cell::White, cell::White}));
}

TEST_F(DocPlay, CrossingOutDoesNothingOnAFullGrid) {
  Start({"#.", ".#"});
  doc.model().Cell(0, 0) = 0;
  doc.model().Cell(0, 1) = cell::Cross;
  doc.model().Cell(1, 0) = 0;
  doc.model().Cell(1, 1) = cell::Cross;
  doc.model().ComputeFillPercent(true);
  doc.crossOutUnknownCommand(&view);
  EXPECT_EQ(doc.undoCount(), baseUndo);
  EXPECT_TRUE(doc.model().solvingMode);
}

TEST_F(DocPlay, GuessesAreAcceptedOrCancelledWithOneUndoState) {
  Start({"#.", ".#"});
  doc.model().Cell(0, 0) = 0;
  doc.model().Cell(0, 1) = cell::Cross;
  doc.model().Cell(1, 0) = cell::Cross | cell::GuessFlag;
  doc.model().Cell(1, 1) = 0 | cell::GuessFlag;

  doc.cancelGuessesCommand();
  EXPECT_EQ(doc.model().grid, (Grid{0, cell::Cross, cell::Unknown, cell::Unknown}));
  EXPECT_TRUE(doc.model().solvingMode);
  EXPECT_EQ(doc.undoCount(), baseUndo + 1);

  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.model().Cell(1, 1), 0 | cell::GuessFlag);
  doc.acceptGuessesCommand(&view);
  EXPECT_FALSE(doc.model().solvingMode) << "accepting the guesses completed the puzzle";
  EXPECT_EQ(doc.model().grid, (Grid{0, cell::White, cell::White, 0}));
}

TEST_F(DocPlay, WholeGridCommandsAreRefusedOutsideSolving) {
  doc.addView(&view);
  SetPicture(doc, {"#.", ".#"});
  const Grid picture = doc.model().grid;
  doc.crossOutUnknownCommand(&view);
  doc.acceptGuessesCommand(&view);
  doc.cancelGuessesCommand();
  EXPECT_FALSE(doc.stepHint(&view));
  doc.toggleGuessMode();
  EXPECT_EQ(doc.model().grid, picture);
  EXPECT_EQ(doc.undoCount(), 0u);
  EXPECT_FALSE(doc.guessMode);
  for (Command id :
       {Command::CrossOut, Command::AcceptGuesses, Command::CancelGuesses, Command::GuessMode, Command::Hint})
    EXPECT_FALSE(doc.commandState(id).enabled) << CommandId(id);
}

namespace {

// The last move solves the puzzle: every number ends up crossed out, those of the lines the
// last move touched as well.
TEST_F(DocPlay, ASolvedPuzzleShowsEveryNumberCrossedOut) {
  Start({"#.#", "###", ".#."});
  f.env.options.autoMarkNumbers = true;
  const std::vector<std::string> solution{"#.#", "###", ".#."};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      if (r == 2 && c == 1) continue;  // the last move
      doc.model().Cell(r, c) = solution[static_cast<size_t>(r)][static_cast<size_t>(c)] == '#' ? 0 : cell::Cross;
    }
  ASSERT_FALSE(doc.checkCompletion(&view));
  doc.model().Cell(2, 1) = 0;
  ASSERT_TRUE(doc.checkCompletion(&view));
  EXPECT_FALSE(doc.model().solvingMode);
  for (bool row : {true, false})
    for (int i = 0; i < 3; ++i)
      for (const Clue &c : doc.model().Line(row, i)->clues) EXPECT_TRUE(c.done) << (row ? "row " : "column ") << i;
}

// A click on a number: the colour is picked, or under manual marking the left button
// crosses the number out and back as undoable moves.
TEST_F(DocPlay, ClueClicksPickTheColourOrCrossTheNumberOut) {
  Start({"#.#", "###"});
  uint8_t colour = 9;
  EXPECT_EQ(doc.clueClicked(true, 0, 5, false, colour), CPuzzleDoc::ClueClick::None);
  EXPECT_EQ(doc.clueClicked(true, 7, 0, false, colour), CPuzzleDoc::ClueClick::None);
  EXPECT_EQ(doc.clueClicked(true, 0, 0, true, colour), CPuzzleDoc::ClueClick::PickColour);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(doc.undoCount(), baseUndo) << "picking a colour is no move";

  f.env.options.autoMarkNumbers = false;
  ASSERT_EQ(doc.clueClicked(true, 0, 1, false, colour), CPuzzleDoc::ClueClick::Toggled);
  EXPECT_TRUE(doc.model().rowLines[0].At(1)->done);
  EXPECT_FALSE(doc.model().rowLines[0].At(0)->done);
  EXPECT_TRUE(doc.isModified());
  EXPECT_EQ(doc.undoCount(), baseUndo + 1);
  ASSERT_TRUE(doc.undo());
  EXPECT_FALSE(doc.model().rowLines[0].At(1)->done) << "the cross on the number is undone";

  f.env.options.autoMarkNumbers = true;
  EXPECT_EQ(doc.clueClicked(false, 1, 0, false, colour), CPuzzleDoc::ClueClick::PickColour)
      << "automatic marking leaves the numbers to the program";
}

}  // namespace

TEST_F(DocPlay, RestartingEmptiesTheGridAndTheClockAfterAQuestion) {
  Start({"##.", "..#"});
  f.env.now += 40;
  doc.model().Cell(0, 0) = 0;
  doc.model().Cell(0, 1) = 0;
  doc.model().Cell(1, 0) = cell::Cross;
  doc.model().rowLines[1].At(0)->done = true;  // a number crossed out by hand
  const Grid played = doc.model().grid;
  // "No" changes nothing.
  f.ui.answers = {Answer::No};
  doc.restartGameCommand();
  EXPECT_EQ(doc.model().grid, played);
  EXPECT_EQ(doc.elapsedSeconds(), 40);
  f.ui.answers = {Answer::Yes};
  doc.restartGameCommand();
  EXPECT_EQ(Count(cell::Unknown), 6);
  EXPECT_FALSE(doc.model().rowLines[1].At(0)->done);
  EXPECT_EQ(doc.elapsedSeconds(), 0);
  EXPECT_TRUE(doc.timerPaused()) << "the clock waits for the first move";
  EXPECT_TRUE(doc.model().solvingMode);
  EXPECT_EQ(doc.undoCount(), baseUndo + 1);
  doc.toggleTimerPause();  // undo waits for a running clock, as every move does
  doc.undo();
  EXPECT_EQ(doc.model().grid, played) << "one undo state brings the game back";
}
