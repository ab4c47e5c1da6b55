// The rules dialog's sections in their order, the test pages' units, and moving with "Далее >>" and "<< Назад".
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tutorial/rules_sections.h"

namespace quadrill {
namespace {

TEST(RulesSections, EightInTheRadioGroupsOrder) {
  const std::vector<std::pair<int, std::string>> want = {
      {1330, "Введение"}, {1333, "Правила"},     {1334, "Как играть"}, {1331, "Стратегия"},
      {1365, "Тест № 1"}, {1332, "Цветные я/к"}, {1366, "Тест № 2"},   {1360, "Заключение"}};
  ASSERT_EQ(RulesSections().size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(RulesSections()[i].buttonId, want[i].first);
    EXPECT_EQ(std::string(Str(RulesSections()[i].caption)), want[i].second);
    // A section is an HTML page or a test page, never both.
    EXPECT_NE(RulesSections()[i].page.empty(), RulesSections()[i].testPage == 0) << i;
  }
  EXPECT_EQ(TestPageSection(1), 4);
  EXPECT_EQ(TestPageSection(2), 6);
  EXPECT_EQ(TestPageSection(3), -1);
}

TEST(RulesSections, TestPagesHoldTheirPuzzlesWithDistinctControls) {
  ASSERT_EQ(TestPageUnits(1).size(), 3u);
  ASSERT_EQ(TestPageUnits(2).size(), 2u);
  EXPECT_TRUE(TestPageUnits(0).empty());
  const ExampleId want[2][3] = {{ExampleId::T1, ExampleId::T2, ExampleId::T3}, {ExampleId::C1, ExampleId::C2}};
  for (int page = 1; page <= 2; ++page) {
    std::set<int> ids;
    size_t n = 0;
    for (const ExampleUnit &u : TestPageUnits(page)) {
      EXPECT_EQ(u.puzzle, want[page - 1][n]);
      for (int id : {u.stripId, u.hostId, u.restartId, u.hintId, u.undoId}) EXPECT_TRUE(ids.insert(id).second) << id;
      EXPECT_EQ(u.swatchId != 0, page == 2);
      ++n;
    }
  }
  EXPECT_EQ(TestPageUnits(2)[0].startColour, 12) << "the first colour unit starts in blue";
  EXPECT_EQ(TestPageUnits(2)[1].startColour, 0) << "the second in black";
}

TEST(RulesNavigation, NextAndBackStopAtTheEndsAndTheButtonsFollow) {
  RulesNavigation nav;
  EXPECT_EQ(nav.pageIndex(), 0);
  EXPECT_FALSE(nav.BackEnabled());
  EXPECT_TRUE(nav.NextShown());
  EXPECT_FALSE(nav.Back());
  for (int i = 1; i < kRulesSectionCount; ++i) {
    EXPECT_TRUE(nav.Next());
    EXPECT_EQ(nav.pageIndex(), i);
    EXPECT_TRUE(nav.BackEnabled());
    EXPECT_EQ(nav.DoneShown(), i == kRulesSectionCount - 1);
    EXPECT_NE(nav.DoneShown(), nav.NextShown());
  }
  EXPECT_FALSE(nav.Next()) << "no section after the closing one";
  EXPECT_EQ(nav.pageIndex(), 7);
  EXPECT_TRUE(nav.Back());
  EXPECT_EQ(nav.pageIndex(), 6);
  EXPECT_TRUE(nav.NextShown());
}

TEST(RulesNavigation, SelectTakesAnySectionAndRefusesOthers) {
  RulesNavigation nav;
  EXPECT_TRUE(nav.Select(4));
  EXPECT_EQ(nav.pageIndex(), 4);
  EXPECT_TRUE(nav.BackEnabled());
  for (int bad : {-1, 8, 100}) {
    EXPECT_FALSE(nav.Select(bad));
    EXPECT_EQ(nav.pageIndex(), 4);
  }
  EXPECT_TRUE(nav.Select(0));
  EXPECT_FALSE(nav.BackEnabled());
}

}  // namespace
}  // namespace quadrill
