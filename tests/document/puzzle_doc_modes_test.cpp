// The document's modes, clock, title decoration, completion check, command rules and properties.
#include <gtest/gtest.h>

#include "document/puzzle_doc_fakes.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

enum class Mode { Picture, Clues, Solving };

Mode ModeOf(const CPuzzleDoc &doc) {
  if (doc.model().solvingMode) return Mode::Solving;
  return doc.editNumbers ? Mode::Clues : Mode::Picture;
}

const std::vector<std::string> kPicture{"##.", "#..", "..#"};

class DocModes : public ::testing::Test {
 protected:
  DocFixture f;
  CPuzzleDoc doc{f.Services()};
  TestView view;

  void SetUp() override {
    doc.addView(&view);
    SetPicture(doc, kPicture);
    doc.setTitle("x.jcd");
  }
  void Enter(Mode m) {
    switch (m) {
      case Mode::Picture:
        doc.enterPictureEditing();
        break;
      case Mode::Clues:
        doc.enterNumbersEditing();
        break;
      case Mode::Solving:
        doc.enterSolving(&view);
        break;
    }
  }
  // Paints the solution in solving mode, crossing the rest.
  void PlaySolution() {
    for (int r = 0; r < doc.model().height; ++r)
      for (int c = 0; c < doc.model().width; ++c) doc.model().Cell(r, c) = kPicture[r][c] == '#' ? 0 : cell::Cross;
  }
};

TEST_F(DocModes, EveryTransitionOfTheModeTable) {
  struct Case {
    Mode from;
    Mode event;  // the mode the command asks for
    Mode to;
  };
  const Case cases[] = {
      {Mode::Picture, Mode::Solving, Mode::Solving}, {Mode::Clues, Mode::Solving, Mode::Solving},
      {Mode::Solving, Mode::Picture, Mode::Picture}, {Mode::Solving, Mode::Clues, Mode::Clues},
      {Mode::Picture, Mode::Clues, Mode::Clues},     {Mode::Clues, Mode::Picture, Mode::Picture},
  };
  for (const Case &c : cases) {
    SetPicture(doc, kPicture);
    const Grid picture = doc.model().grid;
    doc.editNumbers = false;
    Enter(c.from);
    ASSERT_EQ(ModeOf(doc), c.from);
    if (doc.model().solvingMode) doc.model().Cell(0, 2) = cell::Cross;  // some play that must not survive
    f.env.now += 7;
    Enter(c.event);
    EXPECT_EQ(ModeOf(doc), c.to) << static_cast<int>(c.from) << " -> " << static_cast<int>(c.event);
    if (c.to == Mode::Solving) {
      EXPECT_TRUE(doc.editNumbers) << "entering solving sets clue editing for afterwards";
      EXPECT_EQ(doc.elapsedSeconds(), 0) << "the clock starts at zero";
      EXPECT_EQ(doc.model().grid, Grid(picture.size(), cell::Unknown));
      EXPECT_EQ(doc.model().snapshot, std::vector<Grid>{picture});
    } else {
      EXPECT_EQ(doc.model().grid, picture) << "the picture saved when solving began comes back";
      EXPECT_TRUE(doc.model().snapshot.empty());
    }
    EXPECT_FALSE(doc.timerPaused());
  }
  EXPECT_TRUE(f.ui.log.empty());
}

TEST_F(DocModes, SolvingIsRefusedWhileTheColourTotalsDiffer) {
  doc.model().rowLines[0].clues.push_back({3, 4, false});  // red only in a row
  doc.enterSolving(&view);
  EXPECT_EQ(ModeOf(doc), Mode::Picture);
  ASSERT_EQ(f.ui.colourSums.size(), 1u);
  const auto &rows = f.ui.colourSums[0].rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (ColourSumDialog::Row{4, doc.model().palette[4], "Красный", "3", "0"}));
  EXPECT_EQ(doc.undoCount(), 0u);
}

