// Building script text for the program's own HTML pages: the one way a text becomes a script
// string literal, so that file names, player names and tips reach a page as data, never as code.
#pragma once

#include <string>
#include <string_view>

namespace quadrill {

// `text` as a double-quoted JavaScript string literal, quotes included. Backslashes and double
// quotes get a backslash; line breaks, other control characters, U+2028 and U+2029 are written as
// escapes. The text is run through the page's script call, never put into a script block. Bytes are taken as UTF-8 and
// passed through, so the page gets exactly the text that went in.
std::string JsStringLiteral(std::string_view text);

// `text` with &, <, >, " and ' written as character references: safe as element content and
// as a double- or single-quoted attribute value.
std::string HtmlEscape(std::string_view text);

}  // namespace quadrill
