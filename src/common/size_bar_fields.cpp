// The size bar's offered values, ranges and the reading of its texts.
#include "common/size_bar_fields.h"

#include <cctype>

#include "common/format_text.h"

namespace quadrill {

namespace {

constexpr int kZoomMin = 1, kZoomMax = 500, kZoomDefault = 100;
constexpr int kPercents[] = {10, 25, 50, 75, 100, 150, 200, 250, 500};

}  // namespace

SizeFieldRange SizeFieldLimits(SizeField field) {
  switch (field) {
    case SizeField::Width:
    case SizeField::Height:
      return {2, 80};
    case SizeField::RowClues:
    case SizeField::ColumnClues:
      break;
  }
  return {1, 40};
}

std::vector<int> OfferedSides() {
  std::vector<int> out;
  for (int n = 10; n <= 80; n += 5) out.push_back(n);
  return out;
}

std::vector<ZoomListEntry> ZoomListEntries() {
  std::vector<ZoomListEntry> out;
  for (int p : kPercents) out.push_back({ZoomEntry::Percent, p});
  out.push_back({ZoomEntry::FitWidth, 0});
  out.push_back({ZoomEntry::FitHeight, 0});
  out.push_back({ZoomEntry::FitWhole, 0});
  return out;
}

std::string ZoomPercentText(int percent) {
  return FormatText("%ld%%", {static_cast<long>(percent)});
}

std::optional<int> ParseFieldNumber(std::string_view text) {
  size_t i = 0, end = text.size();
  while (i < end && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  while (end > i && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  bool negative = false;
  if (i < end && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  if (i == end) return std::nullopt;
  long long value = 0;
  for (; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 1'000'000'000) return std::nullopt;
  }
  return static_cast<int>(negative ? -value : value);
}

std::optional<SizeFieldError> CheckSizeFields(std::string_view width, std::string_view height,
                                              std::string_view rowClues, std::string_view columnClues,
                                              SizeFieldValues &out) {
  const struct {
    SizeField field;
    std::string_view text;
    int *value;
  } fields[] = {{SizeField::Width, width, &out.width},
                {SizeField::Height, height, &out.height},
                {SizeField::RowClues, rowClues, &out.rowClues},
                {SizeField::ColumnClues, columnClues, &out.columnClues}};
  for (const auto &f : fields) {
    const SizeFieldRange range = SizeFieldLimits(f.field);
    const std::optional<int> v = ParseFieldNumber(f.text);
    if (!v || *v < range.low || *v > range.high) return SizeFieldError{f.field, range};
    *f.value = *v;
  }
  return std::nullopt;
}

int ZoomFromText(std::string_view text) {
  long long value = 0;
  bool any = false;
  for (const char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) continue;
    any = true;
    value = value * 10 + (c - '0');
    if (value > kZoomMax) value = kZoomMax + 1;  // too large stays too large, without overflow
  }
  if (!any || value < kZoomMin || value > kZoomMax) return kZoomDefault;
  return static_cast<int>(value);
}

}  // namespace quadrill
