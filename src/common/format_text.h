// Typed formatting of the string table's printf-style texts ("%ld ч. %ld мин.", "%.2f", "%s %ld").
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "common/strings.h"

namespace quadrill {

// One argument: any integer, a floating-point number or a text.
class FormatArg {
 public:
  template <typename T>
  requires std::is_integral_v<T> FormatArg(T v) : value_(static_cast<long long>(v)) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(std::string_view v) : value_(v) {}
  FormatArg(const char *v) : value_(std::string_view(v)) {}
  FormatArg(const std::string &v) : value_(std::string_view(v)) {}

  const std::variant<long long, double, std::string_view> &Value() const { return value_; }

 private:
  std::variant<long long, double, std::string_view> value_;
};

// Fills the conversions of `format` (flags, width, precision, a length modifier and one
// of d i u x X c f F e E g G s, or %%) with `args` in order. A conversion whose argument
// is missing or of another kind (a text for %d, say) is copied as it stands, so no
// format can read what was not passed. Integers may fill floating-point conversions.
std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args);

// FormatText on the string table's text with this id.
std::string FormatStr(StrId id, std::initializer_list<FormatArg> args);

// A duration as hours (not reduced), minutes and seconds. A negative duration (a clock
// set back, a damaged file or blob) counts as none, so that no text shows "0:00:-1".
struct DurationParts {
  int64_t hours = 0, minutes = 0, seconds = 0;
  bool operator==(const DurationParts &) const = default;
};
DurationParts SplitDuration(int64_t seconds);
// The duration as "h:mm:ss" ("%ld:%02ld:%02ld"), hours not reduced.
std::string DurationText(int64_t seconds);

}  // namespace quadrill