TEST_F(DocModes, SolvingTheGridByHandEndsInClueEditingAndRecordsTheTime) {
  doc.enterSolving(&view);
  f.env.now += 130;
  PlaySolution();
  doc.model().Cell(2, 2) = cell::Unknown;
  EXPECT_FALSE(doc.checkCompletion(&view));
  EXPECT_TRUE(doc.model().solvingMode);
  doc.model().Cell(2, 2) = 0;
  ASSERT_TRUE(doc.checkCompletion(&view));
  EXPECT_EQ(ModeOf(doc), Mode::Clues);
  EXPECT_EQ(doc.model().grid[0], 0);
  EXPECT_EQ(doc.model().grid[2], cell::White) << "the player's grid stays as the picture";
  ASSERT_EQ(f.ui.flows.size(), 1u);
  EXPECT_EQ(f.ui.flows[0].seconds, 130);
  EXPECT_EQ(f.ui.flows[0].puzzleTitle, "x.jcd");
  EXPECT_EQ(doc.achievements.size(), 1u);
  EXPECT_EQ(f.env.solved, std::vector<std::string>{"3x3, 2, 130"});
  EXPECT_EQ(view.fits, 1);
  EXPECT_EQ(doc.title(), "x.jcd");
}

TEST_F(DocModes, ASolutionTheSolverHelpedWithOnlyShowsTheTime) {
  SetPicture(doc, {"#.", ".#"});  // two solutions: the logic alone decides nothing
  doc.model().searchEnabled = false;
  doc.enterSolving(&view);
  ASSERT_TRUE(doc.ContinueSolve(&view));
  ASSERT_TRUE(f.queue.RunUntil([&] { return !doc.solverRunning(); }));
  ASSERT_TRUE(doc.model().solvingMode);
  EXPECT_EQ(f.ui.log, (std::vector<std::string>{"dialog warning", "dialog partially solved"}));
  f.env.now += 3725;
  doc.model().Cell(0, 0) = doc.model().Cell(1, 1) = 0;
  doc.model().Cell(0, 1) = doc.model().Cell(1, 0) = cell::Cross;
  ASSERT_TRUE(doc.checkCompletion(&view));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  const MessageRequest &m = f.ui.messages.back();
  EXPECT_EQ(m.id, StrId::SolvedInTime);
  EXPECT_EQ(m.text, "Кроссворд успешно решён за время:\n\t1 ч. 2 мин. 5 сек.");
  EXPECT_EQ(m.icon, MessageIcon::Information);
  EXPECT_EQ(m.caption, "x.jcd");
  EXPECT_TRUE(f.ui.flows.empty());
  EXPECT_TRUE(f.env.solved.empty());
  EXPECT_TRUE(doc.achievements.empty());
}

TEST_F(DocModes, PausingFreezesTheClock) {
  doc.toggleTimerPause();
  EXPECT_FALSE(doc.timerPaused()) << "no clock outside solving";
  doc.enterSolving(&view);
  f.env.now += 10;
  doc.toggleTimerPause();
  EXPECT_TRUE(doc.timerPaused());
  f.env.now += 100;
  EXPECT_EQ(doc.elapsedSeconds(), 10);
  doc.toggleTimerPause();
  f.env.now += 5;
  EXPECT_EQ(doc.elapsedSeconds(), 15);
}

TEST_F(DocModes, TheTitleShowsProgressWhileSolving) {
  EXPECT_EQ(doc.title(), "x.jcd");
  doc.enterSolving(&view);
  EXPECT_EQ(doc.title(), "x.jcd{Прогресс:0%}");
  doc.model().SetProgress(37);
  EXPECT_EQ(doc.title(), "x.jcd{Прогресс:37%}");
  EXPECT_EQ(f.frame.progress.back(), (std::pair<int, int>{37, 0}));
  doc.model().SetProgress(250);
  EXPECT_EQ(doc.title(), "x.jcd{Прогресс:100%}");
  EXPECT_EQ(doc.plainTitle(), "x.jcd");
  EXPECT_EQ(doc.model().Progress(), 100);
  doc.enterNumbersEditing();
  EXPECT_EQ(doc.title(), "x.jcd");
}

