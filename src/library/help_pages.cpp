// The help topics' pages, and reading the contents, links and text out of the pages' markup.
#include "library/help_pages.h"

#include "common/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace quadrill {

namespace {

// Maps help topics to page files and back through one table, and reads the pages' markup with a
// small forward scanner instead of a full HTML parser. The readers walk from one "<" to the next:
// TagAt cuts out the tag, TagName and Attribute look inside it, and HtmlToText turns what lies
// between tags into plain text. HtmlElementText and ParseHelpContents hand it the slices they
// find. When a tag has no closing ">", scanning stops and the result gathered so far is returned.
// HelpHistory stands apart and shares no state with the scanner.
constexpr std::string_view kContentsPage = "index.html";

constexpr HelpTopicPage kPages[] = {
    {HelpTopic::Contents, kContentsPage},
    {HelpTopic::HotKeys, "hotkeys.html"},
    {HelpTopic::Overview, "overview.html"},
    {HelpTopic::ImportPicture, "import.html"},
    {HelpTopic::DefaultStyle, "default-style.html"},
    {HelpTopic::Game, "solving.html"},
    {HelpTopic::AutoSolve, "autosolve.html"},
    {HelpTopic::Options, "options.html"},
};

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

// The tag's name as written, lower-cased, with "/" in front for an end tag.
std::string TagName(std::string_view tag) {
  std::string name;
  size_t i = 1;
  if (i < tag.size() && tag[i] == '/') name += tag[i++];
  while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '>' && tag[i] != '/') name += Lower(tag[i++]);
  return name;
}

// The tag (from "<" to ">") that starts at `at`; empty when the markup ends first.
std::string_view TagAt(std::string_view html, size_t at) {
  const size_t end = html.find('>', at);
  return end == std::string_view::npos ? std::string_view{} : html.substr(at, end - at + 1);
}

// The value of an attribute inside one tag.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  for (size_t i = 1; i + name.size() < tag.size(); ++i) {
    if (!IsSpace(tag[i - 1]) || !StartsWithNoCase(tag.substr(i), name)) continue;
    size_t j = i + name.size();
    while (j < tag.size() && IsSpace(tag[j])) ++j;
    if (j >= tag.size() || tag[j] != '=') continue;
    ++j;
    while (j < tag.size() && IsSpace(tag[j])) ++j;
    if (j >= tag.size() || (tag[j] != '"' && tag[j] != '\'')) continue;
    const char quote = tag[j];
    const size_t end = tag.find(quote, j + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return std::string(tag.substr(j + 1, end - j - 1));
  }
  return std::nullopt;
}

struct NamedEntity {
  std::string_view name;
  uint32_t cp;
};
constexpr NamedEntity kEntities[] = {
    {"amp", '&'},       {"lt", '<'},     {"gt", '>'},      {"quot", '"'},      {"apos", '\''},
    {"nbsp", 0xA0},     {"laquo", 0xAB}, {"raquo", 0xBB},  {"mdash", 0x2014},  {"ndash", 0x2013},
    {"hellip", 0x2026}, {"times", 0xD7}, {"rarr", 0x2192}, {"rsaquo", 0x203A},
};

// Decodes the entity at `at` ("&...;") into `out` and returns its length, or 0 when it is none.
size_t DecodeEntity(std::string_view s, size_t at, std::string &out) {
  const size_t end = s.find(';', at);
  if (end == std::string_view::npos || end - at > 10) return 0;
  const std::string_view body = s.substr(at + 1, end - at - 1);
  if (body.size() >= 2 && body[0] == '#') {
    const bool hex = body[1] == 'x' || body[1] == 'X';
    uint32_t cp = 0;
    const std::string_view digits = body.substr(hex ? 2 : 1);
    if (digits.empty()) return 0;
    for (char c : digits) {
      int d;
      if (c >= '0' && c <= '9')
        d = c - '0';
      else if (hex && Lower(c) >= 'a' && Lower(c) <= 'f')
        d = Lower(c) - 'a' + 10;
      else
        return 0;
      cp = cp * (hex ? 16 : 10) + static_cast<uint32_t>(d);
      // Checked after each digit, so the value is at most 0x10FFFF before the next multiplication
      // and cannot overflow 32 bits.
      if (cp > 0x10FFFF) return 0;
    }
    AppendUtf8(out, cp);
    return end - at + 1;
  }
  for (const NamedEntity &e : kEntities)
    if (body == e.name) {
      AppendUtf8(out, e.cp);
      return end - at + 1;
    }
  return 0;
}

}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it.
std::span<const HelpTopicPage> HelpTopicPages() {
  return kPages;
}

std::string_view HelpPageOf(HelpTopic topic) {
  for (const HelpTopicPage &p : kPages)
    if (p.topic == topic) return p.page;
  return kContentsPage;
}

// The name must match a row exactly: "index.html" gives Contents, but the same name with a "#"
// part added gives nothing.
std::optional<HelpTopic> HelpTopicOf(std::string_view page) {
  for (const HelpTopicPage &p : kPages)
    if (p.page == page) return p.topic;
  return std::nullopt;
}

