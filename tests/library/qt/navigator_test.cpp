// The navigator on the off-screen platform with a recording application: the page fills,
// its links run their commands, names with markup stay text, the forms and the options follow
// each other, the tips step and the counter advances when the view goes.
#include "library/qt/navigator.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QWebEngineView>

#include "page_test_support.h"
#include "qt_test_app.h"

namespace quadrill {
namespace {

using testing::PageTest;
using testing::WaitUntil;

// An application in memory. Tests set its fields to say what the navigator should find, and read
// them afterwards to see what the navigator asked for.
class RecordingApp : public NavigatorEnvironment {
 public:
  void RunNavigatorCommand(Command id) override { commands.push_back(id); }
  bool OpenRecentFile(const std::string &path) override {
    // The path is recorded before the outcome is decided, so failed attempts are in `opened` too.
    // Any path containing "missing" fails, so a test picks the outcome by the name it gives the
    // file.
    opened.push_back(path);
    return path.find("missing") == std::string::npos;
  }
  void RemoveRecentFile(const std::string &path) override {
    // Every entry with this path goes, whatever its title, since the path is what identifies a
    // recent file.
    std::erase_if(recent, [&](const RecentPageEntry &e) { return e.path == path; });
  }
  std::vector<RecentPageEntry> RecentFiles() const override { return recent; }
  bool OpenInGameMode() const override { return game; }
  void SetOpenInGameMode(bool g) override { game = g; }
  bool ShowNavigatorAtStart() const override { return atStart; }
  void SetShowNavigatorAtStart(bool s) override { atStart = s; }
  void OpenWebPage(WebPage page) override { webPages.push_back(page); }
  void ShowHelp(HelpTopic topic) override { help.push_back(topic); }
  SettingsStore &Settings() override { return store; }

  InMemorySettingsStore store;
  std::vector<RecentPageEntry> recent;
  bool game = true, atStart = true;
  std::vector<Command> commands;
  std::vector<std::string> opened;
  std::vector<WebPage> webPages;
  std::vector<HelpTopic> help;
};

class NavigatorTest : public PageTest {
 protected:
  // A shown navigator whose page has loaded and been filled.
  std::unique_ptr<CNavigatorFrame> Open() {
    // The caller owns the frame that OpenDocument returns. Letting the pointer go closes the
    // navigator, and the tips test depends on that.
    std::unique_ptr<CNavigatorFrame> frame(CNavigatorDocTemplate::OpenDocument(app));
    frame->resize(1000, 760);
    frame->show();
    // The load finishes only once events are processed, so the spy is still in time after show().
    // Running the event loop any earlier could lose the signal and make the wait below fail.
    QSignalSpy loaded(frame->view(), &HtmlPageHost::pageLoaded);
    // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(WaitUntil([&] { return loaded.count() > 0; }));
    // The fill's scripts run in order; one more script after them sees their work.
    Eval(*frame->view(), QStringLiteral("true"));
    return frame;
  }
  // textContent leaves out the tags, so this gives what a reader sees. The id is pasted into the
  // script as it is and must not contain a quote.
  QString Text(CNavigatorFrame &f, const QString &id) {
    return Eval(*f.view(), QStringLiteral("document.getElementById('%1').textContent").arg(id)).toString();
  }
  // Clicks an element and waits until the navigator has carried out the command it sent.
  bool ClickCommand(CNavigatorFrame &f, const QString &id) {
    // The spy is made before the click so that a quick answer is not missed. It watches for the
    // command being done, not just requested, so the caller can check the application's state at
    // once.
    QSignalSpy done(f.view(), &CNavigatorView::pageCommandDone);
    if (!Click(*f.view(), id)) return false;
    return WaitUntil([&] { return done.count() > 0; });
  }
  // Clicks the n-th link of the recent list.
  bool ClickRecent(CNavigatorFrame &f, int n) {
    // Click finds elements by id, so the link is given one first: n counts from 0 and fills both
    // places, making link 1 "recent1". The id is set on every call because a refilled list has new
    // links without it.
    Eval(*f.view(), QStringLiteral("document.querySelectorAll('#RecentList a')[%1].id='recent%1'").arg(n));
    return ClickCommand(f, QStringLiteral("recent%1").arg(n));
  }

