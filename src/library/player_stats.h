// The players' statistics page values: seven rows of black-and-white, colour and total texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "common/format_text.h"  // DurationText, which the page shows times with
#include "library/player_list.h"

namespace quadrill {

struct StatisticsRow {
  const char *function;  // the page's script function
  std::string bw, colour, total;
};

// Solved puzzles, pixels, time, average size, pixels per minute, seconds per pixel and
// minutes per puzzle, in the page's order.
std::array<StatisticsRow, 7> StatisticsValues(const PlayerRecord &player);

// The script text that sets one row: "SetSolvedPuzzlesVals(\"1\", \"0\", \"1\");".
std::string StatisticsScriptCall(const StatisticsRow &row);

}  // namespace quadrill
