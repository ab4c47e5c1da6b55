// Clue typing and the clue cursor's keys, against a model and a recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/tools/clue_cursor.h"

using namespace quadrill;

namespace {

class ClueHost : public ClueEditHost {
 public:
  ClueHost(int width, int height) { model.Resize(width, height); }
  PuzzleModel &Model() override { return model; }
  void PushUndoState() override { undo.push_back(model.rowLines); }
  void MarkModified() override { modified = true; }
  uint8_t CurrentColour() override { return colour; }
  bool AutoJump() const override { return autoJump; }

  PuzzleModel model;
  std::vector<std::vector<ClueLine>> undo;
  bool modified = false;
  uint8_t colour = 0;
  bool autoJump = false;
};

// A row's numbers in reading order.
std::vector<int> Row(const PuzzleModel &m, int r) {
  std::vector<int> out;
  for (const auto &c : m.rowLines[static_cast<size_t>(r)].clues) out.push_back(c.number);
  return out;
}

void Type(ClueCursor &c, ClueHost &h, const std::string &keys) {
  for (const char k : keys) ClueCursorChar(c, h, k);
}

TEST(AddKey, TwoDigitBuffer) {
  struct Case {
    std::string start;
    char key;
    bool result;
    std::string after;
  };
  const std::vector<Case> cases = {
      {"", '1', true, "1"},  {"5", '1', true, "51"}, {"51", '2', true, "51"}, {"25", 8, true, "2"},
      {"2", '.', false, ""}, {"", 8, false, ""},     {"7", 'a', true, "7"},
  };
  for (const auto &tc : cases) {
    std::string b = tc.start;
    EXPECT_EQ(AddKey(b, tc.key), tc.result) << tc.start << " + " << int(tc.key);
    EXPECT_EQ(b, tc.after);
  }
}

TEST(ClueTyping, DigitsOnAClueThenTheBufferIsFull) {
  ClueHost h(60, 3);
  h.model.InsertClue(true, 0, 0, 5, 0, false);
  ClueCursor c;
  ASSERT_TRUE(PlaceClueCursor(c, h.model, true, 0, 0));
  Type(c, h, "1");
  EXPECT_EQ(Row(h.model, 0), std::vector<int>{51});
  Type(c, h, "2");
  EXPECT_EQ(Row(h.model, 0), std::vector<int>{51});
  EXPECT_EQ(h.undo.size(), 2u);
  EXPECT_TRUE(h.modified);
}

TEST(ClueTyping, GapInsertsThenTheSecondDigitJoins) {
  ClueHost h(30, 3);
  h.model.InsertClue(true, 1, 0, 3, 0, false);
  ClueCursor c;
  ASSERT_TRUE(PlaceClueCursor(c, h.model, true, 1, 0));
  ASSERT_TRUE(ClueCursorKey(c, h.model, ClueKey::Enter));
  EXPECT_TRUE(c.gap);
  h.colour = 4;
  Type(c, h, "2");
  EXPECT_EQ(Row(h.model, 1), (std::vector<int>{3, 2})) << "the new clue takes the grid side";
  EXPECT_EQ(h.model.rowLines[1].clues.back().colour, 4);
  EXPECT_FALSE(c.gap);
  Type(c, h, "5");
  EXPECT_EQ(Row(h.model, 1), (std::vector<int>{3, 25}));
  // Backspace takes the last digit, "." the other: the clue goes, and at the end a gap opens.
  Type(c, h, "\b");
  EXPECT_EQ(Row(h.model, 1), (std::vector<int>{3, 2}));
  ASSERT_TRUE(ClueCursorKey(c, h.model, ClueKey::Left));
  Type(c, h, ".");
  EXPECT_EQ(Row(h.model, 1), (std::vector<int>{2}));
  EXPECT_TRUE(c.gap) << "the farthest clue went: a gap at the end";
  // With a gap open Backspace only closes it.
  const size_t undo = h.undo.size();
  Type(c, h, "\b");
  EXPECT_FALSE(c.gap);
  EXPECT_EQ(h.undo.size(), undo);
  EXPECT_EQ(Row(h.model, 1), (std::vector<int>{2}));
}

TEST(ClueTyping, AClueThatNoLongerFitsIsRefused) {
  ClueHost h(10, 2);
  h.model.InsertClue(true, 0, 0, 5, 0, false);
  h.model.InsertClue(true, 0, 1, 3, 0, false);  // 3 5
  ClueCursor c;
  PlaceClueCursor(c, h.model, true, 0, 0);
  Type(c, h, "7");  // 3 57 does not fit ten cells
  EXPECT_EQ(Row(h.model, 0), (std::vector<int>{3, 5}));
  EXPECT_EQ(h.undo.size(), 1u) << "the undo state stays";
  // Nor does a new clue in a full line.
  ClueCursorKey(c, h.model, ClueKey::Enter);
  Type(c, h, "4");
  EXPECT_EQ(Row(h.model, 0), (std::vector<int>{3, 5}));
  EXPECT_TRUE(h.model.rowLines[0].Fits(10));
}

TEST(ClueTyping, AutojumpMovesToTheNextLine) {
  ClueHost h(20, 8);
  h.autoJump = true;
  ClueCursor c;
  ASSERT_TRUE(PlaceClueCursor(c, h.model, true, 4, 0));
  Type(c, h, "12");
  EXPECT_EQ(Row(h.model, 4), std::vector<int>{12});
  EXPECT_EQ(c.line, 5);
  EXPECT_EQ(c.pos, 0);
  // Without the option the cursor stays.
  h.autoJump = false;
  Type(c, h, "13");
  EXPECT_EQ(Row(h.model, 5), std::vector<int>{13});
  EXPECT_EQ(c.line, 5);
}

TEST(ClueCursorKeys, MovesByTable) {
  ClueHost h(10, 5);
  h.model.SetClueAreaSizes(3, 3);
  h.model.InsertClue(true, 1, 0, 4, 0, false);
  h.model.InsertClue(true, 1, 1, 3, 0, false);  // row 1: 3 4, 4 next to the grid
  struct Step {
    ClueKey key;
    bool inRows;
    int line;
    int pos;
    bool gap;
  };
  const std::vector<Step> steps = {
      {ClueKey::Left, true, 1, 1, false},  // onto the 3
      {ClueKey::Left, true, 1, 2, false},  // the free slot: L = 3 leaves room
      {ClueKey::Left, true, 1, 2, false},  // no further
      {ClueKey::Down, true, 2, 0, false},  // row 2 is empty: lowered to its count
      {ClueKey::Up, true, 1, 2, false},    // back at the remembered position
      {ClueKey::Right, true, 1, 1, false},
      {ClueKey::End, true, 4, 0, true},  // past the last row's clues: its free slot, opened
      {ClueKey::Home, true, 0, 0, true},
      {ClueKey::Tab, false, 0, 0, false},  // to column 0 of the column clues
      {ClueKey::Right, false, 1, 0, false},
      {ClueKey::Up, false, 1, 0, false},  // no clue under the cursor: nothing beyond
      {ClueKey::Enter, false, 1, 0, true},
  };
  ClueCursor c;
  ASSERT_TRUE(PlaceClueCursor(c, h.model, true, 1, 0));
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    ClueCursorKey(c, h.model, steps[i].key);
    EXPECT_EQ(c.inRows, steps[i].inRows);
    EXPECT_EQ(c.line, steps[i].line);
    EXPECT_EQ(c.pos, steps[i].pos);
    EXPECT_EQ(c.gap, steps[i].gap);
  }
}

TEST(ClueCursorKeys, EnterOnAFullLineAndPlacing) {
  ClueHost h(10, 3);
  h.model.SetClueAreaSizes(2, 2);
  h.model.InsertClue(true, 0, 0, 1, 0, false);
  h.model.InsertClue(true, 0, 1, 1, 0, false);
  ClueCursor c;
  EXPECT_FALSE(PlaceClueCursor(c, h.model, true, 0, 2)) << "beyond the area";
  EXPECT_FALSE(PlaceClueCursor(c, h.model, true, 1, 1)) << "beyond the free slot";
  EXPECT_FALSE(c.on);
  ASSERT_TRUE(PlaceClueCursor(c, h.model, true, 0, 1));
  EXPECT_FALSE(ClueCursorKey(c, h.model, ClueKey::Enter));
  EXPECT_FALSE(c.gap);
}

}  // namespace
