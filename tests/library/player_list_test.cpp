// Player list rules, its stored section, solved-puzzle totals and the achievements table order.
#include "library/player_list.h"

#include <gtest/gtest.h>

#include "formats/archive.h"

using namespace quadrill;

namespace {

std::vector<std::string> Names(const PlayerList &list) {
  std::vector<std::string> names;
  for (const auto &p : list.players()) names.push_back(p.name);
  return names;
}

TEST(PlayerList, DefaultNamesTakeTheFirstFreeNumber) {
  PlayerList list;
  EXPECT_EQ(list.makeDefaultName(), "Игрок 1");
  PlayerRecord *first = list.addPlayer("Игрок 1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(list.current(), first) << "the first player becomes current";
  list.addPlayer("Игрок 3");
  EXPECT_EQ(list.makeDefaultName(), "Игрок 2");
  list.addPlayer("Игрок 2");
  EXPECT_EQ(list.makeDefaultName(), "Игрок 4");
  EXPECT_EQ(list.current(), first);
}

TEST(PlayerList, AddRemoveAndRenameKeepNamesUniqueAndTheCurrentPlayer) {
  PlayerList list;
  PlayerRecord *a = list.addPlayer("Аня");
  PlayerRecord *b = list.addPlayer("Боря");
  EXPECT_EQ(list.addPlayer("Аня"), nullptr);
  EXPECT_FALSE(list.removePlayer(a)) << "the current player stays";
  struct Case {
    const char *name;
    bool ok;
    const char *after;
  };
  for (const Case c : {Case{"", false, "Боря"}, Case{"Боря", true, "Боря"}, Case{"Аня", false, "Боря"},
                       Case{"аня", true, "аня"}, Case{"Вера", true, "Вера"}}) {
    EXPECT_EQ(list.renamePlayer(b, c.name), c.ok) << c.name;
    EXPECT_EQ(b->name, c.after);
  }
  list.setCurrent(b);
  list.setCurrent(nullptr);
  EXPECT_EQ(list.indexOfCurrent(), 1u);
  EXPECT_TRUE(list.removePlayer(a));
  EXPECT_EQ(Names(list), std::vector<std::string>{"Вера"});
  EXPECT_EQ(list.indexOfCurrent(), 0u);
}

TEST(PlayerList, SectionLayoutIsCountIndexThenRecords) {
  PlayerList list;
  list.addPlayer("A");
  PlayerRecord *b = list.addPlayer("Б");
  b->solvedBw = 1;
  b->solvedCol = 2;
  b->pixelsBw = 3;
  b->pixelsCol = 4;
  b->secondsBw = -5;
  b->secondsCol = 6;
  b->sizeSumBw = {7, 8};
  b->sizeSumCol = {9, 10};
  list.setCurrent(b);
  ArchiveWriter w;
  list.serialize(w);
  const std::vector<uint8_t> &bytes = w.Data();
  ASSERT_EQ(bytes.size(), 8u + 2 * (2 + 40));
  EXPECT_EQ(bytes[0], 2);
  EXPECT_EQ(bytes[4], 1);
  EXPECT_EQ(bytes[8], 1);
  EXPECT_EQ(bytes[9], 'A');
  const size_t second = 8 + 42;
  EXPECT_EQ(bytes[second], 1);
  EXPECT_EQ(bytes[second + 1], 0xC1) << "Б in code page 1251";
  for (int field = 0; field < 10; ++field) {
    const int want = field == 4 ? -5 : field + 1;
    EXPECT_EQ(static_cast<int8_t>(bytes[second + 2 + 4 * static_cast<size_t>(field)]), want) << field;
  }

  PlayerList back;
  back.addPlayer("старый");
  ArchiveReader in(bytes);
  ASSERT_TRUE(back.deserialize(in));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(Names(back), (std::vector<std::string>{"A", "Б"}));
  // A time is seconds spent: a negative one, which only a damaged blob holds, reads as none.
  PlayerRecord want = *b;
  want.secondsBw = 0;
  EXPECT_EQ(*back.current(), want);
}

TEST(PlayerList, ACutOrUnsoundSectionChangesNothing) {
  PlayerList list;
  list.addPlayer("Игрок 1");
  list.addPlayer("Игрок 2");
  ArchiveWriter w;
  list.serialize(w);
  const std::vector<uint8_t> bytes = w.Data();
  for (size_t n = 0; n < bytes.size(); ++n) {
    PlayerList target;
    target.addPlayer("свой");
    ArchiveReader in(std::span(bytes.data(), n));
    EXPECT_FALSE(target.deserialize(in)) << n;
    EXPECT_EQ(Names(target), std::vector<std::string>{"свой"});
    EXPECT_EQ(target.current()->name, "свой");
  }
  std::vector<uint8_t> twins = bytes;
  twins[bytes.size() - 40 - 1] = '1';  // the second name's last character: "Игрок 1" twice
  PlayerList target;
  ArchiveReader in(twins);
  EXPECT_FALSE(target.deserialize(in));
  EXPECT_EQ(target.size(), 0u);
}

TEST(PlayerList, AnEmptyListOrAnIndexOutsideStillLeavesACurrentPlayer) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
  };
  std::vector<uint8_t> outside{1, 0, 0, 0, 5, 0, 0, 0, 1, 'Z'};
  outside.resize(outside.size() + 40);
  const Case cases[] = {{{0, 0, 0, 0, 0, 0, 0, 0}, {"Игрок 1"}}, {outside, {"Z"}}};
  for (const Case &c : cases) {
    PlayerList list;
    ArchiveReader in(c.bytes);
    ASSERT_TRUE(list.deserialize(in));
    EXPECT_EQ(Names(list), c.names);
    ASSERT_NE(list.current(), nullptr);
    EXPECT_EQ(list.current(), &list.players().front());
  }
}

