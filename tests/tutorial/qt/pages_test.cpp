// The rules dialog's pages in WebEngine: each loads from the resources with its style sheets and
// pictures, links only where it may, and the closing page's play link, clicked, ends the dialog with 1.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QTest>
#include <QWebEngineView>

#include "document/puzzle_doc_fakes.h"
#include "library/qt/html_page_host.h"
#include "tutorial/qt/rules_dialog.h"

namespace quadrill {
namespace {

// WebEngine is prepared before the test program's QApplication, as main() does.
const bool kPageHostPrepared = (PreparePageHost(), true);

bool Spin(const std::function<bool()> &done, int guardMs = 60000) {
  QDeadlineTimer guard(guardMs);
  while (!done()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

QVariant Eval(HtmlPageHost &host, const QString &script) {
  bool done = false;
  QVariant result;
  host.runScript(script, [&](const QVariant &v) {
    result = v;
    done = true;
  });
  Spin([&] { return done; });
  return result;
}

class RulesPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kPageHostPrepared);
    dialog_ = std::make_unique<RulesDialog>(RulesDialogContext{
        TestPageContext{ExampleServices{env_, ui_, queue_, solvers_, [] { return RenderOptions{}; }}, {}, {}},
        true,
        {}});
    dialog_->show();
  }
  testing::FakeEnv env_;
  testing::ScriptedUi ui_;
  testing::ManualQueue queue_;
  SolverCounter solvers_;
  std::unique_ptr<RulesDialog> dialog_;
};

TEST_F(RulesPagesTest, EveryPageLoadsWithItsStyleSheetsAndEveryPicture) {
  const std::vector<HtmlPageHost *> pages = dialog_->htmlPages();
  ASSERT_EQ(pages.size(), 6u + 3u + 2u) << "six sections and five strips";
  QStringList names;
  for (HtmlPageHost *page : pages) {
    const std::string name = page->pageName().toStdString();
    SCOPED_TRACE(name);
    names << page->pageName();
    ASSERT_TRUE(Spin([&] { return page->isLoaded(); })) << "the page loads from the resources";
    HtmlPageHost &host = *page;
    EXPECT_EQ(host.view()->url().toString(), "qrc:/pages/" + page->pageName());
    EXPECT_FALSE(Eval(host, "document.title").toString().isEmpty());
    EXPECT_EQ(Eval(host, "document.documentElement.lang").toString(), "ru");
    // Both style sheets arrived and have rules: the shared one and the tutorial's.
    EXPECT_EQ(Eval(host, "Array.from(document.styleSheets).filter(s => s.cssRules.length > 0).length").toInt(), 2);
    // Every picture has been decoded: complete with a size of its own.
    const QVariantList broken =
        Eval(host, "Array.from(document.images).filter(i => !i.complete || i.naturalWidth === 0).map(i => i.src)")
            .toList();
    EXPECT_TRUE(broken.isEmpty()) << broken.value(0).toString().toStdString();
    // Each picture's markup gives its own size (the layout keeps its place while it loads) and
    // says what it shows.
    EXPECT_EQ(Eval(host, "Array.from(document.images).filter(i => i.getAttribute('width') != i.naturalWidth || "
                         "i.getAttribute('height') != i.naturalHeight || !i.alt).length")
                  .toInt(),
              0);
    // Links go to the command, to another of our pages, or out to the web.
    const QVariantList links = Eval(host, "Array.from(document.links).map(a => a.href)").toList();
    for (const QVariant &l : links) {
      const QString href = l.toString();
      EXPECT_TRUE(href == "qdrwcmd:playnow" || href.startsWith("https://") || href.startsWith("qrc:/pages/"))
          << href.toStdString();
      if (href == "qdrwcmd:playnow") {
        EXPECT_EQ(page, pages[5]) << "the play link is the closing page's";
      }
    }
  }
  // The pictures the pages have, counted, so that none is dropped unnoticed.
  int pictures = 0;
  for (HtmlPageHost *page : pages) pictures += Eval(*page, "document.images.length").toInt();
  EXPECT_EQ(pictures, 17);
  EXPECT_EQ(names.mid(0, 6), QStringList({"TUTORIAL_INTRO.HTM", "TUTORIAL_RULES.HTM", "TUTORIAL_HOWTOPLAY.HTM",
                                          "TUTORIAL_STRATEGY.HTM", "TUTORIAL_COLORED_PUZZLES.HTM",
                                          "TUTORIAL_AFTERWORD.HTM"}));
}

TEST_F(RulesPagesTest, ClickingThePlayLinkEndsTheDialogWithOne) {
  dialog_->selectSection(7);
  auto *closing = qobject_cast<HtmlPageHost *>(dialog_->page(7));
  ASSERT_NE(closing, nullptr);
  ASSERT_TRUE(Spin([&] { return closing->isLoaded(); }));
  HtmlPageHost &host = *closing;
  const QVariantList xy = Eval(host, "(function(){var e=document.getElementById('playnow');if(!e)return null;"
                                     "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                                     "return [r.left+r.width/2,r.top+r.height/2];})()")
                              .toList();
  ASSERT_EQ(xy.size(), 2);
  QWidget *target = host.view()->focusProxy() ? host.view()->focusProxy() : host.view();
  QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(qRound(xy[0].toDouble()), qRound(xy[1].toDouble())));
  ASSERT_TRUE(Spin([&] { return !dialog_->isVisible(); }, 20000));
  EXPECT_EQ(dialog_->result(), RulesDialog::kPlayNow);
}

}  // namespace
}  // namespace quadrill
namespace quadrill {
namespace {
TEST_F(RulesPagesTest, TheTestPagesStripsShowTheirWholeText) {
  for (int n = 1; n <= 2; ++n) {
    dialog_->selectSection(TestPageSection(n));
    for (const auto &u : dialog_->testPage(n)->units()) {
      SCOPED_TRACE(u.strip->pageName().toStdString());
      ASSERT_TRUE(Spin([&] { return u.strip->isLoaded(); }));
      // The strip grows to its text after the load.
      Spin([&] { return Eval(*u.strip, "document.documentElement.scrollHeight").toInt() <= u.strip->height(); }, 10000);
      const int content = Eval(*u.strip, "document.documentElement.scrollHeight").toInt();
      EXPECT_GT(content, 20);
      EXPECT_LE(content, u.strip->height()) << "no text hidden below the strip's edge";
    }
  }
}
}  // namespace
}  // namespace quadrill
