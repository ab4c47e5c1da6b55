#include "common/markup_escape.h"

namespace quadrill {

bool AppendMarkupEntity(std::string &out, char c) {
  switch (c) {
    case '&':
      out += "&amp;";
      return true;
    case '<':
      out += "&lt;";
      return true;
    case '>':
      out += "&gt;";
      return true;
    case '"':
      out += "&quot;";
      return true;
    case '\'':
      out += "&#39;";
      return true;
    default:
      return false;
  }
}

std::string EscapeMarkup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!AppendMarkupEntity(out, c)) out += c;
  return out;
}

}  // namespace quadrill
