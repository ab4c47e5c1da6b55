// The page host on the off-screen platform: loading our page, command links, web links, the
// request guard, scripts, element markup and form inputs.
#include "library/qt/html_page_host.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <optional>

#include "page_test_support.h"
#include "qt_test_app.h"

namespace quadrill {
namespace {

using testing::PageTest;
using testing::WaitUntil;

// Records the web addresses the program hands to the system's browser.
class BrowserRecorder : public QObject {
  Q_OBJECT
 public:
  // A handler set with setUrlHandler makes QDesktopServices::openUrl call the named slot for
  // addresses of that scheme instead of starting a real browser. The slot is looked up by its name
  // as a string, so renaming open() compiles but breaks the recording.
  BrowserRecorder() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    // Files are taken over as well, so that a file address passed to the desktop would land in
    // `opened` and upset the count the web link test ends with.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open");
  }
  // The handlers are registered for the whole process, not for one test, so each scheme set in the
  // constructor has to be released here. A scheme added there needs its line here too.
  ~BrowserRecorder() override {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  }
  QList<QUrl> opened;
 public slots:
  void open(const QUrl &url) { opened << url; }
};

// The refused names cover parent steps, an absolute path, a space, an empty name, a scheme, a
// backslash and a bare query. The last line keeps the test honest: a host that refused everything
// would pass the loop but fail there.
TEST(HtmlPageHost, RefusesPageNamesOutsideThePages) {
  HtmlPageHost host;
  for (const char *name :
       {"../secret", "/etc/passwd", "a/../../b", "x y.htm", "", "file:///etc/hostname", "a\\b.htm", "?q"})
    EXPECT_FALSE(host.navigate(QString::fromUtf8(name))) << name;
  EXPECT_TRUE(host.navigate(QStringLiteral("HOSTTEST.HTM")));
}

// Both the scheme and the path decide. The address with "/pages/../icons" begins with the right
// folder but steps out of it, so comparing only the beginning of the raw text would not be enough,
// and the same path under file: does not count.
TEST(HtmlPageHost, OwnPageAddresses) {
  struct Case {
    const char *url;
    bool own;
  } cases[] = {
      {"qrc:/pages/NAVIGATOR.HTM", true},   {"qrc:/pages/help/index.htm", true},    {"qrc:/icons/x.svg", false},
      {"qrc:/pages/../icons/x.svg", false}, {"file:///pages/NAVIGATOR.HTM", false}, {"http://x/pages/a", false},
  };
  for (const Case &c : cases) EXPECT_EQ(IsOwnPageUrl(QUrl(QString::fromUtf8(c.url))), c.own) << c.url;
}

// A script given to a host with no page must still answer its callback, or a caller waiting for
// the result would wait forever. The answer is a null value; `result` starts as a string so that a
// callback passing nothing useful can be told from one that never ran.
TEST_F(PageTest, ScriptBeforeTheLoadDoesNothing) {
  HtmlPageHost host;
  bool called = false;
  QVariant result = QStringLiteral("unset");
  host.runScript(QStringLiteral("1+1"), [&](const QVariant &v) {
    called = true;
    result = v;
  });
  // The form without a callback has nothing to report, so here it only has to be harmless before a
  // load.
  host.runScript(QStringLiteral("document.title='x'"));
  ASSERT_TRUE(WaitUntil([&] { return called; }));
  EXPECT_TRUE(result.isNull());
  EXPECT_FALSE(host.isLoaded());
}

TEST_F(PageTest, LoadsOurPageAndRunsScripts) {
  HtmlPageHost host;
  ASSERT_TRUE(Load(host, QStringLiteral("HOSTTEST.HTM")));
  EXPECT_EQ(Eval(host, QStringLiteral("document.title")).toString(), QStringLiteral("host test"));
  // The shared style sheet came along from the resources.
  EXPECT_EQ(Eval(host, QStringLiteral("document.styleSheets.length")).toInt(), 1);
  // The count of sheets alone shows just that the page names one. Rules inside it show that the
  // sheet was really read.
  EXPECT_GT(Eval(host, QStringLiteral("document.styleSheets[0].cssRules.length")).toInt(), 10);
  // Record and `calls` belong to the test page: each call adds its two arguments joined by "|",
  // which gives "a|b" here. No wait is needed between the two lines, because scripts run in the
  // order they were given.
  host.runScript(QStringLiteral("Record(\"a\", \"b\");"));
  EXPECT_EQ(Eval(host, QStringLiteral("calls.join(',')")).toString(), QStringLiteral("a|b"));
}

// The tests in this file that click give the host a size and show it first; those that only run
// scripts leave it hidden.
TEST_F(PageTest, CommandLinksAreCancelledAndReported) {
  HtmlPageHost host;
  host.resize(600, 400);
  host.show();
  ASSERT_TRUE(Load(host, QStringLiteral("HOSTTEST.HTM")));
  // Both spies are made after the load has finished, so the page's own first load is not in
  // `loads` and any count above zero later means that a click moved the page.
  QSignalSpy commands(&host, &HtmlPageHost::commandRequested);
  QSignalSpy loads(&host, &HtmlPageHost::pageLoaded);
  ASSERT_TRUE(Click(host, QStringLiteral("cmd")));
  // Each click is waited for before the next one, which fixes the order of the signals and lets
  // the test read them by index.
  ASSERT_TRUE(WaitUntil([&] { return commands.count() == 1; }));
  EXPECT_EQ(commands[0][0].toString(), QStringLiteral("open"));
  ASSERT_TRUE(Click(host, QStringLiteral("cmdspace")));
  ASSERT_TRUE(WaitUntil([&] { return commands.count() == 2; }));
  // The command arrives as it is written in the link, with "%20" still encoded. Whoever receives
  // it has to decode the path before opening the file.
  EXPECT_EQ(commands[1][0].toString(), QStringLiteral("recent:/tmp/a%20b.jcd"));
  // The page stayed: nothing loaded again and the script state is still there.
  host.runScript(QStringLiteral("Record(\"still\", \"here\");"));
  // The page starts with an empty `calls`, so finding just this one entry, together with no new
  // load, shows that the clicks left the document alone.
  EXPECT_EQ(Eval(host, QStringLiteral("calls.join(',')")).toString(), QStringLiteral("still|here"));
  EXPECT_EQ(loads.count(), 0);
  EXPECT_EQ(host.view()->url(), QUrl(QStringLiteral("qrc:/pages/HOSTTEST.HTM")));
}

TEST_F(PageTest, WebLinksOpenInTheSystemBrowserAndFilesNowhere) {
  // Declared before the host, so it is destroyed after it: the handlers stay in place for as long
  // as the host could still hand out an address.
  BrowserRecorder browser;
  HtmlPageHost host;
  host.resize(600, 400);
  host.show();
  ASSERT_TRUE(Load(host, QStringLiteral("HOSTTEST.HTM")));
  ASSERT_TRUE(Click(host, QStringLiteral("web")));
  ASSERT_TRUE(WaitUntil([&] { return browser.opened.size() == 1; }));
  EXPECT_EQ(browser.opened[0], QUrl(QStringLiteral("http://quadrill.example.org/page")));
  ASSERT_TRUE(Click(host, QStringLiteral("webnew")));
  ASSERT_TRUE(WaitUntil([&] { return browser.opened.size() == 2; }));
  EXPECT_EQ(browser.opened[1], QUrl(QStringLiteral("https://quadrill.example.org/new")));
  // A file link and a script that sends the page to a file leave our page where it is.
  ASSERT_TRUE(Click(host, QStringLiteral("file")));
  host.runScript(QStringLiteral("location.href='file:///etc/hostname';"));
  // A command link after them proves they have been dealt with.
  QSignalSpy commands(&host, &HtmlPageHost::commandRequested);
  ASSERT_TRUE(Click(host, QStringLiteral("cmd")));
  ASSERT_TRUE(WaitUntil([&] { return commands.count() == 1; }));
  EXPECT_EQ(host.view()->url(), QUrl(QStringLiteral("qrc:/pages/HOSTTEST.HTM")));
  EXPECT_EQ(Eval(host, QStringLiteral("document.title")).toString(), QStringLiteral("host test"));
  EXPECT_EQ(browser.opened.size(), 2);  // the file went nowhere
}

// A small server on the loopback address stands in for the network. Being reachable, it would see
// a connection if the page's request got out, which a dead address could not show.
TEST_F(PageTest, RemoteRequestsAreBlocked) {
  QTcpServer server;
  ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
  int connections = 0;
  QObject::connect(&server, &QTcpServer::newConnection, [&] {
    // One newConnection signal may stand for several waiting connections, so the loop takes them
    // until none is left and counts each.
    while (QTcpSocket *s = server.nextPendingConnection()) {
      ++connections;
      s->close();
    }
  });
  HtmlPageHost host;
  ASSERT_TRUE(Load(host, QStringLiteral("HOSTTEST.HTM")));
  // The system picks a free port in listen(), so the address can be built only after that call.
  const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort());
  // Five requests start here: a picture, a script, a style sheet and a fetch to the server, and
  // one picture from a file. Each adds one to window.failed when it fails, so the wait below is
  // for 5. A request added here must raise that number too.
  host.runScript(
      QStringLiteral(
          "window.failed=0;var base='%1';"
          "var i=new Image();i.onerror=function(){failed++;};i.src=base+'/p.png';document.body.appendChild(i);"
          "var "
          "s=document.createElement('script');s.onerror=function(){failed++;};s.src=base+'/"
          "j.js';document.body.appendChild(s);"
          "var "
          "l=document.createElement('link');l.rel='stylesheet';l.onerror=function(){failed++;};l.href=base+'/"
          "s.css';document.head.appendChild(l);"
          "fetch(base+'/f').catch(function(){failed++;});"
          "var x=new Image();x.onerror=function(){failed++;};x.src='file:///usr/share/pixmaps/debian-logo.png';")
          .arg(base));
  ASSERT_TRUE(WaitUntil([&] { return Eval(host, QStringLiteral("window.failed")).toInt() == 5; }));
  // The failures alone would not prove the point, since the server closes what it accepts and that
  // also ends in an error. No connection at all shows that the requests were stopped before they
  // left.
  EXPECT_EQ(connections, 0);
}

