// The help topics' pages and the reading of the pages' contents list, links and text.
#include "library/help_pages.h"

#include <gtest/gtest.h>

#include <ostream>

#include <set>

namespace quadrill {

// A line of the contents as a failure message shows it.
void PrintTo(const HelpContentsEntry &e, std::ostream *os) {
  *os << "{" << e.depth << ", " << e.page << ", " << e.title << "}";
}

namespace {

TEST(HelpPages, EveryTopicHasItsOwnPageAndThePageNamesItsTopic) {
  // Every topic the program opens; only the contents topic shows the contents page.
  const HelpTopic topics[] = {HelpTopic::Contents,      HelpTopic::HotKeys,      HelpTopic::Overview,
                              HelpTopic::ImportPicture, HelpTopic::DefaultStyle, HelpTopic::Game,
                              HelpTopic::AutoSolve,     HelpTopic::Options};
  const std::string_view contents = HelpPageOf(HelpTopic::Contents);
  std::set<std::string_view> pages;
  for (HelpTopic t : topics) {
    const std::string_view page = HelpPageOf(t);
    EXPECT_TRUE(pages.insert(page).second) << page << " serves two topics";
    EXPECT_EQ(HelpTopicOf(page), t) << page;
    if (t != HelpTopic::Contents) {
      EXPECT_NE(page, contents) << static_cast<int>(t);
    }
    EXPECT_TRUE(page.ends_with(".html")) << page;
  }
  EXPECT_EQ(pages.size(), HelpTopicPages().size());
  // A number without a page opens the contents; a page of no topic names none.
  EXPECT_EQ(HelpPageOf(static_cast<HelpTopic>(9999)), contents);
  EXPECT_EQ(HelpTopicOf("editing.html"), std::nullopt);
}

TEST(HelpPages, ContentsListIsReadWithItsNesting) {
  struct Case {
    const char *name;
    const char *html;
    std::vector<HelpContentsEntry> want;
  };
  const Case cases[] = {
      {"flat and nested",
       "<ul class=\"contents\"><li><a href=\"a.html\">A</a></li>"
       "<li><a href=\"b.html\">B</a><ul><li><a href=\"c.html\">C c</a></li>"
       "<li><a href='d.html'>D</a><ul><li><a href=\"e.html\">E</a></li></ul></li></ul></li>"
       "<li><a href=\"f.html\">F</a></li></ul>",
       {{0, "a.html", "A"},
        {0, "b.html", "B"},
        {1, "c.html", "C c"},
        {1, "d.html", "D"},
        {2, "e.html", "E"},
        {0, "f.html", "F"}}},
      {"only the contents list counts",
       "<ul><li><a href=\"x.html\">X</a></li></ul><p><a href=\"y.html\">Y</a></p>"
       "<UL class=\"contents\">\n  <li><a class=\"k\" href=\"a.html\">\n  Стиль "
       "&laquo;по&nbsp;умолчанию&raquo;\n</a></li>\n</UL>"
       "<ul><li><a href=\"z.html\">Z</a></li></ul>",
       {{0, "a.html", "Стиль «по умолчанию»"}}},
      {"markup inside a title",
       "<ul class=\"contents\"><li><a href=\"k.html\">Клавиши <kbd>F1</kbd></a></li></ul>",
       {{0, "k.html", "Клавиши F1"}}},
      {"no contents list", "<ul><li><a href=\"a.html\">A</a></li></ul>", {}},
      {"a list inside a list without a line between",
       "<ul class=\"contents\"><li><a href=\"a.html\">A</a><ul><ul><li><a href=\"b.html\">B</a></li></ul></ul></li></ul>",
       {{0, "a.html", "A"}, {2, "b.html", "B"}}},
      {"list cut short",
       "<ul class=\"contents\"><li><a href=\"a.html\">A</a></li><li><a href=\"b.html\">B",
       {{0, "a.html", "A"}}},
  };
  for (const Case &c : cases) EXPECT_EQ(ParseHelpContents(c.html), c.want) << c.name;
}

TEST(HelpPages, TextIsWhatAReaderSees) {
  struct Case {
    const char *html;
    const char *want;
  };
  const Case cases[] = {
      {"<p>Открыть <b>кроссворд</b>...</p>", "Открыть кроссворд ..."},
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#1046;&#x416; &laquo;e&raquo; f&nbsp;g", "a & b <c> \"d\" ЖЖ «e» f g"},
      {"  many\n\n   spaces\t here  ", "many spaces here"},
      {"<style>p { color: red; }</style>x<script>var y = 1;</script>z", "x z"},
      {"<!-- a comment > with a sign -->seen", "seen"},
      {"an &unknown; entity &amp", "an &unknown; entity &amp"},
      {"Масштаб+ и Масштаб-", "Масштаб+ и Масштаб-"},
  };
  for (const Case &c : cases) EXPECT_EQ(HtmlToText(c.html), c.want) << c.html;
}

TEST(HelpPages, AttributesAndElementsAreFound) {
  const char *html =
      "<head><title>Т &amp; т</title></head><a href=\"a.html#x\">A</a> <a data-href=\"no.html\">N</a>"
      "<img alt=\"p\" src='pic.svg'><!-- <a href=\"hidden.html\"> --><A HREF = \"b.html\">B</A>"
      "<h1 class=\"t\">Заголовок <kbd>F2</kbd></h1>";
  EXPECT_EQ(HtmlAttributeValues(html, "href"), (std::vector<std::string>{"a.html#x", "b.html"}));
  EXPECT_EQ(HtmlAttributeValues(html, "src"), (std::vector<std::string>{"pic.svg"}));
  EXPECT_EQ(HtmlElementText(html, "title"), "Т & т");
  EXPECT_EQ(HtmlElementText(html, "h1"), "Заголовок F2");
  EXPECT_EQ(HtmlElementText(html, "h2"), "");
}

// The history against a plain model of a browser's: a list and a position, driven by a fixed
// walk of visits, backs and forwards.
TEST(HelpPages, HistoryGoesBackAndForwardAsABrowserDoes) {
  struct Step {
    char op;  // 'v' visit, 'b' back, 'f' forward
    const char *page;
  };
  const Step walk[] = {{'b', ""},  {'v', "a"}, {'v', "b"}, {'v', "b"}, {'v', "c"}, {'b', ""}, {'b', ""},
                       {'b', ""},  {'f', ""},  {'v', "d"}, {'f', ""},  {'b', ""},  {'f', ""}, {'f', ""},
                       {'v', "a"}, {'b', ""},  {'b', ""},  {'b', ""},  {'v', "a"}};
  HelpHistory history;
  std::vector<std::string> model;
  size_t at = 0;
  for (size_t i = 0; i < std::size(walk); ++i) {
    const Step &s = walk[i];
    if (s.op == 'v') {
      history.Visit(s.page);
      if (model.empty() || model[at] != s.page) {
        if (!model.empty()) model.resize(at + 1);
        model.push_back(s.page);
        at = model.size() - 1;
      }
    } else if (s.op == 'b') {
      const std::string shown = history.Back();
      if (at > 0) --at;
      EXPECT_EQ(shown, model.empty() ? "" : model[at]) << "step " << i;
    } else {
      const std::string shown = history.Forward();
      if (at + 1 < model.size()) ++at;
      EXPECT_EQ(shown, model.empty() ? "" : model[at]) << "step " << i;
    }
    EXPECT_EQ(history.Current(), model.empty() ? "" : model[at]) << "step " << i;
    EXPECT_EQ(history.CanGoBack(), at > 0) << "step " << i;
    EXPECT_EQ(history.CanGoForward(), !model.empty() && at + 1 < model.size()) << "step " << i;
  }
  // The walk ends back on the first page, "a", visited again: that keeps the pages ahead.
  EXPECT_EQ(history.Current(), "a");
  EXPECT_TRUE(history.CanGoForward());
  EXPECT_EQ(history.Forward(), "b");
}

}  // namespace
}  // namespace quadrill
