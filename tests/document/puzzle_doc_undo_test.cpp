// The undo history: whole-model states, the limit of 100, and the undo and redo rules.
#include <gtest/gtest.h>

#include <random>

#include "document/puzzle_doc_fakes.h"
#include "model/model_state.h"

using namespace quadrill;
using namespace quadrill::testing;

namespace {

class DocUndo : public ::testing::Test {
 protected:
  DocFixture f;
  CPuzzleDoc doc{f.Services()};
  TestView view;
  int edits = 0;

  void SetUp() override {
    doc.addView(&view);
    SetPicture(doc, {"....", "....", "....", "...."});
  }
  // One edit as the tools make it: an undo state first, then a change only this edit makes.
  void Edit() {
    doc.pushUndoState();
    ++edits;
    doc.model().Cell(0, 0) = static_cast<uint8_t>(edits % 15);
    doc.model().Cell(0, 1) = static_cast<uint8_t>(edits / 15 % 15);
    doc.hintRowsNext = edits % 2 == 0;
  }
  // Which edit the model shows (0: none yet).
  int Shown() const { return doc.model().Cell(0, 0) == cell::White ? 0 : doc.model().Cell(0, 0) + 15 * doc.model().Cell(0, 1); }
};

TEST_F(DocUndo, UndoAndRedoWalkTheEditsBothWays) {
  for (int i = 0; i < 5; ++i) Edit();
  EXPECT_TRUE(doc.canUndo());
  EXPECT_FALSE(doc.canRedo());
  for (int want = 4; want >= 0; --want) {
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(Shown(), want);
    EXPECT_EQ(doc.hintRowsNext, want == 0 || want % 2 == 0) << "hintRowsNext travels with the state";
  }
  EXPECT_FALSE(doc.canUndo());
  EXPECT_FALSE(doc.undo());
  for (int want = 1; want <= 5; ++want) {
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(Shown(), want);
  }
  EXPECT_FALSE(doc.canRedo());
  EXPECT_GE(view.cancels, 10) << "tool operations are cancelled first";
}

// The history against a plain list of states with a cursor, for random mixes of edits,
// undos and redos that stay below the limit.
TEST_F(DocUndo, BehavesLikeAListOfStatesWithACursor) {
  std::mt19937 random(11);
  for (int round = 0; round < 40; ++round) {
    doc.clearUndo();
    edits = 0;
    SetPicture(doc, {"....", "....", "....", "...."});
    std::vector<int> states{0};
    size_t cursor = 0;
    for (int step = 0; step < 40; ++step) {
      const unsigned op = random() % 3;
      if (op == 0) {
        Edit();
        states.resize(cursor + 1);
        states.push_back(edits);
        ++cursor;
      } else if (op == 1) {
        EXPECT_EQ(doc.undo(), cursor > 0);
        if (cursor > 0) --cursor;
      } else {
        EXPECT_EQ(doc.redo(), cursor + 1 < states.size());
        if (cursor + 1 < states.size()) ++cursor;
      }
      ASSERT_EQ(Shown(), states[cursor]) << round << " " << step;
      ASSERT_EQ(doc.canUndo(), cursor > 0);
      ASSERT_EQ(doc.canRedo(), cursor + 1 < states.size());
    }
  }
}

TEST_F(DocUndo, TheHistoryHoldsAtMostAHundredStates) {
  for (int i = 0; i < 100; ++i) Edit();
  EXPECT_EQ(doc.undoCount(), 100u);
  Edit();
  EXPECT_EQ(doc.undoCount(), 100u) << "the 101st edit drops the oldest";
  int undos = 0;
  while (doc.undo()) {
    ++undos;
    ASSERT_LE(doc.undoCount(), 100u);
  }
  // The first undo also keeps the state it leaves, which drops one more of the oldest.
  EXPECT_EQ(undos, 99);
  EXPECT_EQ(Shown(), 2);
  while (doc.redo()) {
  }
  EXPECT_EQ(Shown(), 101);
}

TEST_F(DocUndo, UndoAndRedoWaitWhileTheClockIsPaused) {
  doc.enterSolving(&view);
  Edit();
  Edit();
  doc.undo();
  doc.toggleTimerPause();
  EXPECT_FALSE(doc.canUndo());
  EXPECT_FALSE(doc.canRedo());
  EXPECT_FALSE(doc.commandState(Command::Undo).enabled);
  doc.toggleTimerPause();
  EXPECT_TRUE(doc.commandState(Command::Undo).enabled);
  EXPECT_TRUE(doc.commandState(Command::Redo).enabled);
}

TEST_F(DocUndo, AnUndoStateRestoresTheWholeModelAndKeepsTheKind) {
  doc.fileKind = FileKind::Jc;
  doc.model().SaveSnapshot();
  doc.model().variants.push_back(Grid(16, 3));
  doc.model().rowLines[1].clues.push_back({2, 0, true});
  const PuzzleModel before = doc.model();
  doc.pushUndoState();
  EXPECT_EQ(doc.fileKind, FileKind::Jc);
  SetPicture(doc, {"###", "###"});
  doc.undo();
  EXPECT_EQ(doc.model().width, before.width);
  EXPECT_EQ(doc.model().grid, before.grid);
  EXPECT_EQ(doc.model().variants, before.variants);
  EXPECT_EQ(doc.model().snapshot, before.snapshot);
  EXPECT_EQ(doc.model().rowLines[1].clues, before.rowLines[1].clues);
}

// No field is listed by hand: whatever a random sequence of operations does to the model,
// undoing all of it and redoing all of it again passes through the very same states.
TEST_F(DocUndo, RandomEditsUndoAndRedoByteForByte) {
  std::mt19937 rng(20261218);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 40; ++round) {
    doc.clearUndo();
    SetPicture(doc, {"#..#.", ".##..", "..#.#", "#...#"});
    doc.model().ComputeCluesFromPicture();
    std::vector<std::vector<uint8_t>> states{SerializeModelState(doc.model())};
    const int steps = 1 + pick(12);
    for (int i = 0; i < steps; ++i) {
      doc.pushUndoState();
      PuzzleModel &m = doc.model();
      switch (pick(9)) {
        case 0:
          m.GetGrid(true)[static_cast<size_t>(pick(m.width * m.height))] = static_cast<uint8_t>(pick(16));
          break;
        case 1:
          m.ComputeCluesFromPicture();
          break;
        case 2:
          m.Resize(2 + pick(7), 2 + pick(7));
          break;
        case 3:
          m.SetClueAreaSizes(1 + pick(6), 1 + pick(6));
          break;
        case 4:
          m.InsertClue(pick(2) == 0, 0, 0, 1 + pick(3), static_cast<uint8_t>(pick(3)), pick(2) == 0);
          break;
        case 5:
          m.SaveSnapshot();
          m.solvingMode = true;
          m.variants.push_front(Grid(static_cast<size_t>(m.width * m.height), static_cast<uint8_t>(pick(15))));
          break;
        case 6:
          m.CrossOutUnknown();
          m.ComputeFillPercent(false);
          break;
        case 7:
          m.rowErrors = pick(5);
          m.colErrors = pick(5);
          m.solvedPercent = pick(101);
          if (m.Line(true, 0)) m.Line(true, 0)->error = pick(2) == 0;
          break;
        default:
          m.ClearVariants();
          m.FreeGrid();
          break;
      }
      states.push_back(SerializeModelState(m));
    }
    for (int i = steps - 1; i >= 0; --i) {
      ASSERT_TRUE(doc.undo()) << "round " << round << ", undo to state " << i;
      ASSERT_EQ(SerializeModelState(doc.model()), states[static_cast<size_t>(i)]) << "round " << round;
    }
    EXPECT_FALSE(doc.canUndo());
    for (int i = 1; i <= steps; ++i) {
      ASSERT_TRUE(doc.redo()) << "round " << round << ", redo to state " << i;
      ASSERT_EQ(SerializeModelState(doc.model()), states[static_cast<size_t>(i)]) << "round " << round;
    }
    EXPECT_FALSE(doc.canRedo());
  }
}

