// Statistics page values from a player's totals; counts in integers, speeds in double precision.
#include "library/player_stats.h"

#include "common/format_text.h"
#include "library/page_script.h"

namespace quadrill {

namespace {

std::string Count(int64_t v) {
  return FormatText("%ld", {v});
}

std::string AverageSize(std::pair<int64_t, int64_t> sum, int64_t count) {
  if (count == 0) return "0";
  return FormatText("%ldx%ld", {sum.first / count, sum.second / count});
}

std::string Ratio(double numerator, int64_t denominator) {
  if (denominator == 0) return "0.00";
  return FormatText("%.2f", {numerator / static_cast<double>(denominator)});
}

}  // namespace

std::array<StatisticsRow, 7> StatisticsValues(const PlayerRecord &p) {
  const int64_t solved = int64_t{p.solvedBw} + p.solvedCol;
  const int64_t pixels = int64_t{p.pixelsBw} + p.pixelsCol;
  const int64_t seconds = p.secondsBw + p.secondsCol;
  const std::pair<int64_t, int64_t> sizeSum{int64_t{p.sizeSumBw.first} + p.sizeSumCol.first,
                                            int64_t{p.sizeSumBw.second} + p.sizeSumCol.second};
  auto perMinute = [](int64_t px, int64_t s) { return Ratio(static_cast<double>(px) * 60, s); };
  auto perPixel = [](int64_t s, int64_t px) { return Ratio(static_cast<double>(s), px); };
  auto minutes = [](int64_t s, int64_t n) { return Ratio(static_cast<double>(s) * (1.0 / 60), n); };
  return {{
      {"SetSolvedPuzzlesVals", Count(p.solvedBw), Count(p.solvedCol), Count(solved)},
      {"SetPixelsInSolvedPuzzlesVals", Count(p.pixelsBw), Count(p.pixelsCol), Count(pixels)},
      {"SetElapsedTimeVals", DurationText(p.secondsBw), DurationText(p.secondsCol), DurationText(seconds)},
      {"SetAverageSizeVals", AverageSize(p.sizeSumBw, p.solvedBw), AverageSize(p.sizeSumCol, p.solvedCol),
       AverageSize(sizeSum, solved)},
      {"SetPixelsMinuteVals", perMinute(p.pixelsBw, p.secondsBw), perMinute(p.pixelsCol, p.secondsCol),
       perMinute(pixels, seconds)},
      {"SetSecondsPixelVals", perPixel(p.secondsBw, p.pixelsBw), perPixel(p.secondsCol, p.pixelsCol),
       perPixel(seconds, pixels)},
      {"SetMinutesPuzzleVals", minutes(p.secondsBw, p.solvedBw), minutes(p.secondsCol, p.solvedCol),
       minutes(seconds, solved)},
  }};
}

std::string StatisticsScriptCall(const StatisticsRow &row) {
  return std::string(row.function) + "(" + JsStringLiteral(row.bw) + ", " + JsStringLiteral(row.colour) + ", " +
         JsStringLiteral(row.total) + ");";
}

}  // namespace quadrill
