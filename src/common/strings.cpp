// Lookup in the generated, id-sorted string table.
#include "common/strings.h"

#include <algorithm>

namespace quadrill {

std::string_view Str(int id) {
  const auto *begin = detail::kStringTable;
  const auto *end = begin + detail::kStringTableSize;
  const auto *it = std::lower_bound(begin, end, id,
                                    [](const detail::StringEntry &e, int key) { return e.id < key; });
  if (it == end || it->id != id) return {};
  return it->text;
}

}  // namespace quadrill
