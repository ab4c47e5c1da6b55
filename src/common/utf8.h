#pragma once

#include <string>

namespace quadrill {

// Appends the UTF-8 form of the code point `cp` (below 0x110000) to `out`.
void AppendUtf8(std::string &out, char32_t cp);

}  // namespace quadrill
