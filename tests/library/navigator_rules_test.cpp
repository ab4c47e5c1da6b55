// The start page's rules: command texts, percent decoding, the recent list and its script, the
// tips and their stored counter.
#include "library/navigator_rules.h"

#include <gtest/gtest.h>

#include <random>

namespace quadrill {
namespace {

constexpr std::string_view kOpenThisFile = "Открыть этот файл";

// The link's attributes after the address, as every entry carries them.
std::string Attributes() {
  return " onmouseover=\"SetStatusStr('Открыть этот файл'); return true;\""
         " onfocus=\"SetStatusStr('Открыть этот файл'); return true;\""
         " onmouseout=\"DefaultStatus();return true;\" onclick=\"Turn('0',false);occupied_menu[0]=0;\">";
}
std::string ScriptAttributes() {
  return " onmouseover=\\\"SetStatusStr('Открыть этот файл'); return true;\\\""
         " onfocus=\\\"SetStatusStr('Открыть этот файл'); return true;\\\""
         " onmouseout=\\\"DefaultStatus();return true;\\\" onclick=\\\"Turn('0',false);occupied_menu[0]=0;\\\">";
}

TEST(NavigatorRules, RecentListMarkupAndScript) {
  struct Case {
    const char *what;
    std::vector<RecentPageEntry> entries;
    std::string markup, script;
  } cases[] = {
      {"empty list", {}, "", "UpdateRecentList(null);"},
      {"entries without a display name are left out", {{"/a.jcd", ""}}, "", "UpdateRecentList(null);"},
      {"a Windows path: backslashes doubled in the script",
       {{"C:\\Puzzles\\cat.jcd", "C:\\Puzzles\\cat.jcd"}},
       "<A href=\"qdrwcmd:recent:C:\\Puzzles\\cat.jcd\"" + Attributes() + "C:\\Puzzles\\cat.jcd</A>",
       "UpdateRecentList(\"<A href=\\\"qdrwcmd:recent:C:\\\\Puzzles\\\\cat.jcd\\\"" + ScriptAttributes() +
           "C:\\\\Puzzles\\\\cat.jcd</A>\");"},
      {"a Linux path with quotes, apostrophes, <, > and &",
       {{"/home/u/Tom & \"Jerry's\" <1>.jcd", "…/Tom & \"Jerry's\" <1>.jcd"}},
       "<A href=\"qdrwcmd:recent:/home/u/Tom%20%26%20%22Jerry%27s%22%20%3C1%3E.jcd\"" + Attributes() +
           "…/Tom &amp; &quot;Jerry&#39;s&quot; &lt;1&gt;.jcd</A>",
       "UpdateRecentList(\"<A href=\\\"qdrwcmd:recent:/home/u/Tom%20%26%20%22Jerry%27s%22%20%3C1%3E.jcd\\\"" +
           ScriptAttributes() + "…/Tom &amp; &quot;Jerry&#39;s&quot; &lt;1&gt;.jcd</A>\");"},
      {"script markup in a name stays text",
       {{"/p/a\"<img src=x onerror=alert(1)>.jcd", "a\"<img src=x onerror=alert(1)>.jcd"}},
       "<A href=\"qdrwcmd:recent:/p/a%22%3Cimg%20src=x%20onerror=alert(1)%3E.jcd\"" + Attributes() +
           "a&quot;&lt;img src=x onerror=alert(1)&gt;.jcd</A>",
       "UpdateRecentList(\"<A href=\\\"qdrwcmd:recent:/p/a%22%3Cimg%20src=x%20onerror=alert(1)%3E.jcd\\\"" +
           ScriptAttributes() + "a&quot;&lt;img src=x onerror=alert(1)&gt;.jcd</A>\");"},
      {"two entries, one <BR> between them, a percent sign kept by %25",
       {{"/p/Кот.jcd", "Кот.jcd"}, {"/p/100%.jcd", "100%.jcd"}},
       "<A href=\"qdrwcmd:recent:/p/%D0%9A%D0%BE%D1%82.jcd\"" + Attributes() + "Кот.jcd</A><BR>" +
           "<A href=\"qdrwcmd:recent:/p/100%25.jcd\"" + Attributes() + "100%.jcd</A>",
       "UpdateRecentList(\"<A href=\\\"qdrwcmd:recent:/p/%D0%9A%D0%BE%D1%82.jcd\\\"" + ScriptAttributes() +
           "Кот.jcd</A><BR><A href=\\\"qdrwcmd:recent:/p/100%25.jcd\\\"" + ScriptAttributes() + "100%.jcd</A>\");"},
  };
  for (const Case &c : cases) {
    const std::string markup = RecentListMarkup(c.entries, kOpenThisFile);
    EXPECT_EQ(markup, c.markup) << c.what;
    EXPECT_EQ(RecentListScript(markup), c.script) << c.what;
  }
}

TEST(NavigatorRules, EveryRecentLinkOpensItsOwnPath) {
  // Whatever bytes a path holds, the link's command gives it back.
  std::mt19937 rng(7);
  const std::string alphabet = std::string("aZ09 %\"'<>&\\/:.\t#?\x01", 19) + "\xD0\x9A\xE0";
  for (int n = 0; n < 1000; ++n) {
    std::string path = "/";
    for (int k = int(rng() % 14); k > 0; --k) path += alphabet[rng() % alphabet.size()];
    path += ".jcd";
    const std::string markup = RecentListMarkup({{path, "x"}}, kOpenThisFile);
    const size_t from = markup.find("qdrwcmd:") + 8, to = markup.find('"', from);
    ASSERT_NE(to, std::string::npos);
    const std::string address = markup.substr(from, to - from);
    EXPECT_EQ(address.find_first_of(" \"'<>&\t#?\x01"), std::string::npos) << address;
    const auto request = ParseNavigatorCommand(address);
    ASSERT_TRUE(request.has_value()) << address;
    EXPECT_EQ(request->command, NavigatorCommand::Recent);
    EXPECT_EQ(request->recentPath, path);
  }
}

TEST(NavigatorRules, PercentDecodingOnce) {
  struct Case {
    const char *in, *out;
  } cases[] = {
      {"C:\\My%20Puzzles\\a.jcd", "C:\\My Puzzles\\a.jcd"},
      {"%E0", "\xE0"},
      {"%e0%C0", "\xE0\xC0"},
      {"%2541", "%41"},  // once: the decoded "%" starts nothing
      {"100%", "100%"},
      {"%4", "%4"},
      {"%G1x", "%G1x"},
      {"%%41", "%A"},
      {"", ""},
  };
  for (const Case &c : cases) EXPECT_EQ(PercentDecodeOnce(c.in), c.out) << c.in;
}

TEST(NavigatorRules, CommandTexts) {
  struct Case {
    const char *text;
    std::optional<NavigatorCommand> command;
    const char *path;
  } cases[] = {
      {"create", NavigatorCommand::Create, ""},
      {"open", NavigatorCommand::Open, ""},
      {"open \t\r\n", NavigatorCommand::Open, ""},
      {"options", NavigatorCommand::Options, ""},
      {"help", NavigatorCommand::Help, ""},
      {"helpgame", NavigatorCommand::HelpGame, ""},
      {"helpasolve", NavigatorCommand::HelpAutoSolve, ""},
      {"helpimport", NavigatorCommand::HelpImport, ""},
      {"helpforpuzzle", NavigatorCommand::HelpForPuzzle, ""},
      {"download", NavigatorCommand::Download, ""},
      {"tipprev", NavigatorCommand::TipPrevious, ""},
      {"tipnext", NavigatorCommand::TipNext, ""},
      {"openmode", NavigatorCommand::OpenMode, ""},
      {"shownavigatoratstartup", NavigatorCommand::ShowAtStartup, ""},
      {"guestbook", NavigatorCommand::Guestbook, ""},
      {"homepage", NavigatorCommand::HomePage, ""},
      {"recent:C:\\My%20Puzzles\\a.jcd", NavigatorCommand::Recent, "C:\\My Puzzles\\a.jcd"},
      {"recent:/p/%E0.jcd  ", NavigatorCommand::Recent, "/p/\xE0.jcd"},
      {"recent:", std::nullopt, ""},
      {"Open", std::nullopt, ""},
      {" open", std::nullopt, ""},
      {"exit", std::nullopt, ""},
      {"", std::nullopt, ""},
  };
  for (const Case &c : cases) {
    const auto request = ParseNavigatorCommand(c.text);
    ASSERT_EQ(request.has_value(), c.command.has_value()) << c.text;
    if (!request) continue;
    EXPECT_EQ(request->command, *c.command) << c.text;
    EXPECT_EQ(request->recentPath, c.path) << c.text;
  }
}

TEST(NavigatorRules, TipsAndTheirMarkup) {
  EXPECT_EQ(SplitTips("a\r\nb\r\nc"), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(SplitTips("a\nb\r\n"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitTips("a\r\n\r\nb"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_TRUE(SplitTips("").empty());
  struct Case {
    const char *tip, *markup;
  } cases[] = {
      {"Нажмите **F7**, чтобы решать.", "Нажмите <strong>F7</strong>, чтобы решать."},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      {"**<img src=x onerror=alert(1)>**", "<strong>&lt;img src=x onerror=alert(1)&gt;</strong>"},
      {"odd ** star", "odd ** star"},
      {"**a** and **b**", "<strong>a</strong> and <strong>b</strong>"},
  };
  for (const Case &c : cases) EXPECT_EQ(TipMarkup(c.tip), c.markup) << c.tip;
}

TEST(NavigatorRules, NextAndPreviousTipWrapAtBothEnds) {
  struct Case {
    uint32_t current;
    size_t count;
    uint32_t next, previous;
  } cases[] = {
      {0, 11, 1, 10}, {10, 11, 0, 9}, {5, 11, 6, 4}, {0, 1, 0, 0}, {0, 0, 0, 0}, {40, 11, 0, 10},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(NextTipIndex(c.current, c.count), c.next) << c.current << "/" << c.count;
    EXPECT_EQ(PreviousTipIndex(c.current, c.count), c.previous) << c.current << "/" << c.count;
  }
}

TEST(NavigatorRules, StoredTipCounterRestartsOnANewTipsSize) {
  InMemorySettingsStore store;
  const std::string key = ProfileSection("TipOfTheDay");
  TipOfTheDayStore tips(store);
  EXPECT_EQ(tips.Open(500), 0u);  // first run: the size is stored
  EXPECT_EQ(store.ReadUInt32(key, "TipsSize"), 500u);
  tips.setCurrent(7);
  EXPECT_EQ(tips.Open(500), 7u) << "the same text keeps its place";
  EXPECT_EQ(store.ReadUInt32(key, "TipsCount"), 7u);
  EXPECT_EQ(tips.Open(612), 0u) << "a new text starts again";
  EXPECT_EQ(store.ReadUInt32(key, "TipsSize"), 612u);
  EXPECT_EQ(store.ReadUInt32(key, "TipsCount"), 0u);
  // A counter stored before any size (size 0, "unset") is kept.
  InMemorySettingsStore fresh;
  fresh.CreateKey(key);
  fresh.WriteUInt32(key, "TipsCount", 3);
  EXPECT_EQ(TipOfTheDayStore(fresh).Open(612), 3u);
}

}  // namespace
}  // namespace quadrill

namespace quadrill {
namespace {

TEST(NavigatorRules, WebPageAddressesFromTheSettings) {
  InMemorySettingsStore store;
  const std::string key = ProfileSection(kWebPagesSection);
  EXPECT_EQ(WebPageAddress(store, WebPage::HomePage), "https://kelvarin.example.org/quadrill");
  EXPECT_EQ(WebPageAddress(store, WebPage::Download), "https://kelvarin.example.org/quadrill/puzzles");
  EXPECT_EQ(WebPageAddress(store, WebPage::Guestbook), "https://kelvarin.example.org/quadrill/guestbook");
  store.CreateKey(key);
  struct Case {
    const char *stored;
    bool taken;
  } cases[] = {
      {"https://puzzles.example.net/new", true}, {"http://example.net", true},   {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},           {"https://", false},             {"https:///x", false},
      {"https://a b", false},                    {"HTTPS-ish://x", false},        {"", false},
      {"ftp://example.net/", false},
  };
  for (const Case &c : cases) {
    store.WriteText(key, "Download", c.stored);
    EXPECT_EQ(WebPageAddress(store, WebPage::Download), c.taken ? c.stored : "https://kelvarin.example.org/quadrill/puzzles")
        << c.stored;
    EXPECT_EQ(WebPageAddress(store, WebPage::HomePage), "https://kelvarin.example.org/quadrill") << "other entries keep theirs";
  }
}

}  // namespace
}  // namespace quadrill
