// Typed formatting of the string table's printf-style texts ("%ld ч. %ld мин.", "%.2f", "%s %ld").
#pragma once

#include <initializer_list>
#include <string>

#include "common/format_text.h"
#include "common/strings.h"

namespace quadrill {

// FormatText on the string table's text with this id.
std::string FormatStr(StrId id, std::initializer_list<FormatArg> args);

}  // namespace quadrill
