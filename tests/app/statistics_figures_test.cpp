// The statistics bar's texts from its figures.
#include "app/statistics_figures.h"

#include <gtest/gtest.h>

namespace quadrill {
namespace {

TEST(StatisticsFiguresTest, FiguresBecomeTheBarsTexts) {
  const struct {
    StatisticsFigures figures;
    StatisticsTexts texts;
  } cases[] = {
      {{}, {"0%", "0%", "0", "0", "0", "0:00:00"}},
      {{37, 100, 2, 11, 5, 3725}, {"37%", "100%", "2", "11", "5", "1:02:05"}},
      {{100, 4, 0, 1, 100, 360000}, {"100%", "4%", "0", "1", "100", "100:00:00"}},
      {{5, 5, 0, 0, 0, -3}, {"5%", "5%", "0", "0", "0", "0:00:00"}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(FormatStatistics(cases[i].figures), cases[i].texts) << i;
}

}  // namespace
}  // namespace quadrill
