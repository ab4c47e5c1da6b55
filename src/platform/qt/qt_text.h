// Text across the Qt boundary: the program's UTF-8 strings as QStrings.
#pragma once

#include <QString>
#include <string_view>

namespace quadrill {

inline QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace quadrill
