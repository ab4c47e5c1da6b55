// The undo history: whole-model states, the limit of 100, and the undo and redo rules.
#include <gtest/gtest.h>

#include <random>

#include "document/puzzle_doc_fakes.h"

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
    doc.Cell(0, 0) = static_cast<uint8_t>(edits % 15);
    doc.Cell(0, 1) = static_cast<uint8_t>(edits / 15 % 15);
    doc.hintRowsNext = edits % 2 == 0;
  }
  // Which edit the model shows (0: none yet).
  int Shown() const { return doc.Cell(0, 0) == cell::White ? 0 : doc.Cell(0, 0) + 15 * doc.Cell(0, 1); }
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

TEST_F(DocUndo, AnUndoStateRestoresTheWholeModelAndResetsTheKind) {
  doc.fileKind = FileKind::Jc;
  doc.SaveSnapshot();
  doc.variants.push_back(Grid(16, 3));
  doc.rowLines[1].clues.push_back({2, 0, true});
  const PuzzleModel before = doc;
  doc.pushUndoState();
  EXPECT_EQ(doc.fileKind, FileKind::Native);
  SetPicture(doc, {"###", "###"});
  doc.undo();
  EXPECT_EQ(doc.width, before.width);
  EXPECT_EQ(doc.grid, before.grid);
  EXPECT_EQ(doc.variants, before.variants);
  EXPECT_EQ(doc.snapshot, before.snapshot);
  EXPECT_EQ(doc.rowLines[1].clues, before.rowLines[1].clues);
}

}  // namespace
