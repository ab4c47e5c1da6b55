// The typed formatter: each conversion is checked against its argument, then printed alone.
#include "common/format_text.h"

#include <algorithm>
#include <clocale>
#include <cstdio>

#include "common/strings.h"

namespace quadrill {

namespace {

bool IsFlag(char c) {
  return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Width and precision are kept to two digits: no text of ours needs more, and the
// buffer below then always holds the result.
constexpr size_t kMaxNumberDigits = 2;

template <typename T>
std::string Print(const std::string &pattern, T value) {
  char buffer[160];
  const int n = std::snprintf(buffer, sizeof buffer, pattern.c_str(), value);
  if (n < 0) return {};
  return std::string(buffer, std::min(static_cast<size_t>(n), sizeof buffer - 1));
}

// The texts are the program's own and use a point whatever locale the process runs in
// (a GUI toolkit sets the user's locale, whose separator may be a comma).
void FixDecimalPoint(std::string &text) {
  const char *point = std::localeconv()->decimal_point;
  if (!point || std::string_view(point) == "." || !*point) return;
  const size_t at = text.find(point);
  if (at != std::string::npos) text.replace(at, std::string_view(point).size(), ".");
}

struct Conversion {
  std::string flags;
  int width = 0;
  int precision = -1;
  char conv = '\0';
  size_t length = 0;  // characters of the format it spans
  bool ok = true;
};

Conversion Parse(std::string_view format, size_t at) {
  Conversion c;
  size_t j = at + 1;
  while (j < format.size() && IsFlag(format[j])) c.flags += format[j++];
  auto number = [&](int &value) {
    size_t digits = 0;
    value = 0;
    while (j < format.size() && IsDigit(format[j])) {
      value = value * 10 + (format[j++] - '0');
      ++digits;
    }
    if (digits > kMaxNumberDigits) c.ok = false;
  };
  number(c.width);
  if (j < format.size() && format[j] == '.') {
    ++j;
    number(c.precision);
  }
  while (j < format.size() && (format[j] == 'l' || format[j] == 'h')) ++j;
  if (j < format.size()) c.conv = format[j++];
  c.length = j - at;
  return c;
}

std::string NumberPattern(const Conversion &c, std::string_view tail) {
  std::string pattern = "%" + c.flags;
  if (c.width > 0) pattern += std::to_string(c.width);
  if (c.precision >= 0) pattern += "." + std::to_string(c.precision);
  pattern += tail;
  return pattern;
}

// The argument printed under the conversion; false when they do not belong together.
bool Fill(const Conversion &c, const FormatArg &arg, std::string &text) {
  if (!c.ok) return false;
  const auto &v = arg.Value();
  const auto *integer = std::get_if<long long>(&v);
  const auto *real = std::get_if<double>(&v);
  const auto *str = std::get_if<std::string_view>(&v);
  switch (c.conv) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
      if (!integer) return false;
      text = Print(NumberPattern(c, std::string("ll") + c.conv), *integer);
      return true;
    case 'c':
      if (!integer) return false;
      text = Print(NumberPattern(c, "c"), static_cast<int>(*integer));
      return true;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
      if (!real && !integer) return false;
      text = Print(NumberPattern(c, std::string(1, c.conv)), real ? *real : static_cast<double>(*integer));
      FixDecimalPoint(text);
      return true;
    case 's': {
      if (!str) return false;
      text = std::string(c.precision >= 0 ? str->substr(0, static_cast<size_t>(c.precision)) : *str);
      const size_t width = static_cast<size_t>(c.width);
      if (text.size() < width) {
        const std::string pad(width - text.size(), ' ');
        text = c.flags.find('-') != std::string::npos ? text + pad : pad + text;
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

std::string FormatText(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  const FormatArg *next = args.begin();
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] != '%') {
      out += format[i++];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == '%') {
      out += '%';
      i += 2;
      continue;
    }
    const Conversion c = Parse(format, i);
    std::string text;
    if (next != args.end() && Fill(c, *next, text)) {
      out += text;
      ++next;
    } else {
      out += format.substr(i, c.length);
    }
    i += c.length;
  }
  return out;
}

std::string FormatStr(StrId id, std::initializer_list<FormatArg> args) {
  return FormatText(Str(id), args);
}

DurationParts SplitDuration(int64_t seconds) {
  const int64_t t = seconds < 0 ? 0 : seconds;
  return {t / 3600, t / 60 % 60, t % 60};
}

std::string DurationText(int64_t seconds) {
  const DurationParts d = SplitDuration(seconds);
  return FormatText("%ld:%02ld:%02ld", {d.hours, d.minutes, d.seconds});
}

}  // namespace quadrill