// A gap is only remembered in `space` and written by `put` before the next piece, which merges
// runs and leaves none at either end. "<p>One <b>two</b></p>" becomes "One two": the first gap
// meets an empty `out` and the last is followed by no piece.
std::string HtmlToText(std::string_view html) {
  std::string out;
  bool space = false;
  auto put = [&](std::string_view piece) {
    if (space && !out.empty()) out += ' ';
    space = false;
    out += piece;
  };
  for (size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {
      const std::string_view tag = TagAt(html, i);
      if (tag.empty()) break;
      const std::string name = TagName(tag);
      i += tag.size();
      // What a style sheet, a script or a comment holds is never read.
      if (name == "style" || name == "script") {
        // Stops at the end tag itself, not after it; the next turn reads it as an ordinary tag,
        // whose name "/style" or "/script" does not start another skip.
        const size_t close = html.find("</" + name, i);
        i = close == std::string_view::npos ? html.size() : close;
      } else if (tag.substr(0, 4) == "<!--") {
        // The search goes back to the comment's start, because TagAt cuts at the first ">", which
        // may be the one in "-->". Searching from after the tag would then miss the comment's own
        // end.
        const size_t close = html.find("-->", i - tag.size());
        i = close == std::string_view::npos ? html.size() : close + 3;
      }
      space = true;  // a tag counts as a gap: the pages never put one inside a word
      continue;
    }
    if (IsSpace(c)) {
      space = true;
      ++i;
      continue;
    }
    if (c == '&') {
      std::string decoded;
      if (const size_t n = DecodeEntity(html, i, decoded); n > 0) {
        // These two bytes are U+00A0 in UTF-8. A no-break space joins the surrounding gap instead
        // of being written as text.
        if (decoded == "\xC2\xA0") {
          space = true;
        } else {
          put(decoded);
        }
        i += n;
        continue;
      }
    }
    put(std::string_view(&html[i], 1));
    ++i;
  }
  return out;
}

std::vector<std::string> HtmlAttributeValues(std::string_view html, std::string_view name) {
  std::vector<std::string> values;
  for (size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    const std::string_view tag = TagAt(html, i);
    if (tag.empty()) break;
    // Comments are stepped over whole, so links and pictures commented out in a page are not
    // reported.
    if (tag.substr(0, 4) == "<!--") {
      const size_t close = html.find("-->", i);
      if (close == std::string_view::npos) break;
      i = close;
      continue;
    }
    if (auto v = Attribute(tag, name)) values.push_back(std::move(*v));
  }
  return values;
}

// `tag` must be given in lower case, since TagName's result is. An element whose end tag is not
// found gives an empty text, not the rest of the page.
std::string HtmlElementText(std::string_view html, std::string_view tag) {
  for (size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    const std::string_view open = TagAt(html, i);
    if (open.empty()) break;
    if (TagName(open) != tag) continue;
    const size_t from = i + open.size();
    const size_t close = html.find("</" + std::string(tag), from);
    if (close == std::string_view::npos) return {};
    return HtmlToText(html.substr(from, close - from));
  }
  return {};
}

std::vector<HelpContentsEntry> ParseHelpContents(std::string_view html) {
  std::vector<HelpContentsEntry> entries;
  size_t start = std::string_view::npos;
  for (size_t i = html.find('<'); i != std::string_view::npos; i = html.find('<', i + 1)) {
    const std::string_view tag = TagAt(html, i);
    if (tag.empty()) break;
    // The class must be exactly "contents"; a list without a class compares unequal, because
    // Attribute then returns no value.
    if (TagName(tag) == "ul" && Attribute(tag, "class") == "contents") {
      start = i;
      break;
    }
  }
  if (start == std::string_view::npos) return entries;
  int depth = 0;
  // Starts on the list's own tag, so that tag raises `depth` to 1. A link directly in the list
  // gets 1 - 1 = 0, one in a nested list 2 - 1 = 1. The end tag that brings `depth` back to 0 ends
  // the scan, which keeps later links of the page out.
  for (size_t i = start; i != std::string_view::npos && i < html.size(); i = html.find('<', i)) {
    const std::string_view tag = TagAt(html, i);
    if (tag.empty()) break;
    const std::string name = TagName(tag);
    i += tag.size();
    if (name == "ul") {
      ++depth;
    } else if (name == "/ul") {
      if (--depth == 0) break;
    } else if (name == "a") {
      const size_t close = html.find("</a>", i);
      if (close == std::string_view::npos) break;
      entries.push_back({depth - 1, Attribute(tag, "href").value_or(""), HtmlToText(html.substr(i, close - i))});
      i = close;
    }
  }
  return entries;
}

// While there are pages, `current_` is a valid index into them. With pages a, b, c and b shown,
// visiting d cuts the list to a, b and appends d, leaving `current_` at 2.
void HelpHistory::Visit(std::string page) {
  if (!pages_.empty() && pages_[current_] == page) return;
  if (!pages_.empty()) pages_.resize(current_ + 1);
  pages_.push_back(std::move(page));
  current_ = pages_.size() - 1;
}

// Moving back keeps the later pages, so Forward can return to them. The reference points into the
// history and may dangle after the next Visit, so copy the name if it must last.
const std::string &HelpHistory::Back() {
  if (CanGoBack()) --current_;
  return Current();
}

const std::string &HelpHistory::Forward() {
  if (CanGoForward()) ++current_;
  return Current();
}

const std::string &HelpHistory::Current() const {
  // Static, so that the reference returned for an empty history stays valid after the call.
  static const std::string kNone;
  return pages_.empty() ? kNone : pages_[current_];
}

}  // namespace quadrill
