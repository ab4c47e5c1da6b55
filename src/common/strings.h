// The program's string table: user-visible texts looked up by numeric id.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/string_ids.h"

namespace quadrill {

namespace detail {
struct StringEntry {
  int id;
  const char *text;
};
extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;
}  // namespace detail

// The text with this id, UTF-8; empty when the table has no such id.
std::string_view Str(int id);
inline std::string_view Str(StrId id) { return Str(static_cast<int>(id)); }

// Name of palette entry 0..15 ("Чёрный" ... "Белый").
inline std::string_view ColourName(int index) { return Str(static_cast<int>(StrId::ColourBlack) + index); }

}  // namespace quadrill