TEST(PlayerList, CopiesHaveTheirOwnCurrentPlayer) {
  PlayerList list;
  list.addPlayer("a");
  list.setCurrent(list.addPlayer("b"));
  PlayerList copy = list;
  EXPECT_EQ(copy.current()->name, "b");
  EXPECT_NE(copy.current(), list.current());
  copy.current()->solvedBw = 9;
  EXPECT_EQ(list.current()->solvedBw, 0);
  PlayerList moved = std::move(copy);
  EXPECT_EQ(moved.current()->solvedBw, 9);
}

TEST(PlayerRecord, SolvedPuzzlesCountAsBlackAndWhiteOnlyWithTwoColours) {
  PlayerRecord p;
  p.recordSolved({10, 20, 2}, 130);
  p.recordSolved({5, 6, 3}, 40);
  p.recordSolved({7, 8, 16}, 2);
  PlayerRecord want;
  want.solvedBw = 1;
  want.pixelsBw = 200;
  want.secondsBw = 130;
  want.sizeSumBw = {10, 20};
  want.solvedCol = 2;
  want.pixelsCol = 30 + 56;
  want.secondsCol = 42;
  want.sizeSumCol = {12, 14};
  EXPECT_EQ(p, want);
}

TEST(Achievements, RowsStayInTimeOrderWithOlderRowsFirstAmongEqualTimes) {
  std::vector<AchievementRecord> table;
  const std::pair<const char *, int64_t> rows[] = {{"первый", 300}, {"б", 100}, {"второй", 300}, {"в", 200}};
  std::vector<size_t> positions;
  for (const auto &[name, seconds] : rows) positions.push_back(insertAchievement(table, {name, 0, seconds}));
  EXPECT_EQ(positions, (std::vector<size_t>{0, 0, 2, 1}));
  std::vector<std::string> names;
  for (const auto &r : table) names.push_back(r.name);
  EXPECT_EQ(names, (std::vector<std::string>{"б", "в", "первый", "второй"}));
}

}  // namespace
