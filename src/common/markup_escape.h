#pragma once

#include <string>
#include <string_view>

namespace quadrill {

// Appends `c` to `out`, as an entity when it is one of & < > " ' (the five that HTML and XML
// text and attribute values treat as markup); true when it was one of them.
bool AppendMarkupEntity(std::string &out, char c);

// `text` with & < > " ' written as entities, for HTML or XML text and attribute values.
std::string EscapeMarkup(std::string_view text);

}  // namespace quadrill