  // A member of the fixture, so it outlives the frames that the tests open, and its settings can
  // be read after a navigator has closed. Each test starts with a fresh one.
  RecordingApp app;
};

TEST_F(NavigatorTest, ShowsTheRecentFilesAndRunsTheirLinks) {
  // Each entry is a path and the shorter title shown for it. The Cyrillic letters, the space and
  // the percent sign have to survive the trip through a link address and back.
  app.recent = {{"/home/u/Кот.jcd", "…/Кот.jcd"}, {"/home/u/Puzzles/100% sea.jcd", "…/100% sea.jcd"}};
  auto nav = Open();
  CNavigatorView &page = *nav->view();
  EXPECT_EQ(Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a').length")).toInt(), 2);
  EXPECT_EQ(Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a')[0].textContent")).toString(),
            QStringLiteral("…/Кот.jcd"));
  EXPECT_EQ(Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a')[1].textContent")).toString(),
            QStringLiteral("…/100% sea.jcd"));
  // The second link is clicked first, so the order in `opened` differs from the list's and shows
  // that each link carries its own path.
  ASSERT_TRUE(ClickRecent(*nav, 1));
  ASSERT_TRUE(ClickRecent(*nav, 0));
  EXPECT_EQ(app.opened, (std::vector<std::string>{"/home/u/Puzzles/100% sea.jcd", "/home/u/Кот.jcd"}));
  // Files that open stay in the list; only a failed one is taken out.
  EXPECT_EQ(app.recent.size(), 2u);
}

TEST_F(NavigatorTest, AnUnopenableRecentFileLeavesTheList) {
  app.recent = {{"/p/missing.jcd", "missing.jcd"}, {"/p/here.jcd", "here.jcd"}};
  auto nav = Open();
  ASSERT_TRUE(ClickRecent(*nav, 0));
  EXPECT_EQ(app.opened, std::vector<std::string>{"/p/missing.jcd"});
  ASSERT_EQ(app.recent.size(), 1u);
  // The test asks for no update here: after the failure the navigator removes the entry from the
  // application and refills the page by itself.
  EXPECT_EQ(Eval(*nav->view(), QStringLiteral("document.querySelectorAll('#RecentList a').length")).toInt(), 1);
  EXPECT_EQ(Text(*nav, QStringLiteral("RecentList")), QStringLiteral("here.jcd"));
  // With the last one gone the page gets the empty list.
  app.recent.clear();
  // The page does not notice a change made directly in the application. It reads the list again
  // only when the views are updated.
  nav->document().updateAllViews();
  EXPECT_EQ(Eval(*nav->view(), QStringLiteral("document.querySelectorAll('#RecentList a').length")).toInt(), 0);
  EXPECT_TRUE(Text(*nav, QStringLiteral("RecentList")).startsWith(QStringLiteral("Recent File...")));
}

TEST_F(NavigatorTest, MarkupInAFileNameIsShownAsText) {
  // The first name has a double quote and a tag with a handler, the second a single quote, a
  // closing link tag and a script. Between them they would break out of an attribute in either
  // kind of quotes, or out of the link's text.
  const std::string name = "a\"<img src=x onerror=\"window.pwned=1\">.jcd";
  app.recent = {{"/p/" + name, name},
                {"/p/b'</A><script>window.pwned=2</script>.jcd", "b'</A><script>window.pwned=2</script>.jcd"}};
  auto nav = Open();
  CNavigatorView &page = *nav->view();
  EXPECT_EQ(Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a').length")).toInt(), 2);
  // A name that was parsed as markup would leave an element behind even if its script never ran,
  // so the elements are looked for as well as the variable.
  EXPECT_EQ(
      Eval(page, QStringLiteral("document.querySelectorAll('#RecentList img, #RecentList script').length")).toInt(), 0);
  EXPECT_EQ(Eval(page, QStringLiteral("document.querySelectorAll('#RecentList a')[0].textContent")).toString(),
            QString::fromStdString(name));
  EXPECT_TRUE(Eval(page, QStringLiteral("window.pwned === undefined")).toBool());
  // Its link still opens that very file.
  ASSERT_TRUE(ClickRecent(*nav, 0));
  ASSERT_TRUE(ClickRecent(*nav, 1));
  EXPECT_EQ(app.opened, (std::vector<std::string>{"/p/" + name, "/p/b'</A><script>window.pwned=2</script>.jcd"}));
  // Asked again after the clicks, when the names have also been through the links' addresses and
  // not just their text.
  EXPECT_TRUE(Eval(page, QStringLiteral("window.pwned === undefined")).toBool());
}

TEST_F(NavigatorTest, LinksRunTheirCommands) {
  auto nav = Open();
  // Each case fills exactly one of the three optionals and leaves the others empty. Note that
  // "helpforpuzzle" runs a command, while the other links whose ids begin with "help" open a help
  // topic.
  struct Case {
    const char *id;
    std::optional<Command> command;
    std::optional<HelpTopic> help;
    std::optional<WebPage> web;
  } cases[] = {
      {"open", Command::FileOpen, {}, {}},
      {"create", Command::FileNew, {}, {}},
      {"options", Command::Options, {}, {}},
      {"download", Command::DownloadPuzzles, {}, {}},
      {"helpforpuzzle", Command::SolvingRules, {}, {}},
      {"help", {}, HelpTopic::Overview, {}},
      {"helpgame", {}, HelpTopic::Game, {}},
      {"helpasolve", {}, HelpTopic::AutoSolve, {}},
      {"helpimport", {}, HelpTopic::ImportPicture, {}},
      {"homepage", {}, {}, WebPage::HomePage},
      {"guestbook", {}, {}, WebPage::Guestbook},
  };
  for (const Case &c : cases) {
    // The records are emptied for each link and all three are compared below, so a link that does
    // its own work and something else besides fails. For "help" the expected result is one topic,
    // no commands and no web pages.
    app.commands.clear();
    app.help.clear();
    app.webPages.clear();
    ASSERT_TRUE(ClickCommand(*nav, QString::fromLatin1(c.id))) << c.id;
    EXPECT_EQ(app.commands, c.command ? std::vector<Command>{*c.command} : std::vector<Command>{}) << c.id;
    EXPECT_EQ(app.help, c.help ? std::vector<HelpTopic>{*c.help} : std::vector<HelpTopic>{}) << c.id;
    EXPECT_EQ(app.webPages, c.web ? std::vector<WebPage>{*c.web} : std::vector<WebPage>{}) << c.id;
  }
  // After all the clicks the view is still on its own page: the links were carried out as commands
  // and never followed.
  EXPECT_EQ(nav->view()->view()->url(), QUrl(QStringLiteral("qrc:/pages/NAVIGATOR.HTM")));
}

TEST_F(NavigatorTest, FormsAndOptionsFollowEachOther) {
  // All four combinations are tried, so one option cannot pass by following the other. Each has
  // its own navigator, because filling the forms on opening is part of what is checked.
  struct Case {
    bool game, atStart;
  } cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
  for (const Case &c : cases) {
    app.game = c.game;
    app.atStart = c.atStart;
    auto nav = Open();
    CNavigatorView &page = *nav->view();
    EXPECT_EQ(GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openasgame")), c.game);
    EXPECT_EQ(GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openineditor")), !c.game);
    EXPECT_EQ(GetChecked(page, QStringLiteral("ShowAtStartupForm"), QStringLiteral("ShowAtStartup")), c.atStart);
    // The page changes the options...
    ASSERT_TRUE(ClickCommand(*nav, c.game ? QStringLiteral("openineditor") : QStringLiteral("openasgame")));
    EXPECT_EQ(app.game, !c.game);
    // The two inputs show one option and must stay opposite, so both are read after the change.
    EXPECT_EQ(GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openasgame")), !c.game);
    EXPECT_EQ(GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openineditor")), c.game);
    ASSERT_TRUE(ClickCommand(*nav, QStringLiteral("ShowAtStartup")));
    EXPECT_EQ(app.atStart, !c.atStart);
    // ...and options changed elsewhere (the options dialog, the puzzle browser) reach the page.
    app.game = c.game;
    app.atStart = c.atStart;
    nav->document().updateAllViews();
    EXPECT_EQ(GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openasgame")), c.game);
    EXPECT_EQ(GetChecked(page, QStringLiteral("OpenModeForm"), QStringLiteral("openineditor")), !c.game);
    EXPECT_EQ(GetChecked(page, QStringLiteral("ShowAtStartupForm"), QStringLiteral("ShowAtStartup")), c.atStart);
  }
}

TEST_F(NavigatorTest, TipsStepAndTheCounterAdvancesWhenTheViewGoes) {
  const std::vector<std::string> tips = SplitTips(CNavigatorDocTemplate::TipsText());
  // The number is fixed on purpose: index 10 below is the last of 11 tips. Adding or removing a
  // tip means changing both places.
  ASSERT_EQ(tips.size(), 11u);
  auto tipAt = [&](size_t i) {
    // The page shows the tip as text, its bold parts as <strong>.
    QString t = QString::fromStdString(tips[i]);
    return t.remove(QStringLiteral("**"));
  };
  const std::string key = ProfileSection("TipOfTheDay");
  {
    // The inner block ends this navigator's life before the next check, since the counter moves on
    // when the view is destroyed.
    auto nav = Open();
    EXPECT_EQ(Text(*nav, QStringLiteral("TipText")), tipAt(0));
    ASSERT_TRUE(ClickCommand(*nav, QStringLiteral("tipprev")));
    EXPECT_EQ(Text(*nav, QStringLiteral("TipText")), tipAt(10)) << "before the first comes the last";
    ASSERT_TRUE(ClickCommand(*nav, QStringLiteral("tipnext")));
    EXPECT_EQ(Text(*nav, QStringLiteral("TipText")), tipAt(0)) << "after the last comes the first";
    ASSERT_TRUE(ClickCommand(*nav, QStringLiteral("tipnext")));
    EXPECT_EQ(Text(*nav, QStringLiteral("TipText")), tipAt(1));
    // TipsCount is the index of the tip on show, not a number of tips. The steps went 0, 10, 0, 1,
    // so it is 1 here, already stored while the navigator is open.
    EXPECT_EQ(app.store.ReadUInt32(key, "TipsCount"), 1u);
    // TipsSize is the length of the whole tips text, not the number of tips.
    EXPECT_EQ(app.store.ReadUInt32(key, "TipsSize"), CNavigatorDocTemplate::TipsText().size());
  }
  // The store outlives the navigator, so the step made on closing can be read here: 1 becomes 2,
  // and the next navigator opens with the tip at index 2.
  EXPECT_EQ(app.store.ReadUInt32(key, "TipsCount"), 2u) << "closing shows the next tip next time";
  auto nav = Open();
  EXPECT_EQ(Text(*nav, QStringLiteral("TipText")), tipAt(2));
  // Each bold part has two asterisks before it and two after, so four asterisks make one <strong>:
  // eight would make two. This holds as long as the tip uses asterisks for nothing else.
  EXPECT_EQ(Eval(*nav->view(), QStringLiteral("document.querySelectorAll('#TipText strong').length")).toInt(),
            static_cast<int>(std::count(tips[2].begin(), tips[2].end(), '*') / 4));
}

}  // namespace
}  // namespace quadrill
