// The statistics bar's texts.
#include "app/statistics_figures.h"

#include "common/format_text.h"

namespace quadrill {

StatisticsTexts FormatStatistics(const StatisticsFigures &f) {
  StatisticsTexts t;
  t.filled = FormatStr(StrId::StatsPercent, {f.filledPercent});
  t.solved = FormatStr(StrId::StatsPercent, {f.solvedPercent});
  t.rowErrors = std::to_string(f.rowErrors);
  t.columnErrors = std::to_string(f.columnErrors);
  t.variants = std::to_string(f.variants);
  t.elapsed = DurationText(f.elapsedSeconds);
  return t;
}

}  // namespace quadrill
