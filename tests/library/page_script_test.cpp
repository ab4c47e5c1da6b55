// The pages' script string literals and HTML escaping, by table and against a decoder.
#include "library/page_script.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace quadrill {
namespace {

TEST(PageScript, JsStringLiteralByTable) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "\"\""},
      {"plain", "\"plain\""},
      {"C:\\Puzzles\\cat.jcd", "\"C:\\\\Puzzles\\\\cat.jcd\""},
      {"<A href=\"x\">", "\"<A href=\\\"x\\\">\""},
      {"it's", "\"it's\""},
      {"a\nb\rc\td", "\"a\\nb\\rc\\td\""},
      {std::string("nul\0x", 5), "\"nul\\x00x\""},
      {"\x1f\x7f", "\"\\x1F\\x7F\""},
      {"Кот", "\"Кот\""},
      {"a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       "\"a\\u2028b\\u2029\""},
      {"\xE2\x80\xA6", "\"\xE2\x80\xA6\""},  // … stays as it is
      {"\");alert(1);(\"", "\"\\\");alert(1);(\\\"\""},
  };
  for (const Case &c : cases) EXPECT_EQ(JsStringLiteral(c.in), c.out) << c.in;
}

// Reads a literal back the way a script engine does, for the escapes the writer uses.
std::string ReadJsLiteral(const std::string &lit) {
  EXPECT_GE(lit.size(), 2u);
  EXPECT_EQ(lit.front(), '"');
  EXPECT_EQ(lit.back(), '"');
  std::string out;
  for (size_t i = 1; i + 1 < lit.size(); ++i) {
    char c = lit[i];
    EXPECT_NE(c, '"') << "bare quote in " << lit;
    EXPECT_FALSE(c == '\n' || c == '\r') << "bare line break in " << lit;
    if (c != '\\') {
      out += c;
      continue;
    }
    c = lit[++i];
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x':
        out += static_cast<char>(std::stoi(lit.substr(i + 1, 2), nullptr, 16));
        i += 2;
        break;
      case 'u': {
        const int cp = std::stoi(lit.substr(i + 1, 4), nullptr, 16);
        out += "\xE2\x80";
        out += static_cast<char>(0x80 | (cp & 0x3F));
        i += 4;
        break;
      }
      default:
        out += c;
    }
  }
  return out;
}

TEST(PageScript, JsStringLiteralReadsBackAsItsInput) {
  std::mt19937 rng(19);
  const std::string alphabet = std::string("ab\\\"'<>&\n\r\t\x01\x7f \0", 15) + "\xE2\x80\xA8\xD0\x9A";
  for (int n = 0; n < 2000; ++n) {
    std::string in;
    const int len = int(rng() % 12);
    for (int k = 0; k < len; ++k) in += alphabet[rng() % alphabet.size()];
    EXPECT_EQ(ReadJsLiteral(JsStringLiteral(in)), in);
  }
}

TEST(PageScript, HtmlEscapeByTable) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"", ""},
      {"cat.jcd", "cat.jcd"},
      {"a\"<img src=x onerror=alert(1)>.jcd", "a&quot;&lt;img src=x onerror=alert(1)&gt;.jcd"},
      {"Tom & Jerry's", "Tom &amp; Jerry&#39;s"},
      {"&amp;", "&amp;amp;"},
      {"Кот\\C:", "Кот\\C:"},
  };
  for (const Case &c : cases) EXPECT_EQ(HtmlEscape(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace quadrill
