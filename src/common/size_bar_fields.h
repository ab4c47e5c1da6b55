// The fields of the "Размеры и масштаб" bar: what its lists offer, the ranges its fields accept
// and how the zoom text is read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quadrill {

// The bar's fields, in the order the bar shows them.
enum class SizeField { Width, Height, RowClues, ColumnClues };

struct SizeFieldRange {
  int low;
  int high;
};
// The values a field accepts: 2-80 for the sides, 1-40 for the clue counts.
SizeFieldRange SizeFieldLimits(SizeField field);
// The sides the width and height lists offer: 10, 15, ... 80.
std::vector<int> OfferedSides();

// The zoom list's entries: nine percentages, then the three fits.
enum class ZoomEntry { Percent, FitWidth, FitHeight, FitWhole };
struct ZoomListEntry {
  ZoomEntry kind;
  int percent;  // for Percent
};
std::vector<ZoomListEntry> ZoomListEntries();
// "%ld%%".
std::string ZoomPercentText(int percent);

// A field's text as a whole number (spaces around it allowed), when it is one.
std::optional<int> ParseFieldNumber(std::string_view text);

// What the four size fields hold.
struct SizeFieldValues {
  int width = 0;
  int height = 0;
  int rowClues = 0;  // "Чисел слева"
  int columnClues = 0;  // "Чисел сверху"
  bool operator==(const SizeFieldValues &) const = default;
};
// The first field whose text is not a number in its range, with that range; none when all
// four are good (`out` then holds them).
struct SizeFieldError {
  SizeField field;
  SizeFieldRange range;
};
std::optional<SizeFieldError> CheckSizeFields(std::string_view width, std::string_view height,
                                              std::string_view rowClues, std::string_view columnClues,
                                              SizeFieldValues &out);

// The zoom of a zoom text: its digits read as a number; no digits, or a number outside
// 1-500, gives 100.
int ZoomFromText(std::string_view text);

}  // namespace quadrill
