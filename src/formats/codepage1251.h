// Code page 1251 (Windows Cyrillic) <-> UTF-8, used at every file and blob boundary.
#pragma once

#include <string>
#include <string_view>

namespace quadrill {

// Bytes in code page 1251 to UTF-8. The one unassigned byte (0x98) becomes U+FFFD.
std::string Cp1251ToUtf8(std::string_view bytes);
// UTF-8 to code page 1251; characters the code page lacks (and invalid UTF-8) become '?'.
std::string Utf8ToCp1251(std::string_view text);
// UTF-16LE code units to code page 1251, as the wide form of archived strings needs.
std::string Utf16ToCp1251(std::u16string_view text);

}  // namespace quadrill