TEST_F(DocModes, CommandRulesFollowTheState) {
  struct Case {
    Command id;
    CommandState picture, clues, solving, paused;
  };
  using enum Command;
  const CommandState off{false, false}, on{true, false}, onChecked{true, true};
  const Case cases[] = {
      {StartSolve, on, on, on, on},
      {ContinueSolve, off, off, on, on},
      {StopSolve, off, off, off, off},
      {SolveByHand, on, on, onChecked, onChecked},
      {EditPicture, onChecked, on, on, on},
      {EditNumbers, on, onChecked, on, on},
      {Pause, off, off, on, onChecked},
      {GuessMode, off, off, on, on},
      {Hint, off, off, on, on},
      {ImportPicture, on, off, off, off},
      {SelectAll, on, off, off, off},
      {FullAnalysis, onChecked, onChecked, onChecked, onChecked},
  };
  for (const Case &c : cases) {
    SetPicture(doc, kPicture);
    doc.enterPictureEditing();
    EXPECT_EQ(doc.commandState(c.id), c.picture) << CommandId(c.id);
    doc.enterNumbersEditing();
    EXPECT_EQ(doc.commandState(c.id), c.clues) << CommandId(c.id);
    doc.enterSolving(&view);
    EXPECT_EQ(doc.commandState(c.id), c.solving) << CommandId(c.id);
    doc.toggleTimerPause();
    EXPECT_EQ(doc.commandState(c.id), c.paused) << CommandId(c.id);
    doc.toggleTimerPause();
    doc.editNumbers = false;
  }
  // The clock pane is enabled in every mode.
  SetPicture(doc, kPicture);
  doc.enterPictureEditing();
  EXPECT_EQ(doc.paneState(StatusPane::Clock), on);
  doc.enterNumbersEditing();
  EXPECT_EQ(doc.paneState(StatusPane::Clock), on);
  doc.enterSolving(&view);
  EXPECT_EQ(doc.paneState(StatusPane::Clock), on);
  doc.toggleTimerPause();
  EXPECT_EQ(doc.paneState(StatusPane::Clock), on);
  doc.toggleTimerPause();
  doc.editNumbers = false;
  EXPECT_EQ(doc.defaultMenu(), kSolvingMenu);
  doc.enterPictureEditing();
  EXPECT_EQ(doc.defaultMenu(), kEditingMenu);
  doc.toggleFullAnalysis();
  EXPECT_FALSE(doc.model().searchEnabled);
}

TEST_F(DocModes, LeavingSolvingModeIsUndoableButNoChangeToSave) {
  SetPicture(doc, kPicture);
  const Grid picture = doc.model().grid;
  doc.enterSolving(&view);
  doc.setModified(false);  // the game as it was saved
  doc.enterPictureEditing();
  EXPECT_FALSE(doc.isModified());
  EXPECT_EQ(doc.model().grid, picture);
  EXPECT_TRUE(doc.canUndo());
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.model().solvingMode) << "undo goes back into the game";
  doc.setModified(false);
  doc.enterNumbersEditing();
  EXPECT_FALSE(doc.isModified());
}

TEST_F(DocModes, PropertiesAreStoredOnOk) {
  doc.editProperties();
  EXPECT_EQ(doc.summary.title, "Заголовок");
  EXPECT_TRUE(doc.isModified());
}

TEST_F(DocModes, ANewDocumentStartsFresh) {
  doc.enterSolving(&view);
  doc.pushUndoState();
  doc.newDocument();
  EXPECT_EQ(doc.title(), "Безымянный");
  EXPECT_EQ(ModeOf(doc), Mode::Picture);
  EXPECT_EQ(doc.model().width, 15);
  EXPECT_FALSE(doc.model().HasGrid());
  EXPECT_EQ(doc.undoCount(), 0u);
  EXPECT_EQ(doc.summary.author, "Тестер");
  EXPECT_EQ(doc.summary.comments, "Создано в программе Quadrill: https://kelvarin.example.org/quadrill");
  EXPECT_EQ(doc.summary.created, (static_cast<uint64_t>(f.env.now) + 11644473600u) * 10000000u);
  EXPECT_FALSE(doc.isModified());
}

}  // namespace
