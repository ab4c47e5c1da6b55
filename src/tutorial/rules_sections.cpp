// The table of the rules dialog's sections and test-page units, and moving between the sections.
#include "tutorial/rules_sections.h"

namespace quadrill {

namespace {

constexpr RulesSection kSections[kRulesSectionCount] = {
    {1330, StrId::RulesSectionIntro, "TUTORIAL_INTRO.HTM"},
    {1333, StrId::RulesSectionRules, "TUTORIAL_RULES.HTM"},
    {1334, StrId::RulesSectionHowToPlay, "TUTORIAL_HOWTOPLAY.HTM"},
    {1331, StrId::RulesSectionStrategy, "TUTORIAL_STRATEGY.HTM"},
    {1365, StrId::RulesSectionTest1, "", 1},
    {1332, StrId::RulesSectionColoured, "TUTORIAL_COLORED_PUZZLES.HTM"},
    {1366, StrId::RulesSectionTest2, "", 2},
    {1360, StrId::RulesSectionAfterword, "TUTORIAL_AFTERWORD.HTM"},
};

constexpr ExampleUnit kPage1[] = {
    {"TUTORIAL_TESTYOURSELF_PAGE1.HTM", 1368, 1369, 1372, 1373, 1374, ExampleId::T1},
    {"TUTORIAL_TESTYOURSELF_PAGE2.HTM", 1370, 1371, 1376, 1375, 1377, ExampleId::T2},
    {"TUTORIAL_TESTYOURSELF_PAGE3.HTM", 1378, 1382, 1379, 1380, 1381, ExampleId::T3},
};

constexpr ExampleUnit kPage2[] = {
    {"TUTORIAL_TESTYOURSELFCOL_PAGE1.HTM", 1368, 1369, 1372, 1373, 1374, ExampleId::C1, 1384, 12},
    {"TUTORIAL_TESTYOURSELFCOL_PAGE2.HTM", 1370, 1371, 1376, 1375, 1377, ExampleId::C2, 1045, 0},
};

}  // namespace

std::span<const RulesSection> RulesSections() {
  return kSections;
}

int TestPageSection(int testPage) {
  for (int i = 0; i < kRulesSectionCount; ++i)
    if (kSections[i].testPage == testPage) return i;
  return -1;
}

std::span<const ExampleUnit> TestPageUnits(int testPage) {
  if (testPage == 1) return kPage1;
  if (testPage == 2) return kPage2;
  return {};
}

bool RulesNavigation::Select(int index) {
  if (index < 0 || index >= kRulesSectionCount) return false;
  pageIndex_ = index;
  return true;
}

bool RulesNavigation::Next() {
  return pageIndex_ < kRulesSectionCount - 1 && Select(pageIndex_ + 1);
}

bool RulesNavigation::Back() {
  return pageIndex_ > 0 && Select(pageIndex_ - 1);
}

}  // namespace quadrill
