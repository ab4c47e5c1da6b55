// The start page's command links, recent list markup, tips and their stored place.
#include "library/navigator_rules.h"

#include <array>
#include <cctype>

#include "library/page_script.h"

namespace quadrill {

namespace {

// Turns the start page's link texts into requests and builds the markup and script that the page
// receives, with stored tips and web addresses beside them. A recent file makes a round trip:
// RecentListMarkup percent-encodes its path into a link, and ParseNavigatorCommand decodes it once
// when the link's text comes back, so both sides must stay in step. Tips pass from SplitTips to
// TipMarkup, while TipOfTheDayStore keeps the current index in the settings. Web addresses come
// from the same settings and fall back to built-in ones.
struct CommandName {
  std::string_view text;
  NavigatorCommand command;
};

// The size must equal the number of rows. With fewer rows the spare elements would have an empty
// text, and an empty command would match one of them. Recent has no row, since its text carries a
// path.
constexpr std::array<CommandName, 15> kCommands{{
    {"create", NavigatorCommand::Create},
    {"open", NavigatorCommand::Open},
    {"options", NavigatorCommand::Options},
    {"help", NavigatorCommand::Help},
    {"helpgame", NavigatorCommand::HelpGame},
    {"helpasolve", NavigatorCommand::HelpAutoSolve},
    {"helpimport", NavigatorCommand::HelpImport},
    {"helpforpuzzle", NavigatorCommand::HelpForPuzzle},
    {"download", NavigatorCommand::Download},
    {"tipprev", NavigatorCommand::TipPrevious},
    {"tipnext", NavigatorCommand::TipNext},
    {"openmode", NavigatorCommand::OpenMode},
    {"shownavigatoratstartup", NavigatorCommand::ShowAtStartup},
    {"guestbook", NavigatorCommand::Guestbook},
    {"homepage", NavigatorCommand::HomePage},
}};

constexpr std::string_view kRecentPrefix = "recent:";

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

std::string_view TrimEnd(std::string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The path as the link's address carries it: bytes a browser keeps as they are stay, every other
// byte (and "%" itself) becomes "%XX".
std::string EncodeForLink(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    // Unsigned, because std::isalnum is undefined for negative values and the shift below must
    // give 0 to 15. A space, 0x20, becomes "%20".
    const unsigned char c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '/' || c == '\\' || c == ':' || c == '.' || c == '_' || c == '-' || c == '~' ||
        c == '(' || c == ')' || c == ',' || c == '+' || c == '=' || c == '@' || c == '!' || c == '$') {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

std::string PercentDecodeOnce(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text, so a "%4" at the end is copied as it stands. The
    // decoded byte goes straight to `out` and is not scanned again.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::optional<NavigatorRequest> ParseNavigatorCommand(std::string_view text) {
  // Trimming comes before decoding, so a path that really ends in a space keeps it: it arrives as
  // "%20", which is not white space yet.
  text = TrimEnd(text);
  if (text.substr(0, kRecentPrefix.size()) == kRecentPrefix) {
    std::string path = PercentDecodeOnce(text.substr(kRecentPrefix.size()));
    if (path.empty()) return std::nullopt;
    return NavigatorRequest{NavigatorCommand::Recent, std::move(path)};
  }
  for (const CommandName &c : kCommands)
    if (c.text == text) return NavigatorRequest{c.command, {}};
  return std::nullopt;
}

std::string RecentListMarkup(const std::vector<RecentPageEntry> &entries, std::string_view openThisFile) {
  // The status text sits in a single-quoted script string inside a double-quoted attribute.
  const std::string js = JsStringLiteral(openThisFile);
  std::string single;
  for (char c : std::string_view(js).substr(1, js.size() - 2)) {
    if (c == '\'') single += '\\';
    single += c;
  }
  const std::string statusArg = HtmlEscape(single);
  std::string out;
  bool first = true;
  for (const RecentPageEntry &e : entries) {
    // Skipped before `first` is touched, so an entry without a name leaves no stray "<BR>" behind.
    if (e.displayName.empty()) continue;
    if (!first) out += "<BR>";
    first = false;
    const std::string hover = "SetStatusStr('" + statusArg + "'); return true;";
    out += "<A href=\"qdrwcmd:recent:" + HtmlEscape(EncodeForLink(e.path)) + "\"";
    out += " onmouseover=\"" + hover + "\"";
    out += " onfocus=\"" + hover + "\"";
    out += " onmouseout=\"DefaultStatus();return true;\"";
    out += " onclick=\"Turn('0',false);occupied_menu[0]=0;\">";
    out += HtmlEscape(e.displayName) + "</A>";
  }
  return out;
}

std::string RecentListScript(const std::string &markup) {
  if (markup.empty()) return "UpdateRecentList(null);";
  return "UpdateRecentList(" + JsStringLiteral(markup) + ");";
}

// Blank lines count as tips, which matters because the stored current tip is a position in this
// list: "a", an empty line and "b" give three tips, with "b" at index 2.
std::vector<std::string> SplitTips(std::string_view text) {
  std::vector<std::string> tips;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    tips.emplace_back(line);
    start = end + 1;
  }
  // A final line break ends the last tip; it starts none.
  return tips;
}

std::string TipMarkup(std::string_view tip) {
  // Escaped before the bold tags are added, so only the tags made here reach the page as markup.
  const std::string escaped = HtmlEscape(tip);
  std::string out;
  bool bold = false;
  size_t i = 0;
  for (; i < escaped.size(); ++i) {
    // An opening "**" counts only if another follows, so every "<strong>" gets its end tag: "**a**
    // b" has a bold "a", while the stars in "2 ** 3" stay as text.
    if (escaped.compare(i, 2, "**") == 0 && (bold || escaped.find("**", i + 2) != std::string::npos)) {
      out += bold ? "</strong>" : "<strong>";
      bold = !bold;
      ++i;
    } else {
      out += escaped[i];
    }
  }
  return out;
}

uint32_t NextTipIndex(uint32_t current, size_t tipCount) {
  if (tipCount == 0 || current + 1 >= tipCount) return 0;
  return current + 1;
}

// With 5 tips, index 3 gives 2 and index 0 gives 4. An index of 9 is first taken as 0 and so also
// gives 4.
uint32_t PreviousTipIndex(uint32_t current, size_t tipCount) {
  if (tipCount == 0) return 0;
  if (current >= tipCount) current = 0;
  return current == 0 ? static_cast<uint32_t>(tipCount - 1) : current - 1;
}

uint32_t TipOfTheDayStore::Open(size_t textSize) {
  const std::string key = ProfileSection(kSection);
  const uint32_t size = static_cast<uint32_t>(textSize);
  // A missing size reads as 0, which doubles as the mark for "no text seen yet" in the test below.
  // The returned index is not compared with the number of tips; the caller has to do that before
  // using it.
  const uint32_t stored = store_.ReadUInt32(key, kSizeEntry).value_or(0);
  if (stored != size) {
    store_.CreateKey(key);
    store_.WriteUInt32(key, kSizeEntry, size);
    // A changed text starts again; a first one keeps whatever counter there is.
    if (stored != 0) store_.WriteUInt32(key, kCountEntry, 0);
  }
  return current();
}

uint32_t TipOfTheDayStore::current() const {
  return store_.ReadUInt32(ProfileSection(kSection), kCountEntry).value_or(0);
}

void TipOfTheDayStore::setCurrent(uint32_t index) {
  const std::string key = ProfileSection(kSection);
  store_.CreateKey(key);
  store_.WriteUInt32(key, kCountEntry, index);
}

}  // namespace quadrill

namespace quadrill {

namespace {

// These names are the keys of the stored entries, so changing one makes an address already stored
// under it go unread.
std::string_view WebPageEntry(WebPage page) {
  switch (page) {
    case WebPage::HomePage: return "HomePage";
    case WebPage::Guestbook: return "Guestbook";
    case WebPage::Download: return "Download";
  }
  return "HomePage";
}

bool IsWebAddress(std::string_view a) {
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    if (a.size() > scheme.size() && a.substr(0, scheme.size()) == scheme) {
      // A host must follow, and nothing that ends the address early or hides a second one.
      const std::string_view rest = a.substr(scheme.size());
      if (rest.front() == '/' || rest.front() == '@') return false;
      // The cast keeps bytes of 0x80 and above from comparing as negative, and so below the space,
      // where char is signed.
      for (char c : a)
        if (static_cast<unsigned char>(c) <= ' ' || c == '"' || c == '<' || c == '>' || c == '\\') return false;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string DefaultWebPageAddress(WebPage page) {
  switch (page) {
    case WebPage::HomePage: return "https://kelvarin.example.org/quadrill";
    case WebPage::Guestbook: return "https://kelvarin.example.org/quadrill/guestbook";
    case WebPage::Download: return "https://kelvarin.example.org/quadrill/puzzles";
  }
  return "https://kelvarin.example.org/quadrill";
}

// The stored text is checked on each call, and a refused one stays in the settings while the
// built-in address is used.
std::string WebPageAddress(const SettingsStore &store, WebPage page) {
  const auto stored = store.ReadText(ProfileSection(kWebPagesSection), WebPageEntry(page));
  if (stored && IsWebAddress(*stored)) return *stored;
  return DefaultWebPageAddress(page);
}

}  // namespace quadrill
