// The figures of the statistics bar: what a puzzle being solved shows, as the bar's texts.
#pragma once

#include <cstdint>
#include <string>

namespace quadrill {

struct StatisticsFigures {
  int filledPercent = 0;  // the share of known cells
  int solvedPercent = 0;  // the share of clues the last check of all lines found done
  int rowErrors = 0;      // lines whose cells contradict their clues
  int columnErrors = 0;
  int variants = 0;  // solutions the solver stored
  int64_t elapsedSeconds = 0;
};

struct StatisticsTexts {
  std::string filled, solved, rowErrors, columnErrors, variants, elapsed;
  bool operator==(const StatisticsTexts &) const = default;
};

// Percentages as "37%", counts as numbers, the time as "h:mm:ss".
StatisticsTexts FormatStatistics(const StatisticsFigures &f);

}  // namespace quadrill
