// The seven statistics page rows and their script calls.
#include "library/player_stats.h"

#include <gtest/gtest.h>

#include <clocale>

using namespace quadrill;

namespace {

std::vector<std::string> Calls(const PlayerRecord &p) {
  std::vector<std::string> calls;
  for (const auto &row : StatisticsValues(p)) calls.push_back(StatisticsScriptCall(row));
  return calls;
}

TEST(PlayerStats, AFreshPlayerShowsZeros) {
  EXPECT_EQ(Calls(PlayerRecord{}), (std::vector<std::string>{
                                       R"(SetSolvedPuzzlesVals("0", "0", "0");)",
                                       R"(SetPixelsInSolvedPuzzlesVals("0", "0", "0");)",
                                       R"(SetElapsedTimeVals("0:00:00", "0:00:00", "0:00:00");)",
                                       R"(SetAverageSizeVals("0", "0", "0");)",
                                       R"(SetPixelsMinuteVals("0.00", "0.00", "0.00");)",
                                       R"(SetSecondsPixelVals("0.00", "0.00", "0.00");)",
                                       R"(SetMinutesPuzzleVals("0.00", "0.00", "0.00");)",
                                   }));
}

TEST(PlayerStats, OneTenByTwentyPuzzleIn130Seconds) {
  PlayerRecord p;
  p.recordSolved({10, 20, 2}, 130);
  EXPECT_EQ(Calls(p), (std::vector<std::string>{
                          R"(SetSolvedPuzzlesVals("1", "0", "1");)",
                          R"(SetPixelsInSolvedPuzzlesVals("200", "0", "200");)",
                          R"(SetElapsedTimeVals("0:02:10", "0:00:00", "0:02:10");)",
                          R"(SetAverageSizeVals("10x20", "0", "10x20");)",
                          R"(SetPixelsMinuteVals("92.31", "0.00", "92.31");)",
                          R"(SetSecondsPixelVals("0.65", "0.00", "0.65");)",
                          R"(SetMinutesPuzzleVals("2.17", "0.00", "2.17");)",
                      }));
}

TEST(PlayerStats, TwoSolvedPuzzlesOneOfEachKind) {
  PlayerRecord p;
  p.recordSolved({10, 20, 2}, 130);
  p.recordSolved({15, 15, 4}, 3600);
  EXPECT_EQ(Calls(p), (std::vector<std::string>{
                          R"(SetSolvedPuzzlesVals("1", "1", "2");)",
                          R"(SetPixelsInSolvedPuzzlesVals("200", "225", "425");)",
                          R"(SetElapsedTimeVals("0:02:10", "1:00:00", "1:02:10");)",
                          R"(SetAverageSizeVals("10x20", "15x15", "12x17");)",
                          R"(SetPixelsMinuteVals("92.31", "3.75", "6.84");)",
                          R"(SetSecondsPixelVals("0.65", "16.00", "8.78");)",
                          R"(SetMinutesPuzzleVals("2.17", "60.00", "31.08");)",
                      }));
}

TEST(PlayerStats, TotalsCombineBothKinds) {
  PlayerRecord p;
  p.recordSolved({10, 20, 2}, 130);
  p.recordSolved({15, 15, 4}, 3600);
  p.recordSolved({20, 10, 4}, 240);
  const auto rows = StatisticsValues(p);
  EXPECT_EQ(rows[0].total, "3");
  EXPECT_EQ(rows[1].colour, "425");
  EXPECT_EQ(rows[2].colour, "1:04:00");
  EXPECT_EQ(rows[3].colour, "17x12") << "sizes are averaged with integer division";
  EXPECT_EQ(rows[3].total, "15x15");
  EXPECT_EQ(rows[4].total, "9.45") << "625 pixels in 3970 s";
  EXPECT_EQ(rows[6].total, "22.06");
}

TEST(PlayerStats, SpeedsUseAPointInAnyLocale) {
  PlayerRecord p;
  p.recordSolved({10, 20, 2}, 130);
  const char *previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  // Only meaningful where a locale with a decimal comma is installed.
  if (!std::setlocale(LC_NUMERIC, "ru_RU.UTF-8") && !std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma";
  const std::string text = StatisticsValues(p)[4].bw;
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "92.31");
}

}  // namespace
