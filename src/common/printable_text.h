// Outside text (file names, texts from a file, arguments) made safe for one line of a
// terminal or a message: control characters shown as escapes.
#pragma once

#include <string>
#include <string_view>

namespace quadrill {

// The text with every control character written out: "\n", "\r", "\t" and "\x1b" style
// for the other C0 characters and DEL, "\u009b" style for the C1 characters of UTF-8.
// Everything else, a backslash too, stays as it is, so the result has no control
// character and escaping it again changes nothing.
std::string PrintableText(std::string_view text);

}  // namespace quadrill