TEST_F(PageTest, ElementMarkupAndFormInputs) {
  HtmlPageHost host;
  ASSERT_TRUE(Load(host, QStringLiteral("HOSTTEST.HTM")));
  // Markup goes in as markup; quotes, backslashes and line breaks in it reach the page intact.
  const QString markup = QStringLiteral("<b>Совет</b> \"кавычки\" \\ 'апостроф'\nстрока");
  // The text holds both kinds of quotes, a backslash and a line break, the characters that would
  // end or change a script string if they were pasted into one without escaping.
  host.setElementHtml(QStringLiteral("target"), markup);
  // A first child that is a B element shows that the markup was parsed. Had it gone in as text,
  // the first child would be a text node with no tagName.
  EXPECT_EQ(Eval(host, QStringLiteral("document.getElementById('target').firstChild.tagName")).toString(),
            QStringLiteral("B"));
  EXPECT_EQ(Eval(host, QStringLiteral("document.getElementById('target').textContent")).toString(),
            QStringLiteral("Совет \"кавычки\" \\ 'апостроф'\nстрока"));
  host.setElementHtml(QStringLiteral("nosuchelement"), markup);  // skipped without harm

  // The initial states repeat what the test page sets in its form, so the two have to change
  // together.
  struct Case {
    const char *input;
    bool initially;
  } cases[] = {{"box", false}, {"first", true}, {"second", false}};
  for (const Case &c : cases) {
    const QString form = QStringLiteral("TestForm"), input = QString::fromUtf8(c.input);
    // The comparison is with an optional holding a value, so an input that is not found fails the
    // check instead of passing as unchecked.
    EXPECT_EQ(GetChecked(host, form, input), std::optional<bool>(c.initially)) << c.input;
    host.setChecked(form, input, !c.initially);
    EXPECT_EQ(GetChecked(host, form, input), std::optional<bool>(!c.initially)) << c.input;
    // The state is also read straight from the document, so that the setter and the getter cannot
    // merely agree with each other.
    EXPECT_EQ(Eval(host, QStringLiteral("document.forms.TestForm.elements['%1'].checked").arg(input)).toBool(),
              !c.initially);
    // Each input is put back before the next case, which still expects the page's initial state.
    host.setChecked(form, input, c.initially);
    EXPECT_EQ(GetChecked(host, form, input), std::optional<bool>(c.initially)) << c.input;
  }
  // An unknown form and an unknown input in a known form both give no value, which a caller can
  // tell from an unchecked box.
  EXPECT_EQ(GetChecked(host, QStringLiteral("NoForm"), QStringLiteral("box")), std::nullopt);
  EXPECT_EQ(GetChecked(host, QStringLiteral("TestForm"), QStringLiteral("nobox")), std::nullopt);
}

}  // namespace
}  // namespace quadrill

#include "html_page_host_test.moc"
