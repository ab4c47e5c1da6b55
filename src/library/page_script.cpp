// Script string literals and HTML escaping for the program's own pages.
#include "library/page_script.h"

#include "common/markup_escape.h"

#include <cstdio>

namespace quadrill {

// Prepares text for the program's pages: as a quoted script string, built byte by byte here, or as
// escaped HTML, which EscapeMarkup does. A caller that needs both layers applies the script one
// first.
std::string JsStringLiteral(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        // Two digits are always written, as a script's "\x" escape takes exactly two: byte 0x1B
        // becomes "\x1B".
        if (c < 0x20 || c == 0x7F) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02X", c);
          out += buf;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                    static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
          // U+2028 and U+2029 end a line inside older script engines' string literals.
          out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
          // The character takes three bytes, E2 80 A8 or E2 80 A9; the loop's own step skips the
          // third.
          i += 2;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
  return out;
}

std::string HtmlEscape(std::string_view text) { return EscapeMarkup(text); }

}  // namespace quadrill