// The state holds every part of the puzzle: a change of any one of them shows in the bytes,
// and bytes that were cut short are refused without touching the model.
TEST(ModelState, EveryFieldCountsAndShortStatesAreRefused) {
  PuzzleModel base;
  base.Resize(3, 2);
  base.GetGrid(true);
  const std::vector<uint8_t> bytes = SerializeModelState(base);
  const std::vector<std::function<void(PuzzleModel &)>> changes = {
      [](PuzzleModel &m) { m.rowLines[0].clues.push_back({1, 0, false}); },
      [](PuzzleModel &m) { m.colLines[1].error = true; },
      [](PuzzleModel &m) { m.rowClueSlots = 7; },
      [](PuzzleModel &m) { m.colClueSlots = 7; },
      [](PuzzleModel &m) { m.grid[2] = 0; },
      [](PuzzleModel &m) { m.width = 9; },
      [](PuzzleModel &m) { m.height = 9; },
      [](PuzzleModel &m) { m.knownCells = 4; },
      [](PuzzleModel &m) { m.solvingMode = true; },
      [](PuzzleModel &m) { m.progressPercent = 40; },
      [](PuzzleModel &m) { m.variants.push_back(Grid(6, 1)); },
      [](PuzzleModel &m) { m.snapshot.push_back(Grid(6, 1)); },
      [](PuzzleModel &m) { m.rowErrors = 1; },
      [](PuzzleModel &m) { m.colErrors = 1; },
      [](PuzzleModel &m) { m.solvedPercent = 3; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    PuzzleModel m = base;
    changes[i](m);
    const std::vector<uint8_t> changed = SerializeModelState(m);
    EXPECT_NE(changed, bytes) << "change " << i;
    PuzzleModel back = base;
    ASSERT_TRUE(RestoreModelState(changed, back)) << "change " << i;
    EXPECT_EQ(SerializeModelState(back), changed) << "change " << i;
  }
  PuzzleModel target;
  const std::vector<uint8_t> before = SerializeModelState(target);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ASSERT_FALSE(RestoreModelState(std::span(bytes).first(cut), target)) << cut;
    ASSERT_EQ(SerializeModelState(target), before);
  }
}

}  // namespace

// Undo and redo change the puzzle as much as an edit does. A document saved after an edit and
// then undone no longer matches its file: unmarked, it would close without asking and the
// file would keep the edit the player took back.
TEST_F(DocUndo, UndoAndRedoAfterASaveMarkTheDocumentModified) {
  Edit();
  doc.setModified(false);  // as a save leaves it
  ASSERT_TRUE(doc.undo());
  EXPECT_TRUE(doc.isModified());
  doc.setModified(false);
  ASSERT_TRUE(doc.redo());
  EXPECT_TRUE(doc.isModified());
}
