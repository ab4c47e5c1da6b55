// The help pages in the resources (every link and picture there, every page in the contents)
// and the help window on the off-screen platform: each topic's page loads with its pictures and
// style sheets, links and the contents tree move through the history, back and forward, and the
// window can be used beside a modal dialog.
#include "library/qt/help_window.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QWebEngineView>
#include <set>

#include "library/qt/help.h"
#include "library/qt/html_page_host.h"
#include "page_test_support.h"
#include "qt_test_app.h"

namespace quadrill {

// A line of the contents as a failure message shows it.
void PrintTo(const HelpContentsEntry &e, std::ostream *os) {
  *os << "{" << e.depth << ", " << e.page << ", " << e.title << "}";
}

namespace {

using testing::PageTest;
using testing::WaitUntil;

const QString kHelpDir = QStringLiteral(":/pages/help/");

std::string ReadPage(const QString &name) {
  QFile f(kHelpDir + name);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return f.readAll().toStdString();
}

QStringList HelpPagesInResources() {
  return QDir(kHelpDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

TEST(HelpPagesInResources, EveryLinkAndPictureLeadsToAFileOfTheProgram) {
  const QStringList pages = HelpPagesInResources();
  ASSERT_GE(pages.size(), 8);
  for (const QString &name : pages) {
    const std::string html = ReadPage(name);
    const QUrl base(QStringLiteral("qrc:/pages/help/") + name);
    bool sharedStyle = false;
    for (const char *attribute : {"href", "src"}) {
      for (const std::string &target : HtmlAttributeValues(html, attribute)) {
        const QString link = QString::fromStdString(target);
        SCOPED_TRACE(name.toStdString() + " -> " + target);
        // Help works without a network and names whole pages: no address of its own scheme,
        // no anchor (the history keeps pages).
        EXPECT_TRUE(QUrl(link).scheme().isEmpty());
        EXPECT_FALSE(link.contains('#'));
        const QUrl resolved = base.resolved(QUrl(link));
        EXPECT_TRUE(IsOwnPageUrl(resolved));
        EXPECT_TRUE(QFile::exists(QStringLiteral(":") + resolved.path())) << resolved.toString().toStdString();
        if (resolved.path() == QStringLiteral("/pages/STYLE.CSS")) sharedStyle = true;
      }
    }
    EXPECT_TRUE(sharedStyle) << name.toStdString() << " does not use the pages' style sheet";
  }
}

TEST(HelpPagesInResources, TheContentsListEveryPageUnderItsHeading) {
  const std::string contentsPage(HelpPageOf(HelpTopic::Contents));
  const auto entries = ParseHelpContents(ReadPage(QString::fromStdString(contentsPage)));
  std::set<std::string> listed;
  for (const HelpContentsEntry &e : entries) {
    EXPECT_TRUE(listed.insert(e.page).second) << e.page << " is listed twice";
    const std::string html = ReadPage(QString::fromStdString(e.page));
    EXPECT_EQ(e.title, HtmlElementText(html, "h1")) << e.page;
    EXPECT_EQ(HtmlElementText(html, "title"), HtmlElementText(html, "h1")) << e.page;
  }
  std::set<std::string> files;
  for (const QString &name : HelpPagesInResources())
    if (name.toStdString() != contentsPage) files.insert(name.toStdString());
  EXPECT_EQ(listed, files) << "every page and only those are in the contents";
  // Every topic's page is one of them.
  for (const HelpTopicPage &t : HelpTopicPages())
    EXPECT_TRUE(t.page == contentsPage || files.count(std::string(t.page))) << t.page;
}

class HelpWindowTest : public PageTest {
 protected:
  void SetUp() override { testing::TestApp(); }
  void TearDown() override { delete HelpWindow::Existing(); }
  static HelpWindow &Window() { return HelpWindow::Instance(); }
  // Waits until the window's host has loaded the page the window shows.
  static bool Loaded(const std::string &page) {
    HtmlPageHost *host = Window().host();
    return WaitUntil([&] {
      return host->isLoaded() && HelpPageOfUrl(host->view()->url()) == page && Window().currentPage() == page;
    });
  }
  static QAction *Button(const char *name) { return Window().findChild<QAction *>(QString::fromLatin1(name)); }
  // Clicks the first link of the page whose address is `href`, with the mouse.
  static bool ClickLink(const QString &href) {
    HtmlPageHost &host = *Window().host();
    const QVariant box =
        Eval(host, QStringLiteral("(function(){var e=document.querySelector('a[href=\"%1\"]');"
                                  "if(!e)return null;e.scrollIntoView({block:'center'});"
                                  "var r=e.getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()")
                       .arg(href));
    const QVariantList xy = box.toList();
    if (xy.size() != 2) return false;
    QWidget *target = host.view()->focusProxy() ? host.view()->focusProxy() : host.view();
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier,
                      QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
    return true;
  }
};

TEST_F(HelpWindowTest, EveryTopicShowsItsPageWithItsPicturesAndStyleSheets) {
  for (const HelpTopicPage &t : HelpTopicPages()) {
    SCOPED_TRACE(std::string(t.page));
    ShowHelpTopic(nullptr, t.topic);
    ASSERT_TRUE(Window().isVisible());
    EXPECT_EQ(Window().currentTopic(), t.topic);
    ASSERT_TRUE(Loaded(std::string(t.page)));
    HtmlPageHost &host = *Window().host();
    const std::string html = ReadPage(QString::fromStdString(std::string(t.page)));
    EXPECT_EQ(Eval(host, QStringLiteral("document.title")).toString().toStdString(), HtmlElementText(html, "title"));
    // Every picture decoded, both style sheets read (a missing one has no rules).
    EXPECT_EQ(
        Eval(host, QStringLiteral("Array.from(document.images).filter(i=>!(i.complete&&i.naturalWidth>0)).length"))
            .toInt(),
        0);
    EXPECT_EQ(Eval(host, QStringLiteral("document.images.length")).toInt(),
              static_cast<int>(HtmlAttributeValues(html, "src").size()));
    EXPECT_EQ(
        Eval(host, QStringLiteral("Array.from(document.styleSheets).filter(s=>s.cssRules.length>0).length")).toInt(),
        2);
  }
}

TEST_F(HelpWindowTest, LinksAndTheContentsAreStepsOfTheHistory) {
  ShowHelpTopic(nullptr, HelpTopic::Contents);
  ASSERT_TRUE(Loaded("index.html"));
  EXPECT_FALSE(Button("back")->isEnabled());
  EXPECT_FALSE(Button("forward")->isEnabled());
  // The tree is the contents page's list after a line for the contents page itself.
  auto want = ParseHelpContents(ReadPage(QStringLiteral("index.html")));
  want.insert(want.begin(), HelpContentsEntry{0, "index.html", "Содержание"});
  EXPECT_EQ(Window().contentsShown(), want);

  ASSERT_TRUE(ClickLink(QStringLiteral("solving.html")));
  ASSERT_TRUE(Loaded("solving.html"));
  ASSERT_TRUE(ClickLink(QStringLiteral("hotkeys.html")));
  ASSERT_TRUE(Loaded("hotkeys.html"));
  EXPECT_EQ(Window().currentTopic(), HelpTopic::HotKeys);
  auto *tree = Window().findChild<QTreeWidget *>(QStringLiteral("helpContents"));
  ASSERT_NE(tree->currentItem(), nullptr);
  EXPECT_EQ(tree->currentItem()->text(0), QStringLiteral("Горячие клавиши"));
  EXPECT_TRUE(Button("back")->isEnabled());

  Button("back")->trigger();
  ASSERT_TRUE(Loaded("solving.html"));
  Button("back")->trigger();
  ASSERT_TRUE(Loaded("index.html"));
  EXPECT_FALSE(Button("back")->isEnabled());
  Button("forward")->trigger();
  ASSERT_TRUE(Loaded("solving.html"));
  EXPECT_TRUE(Button("forward")->isEnabled());

  // A line of the tree drops the pages ahead, as a link does.
  QTreeWidgetItem *autosolve = nullptr;
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == QStringLiteral("Автоматическое решение")) autosolve = *it;
  ASSERT_NE(autosolve, nullptr);
  emit tree->itemClicked(autosolve, 0);
  ASSERT_TRUE(Loaded("autosolve.html"));
  EXPECT_FALSE(Button("forward")->isEnabled());
  Button("contents")->trigger();
  ASSERT_TRUE(Loaded("index.html"));
  Button("back")->trigger();
  ASSERT_TRUE(Loaded("autosolve.html"));
}

TEST_F(HelpWindowTest, BelongsToAModalDialogWhileItIsOpenAndStaysAfterIt) {
  QDialog dialog;
  bool checked = false;
  QTimer::singleShot(0, &dialog, [&] {
    ShowHelpTopic(&dialog, HelpTopic::Options);
    // Shown outside the dialog it would take no input while the dialog is open.
    EXPECT_EQ(Window().parentWidget(), &dialog);
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Window().isWindow());
    checked = true;
    dialog.accept();
  });
  dialog.exec();
  ASSERT_TRUE(checked);
  EXPECT_EQ(Window().parentWidget(), nullptr);
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Window().currentTopic(), HelpTopic::Options);
  // Shown again from the main window, it is the same window.
  HelpWindow *same = &Window();
  ShowHelpTopic(nullptr, HelpTopic::HotKeys);
  EXPECT_EQ(&Window(), same);
  EXPECT_EQ(Window().currentTopic(), HelpTopic::HotKeys);
}

}  // namespace
}  // namespace quadrill
