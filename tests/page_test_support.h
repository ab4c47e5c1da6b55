// What the page tests share: WebEngine prepared before the test program's QApplication, and
// waiting for a page, a script's result or a form input through the event loop.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTest>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

#include "library/qt/html_page_host.h"

namespace quadrill::testing {

// Runs before main() makes the QApplication, as the program's main() does.
inline const bool kPageHostPrepared = (PreparePageHost(), true);

// Spins the event loop until `done` holds; false if it has not after a generous while (a
// guard against a hang, not a measure of speed).
inline bool WaitUntil(const std::function<bool()> &done, int guardMs = 60000) {
  QDeadlineTimer guard(guardMs);
  while (!done()) {
    if (guard.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class PageTest : public ::testing::Test {
 public:
  // Loads `page` into `host` and waits for the page-loaded notification.
  static bool Load(HtmlPageHost &host, const QString &page) {
    QSignalSpy loaded(&host, &HtmlPageHost::pageLoaded);
    if (!host.navigate(page)) return false;
    if (!WaitUntil([&] { return loaded.count() > 0; })) return false;
    return loaded.last().at(0).toBool() && host.isLoaded();
  }
  // The value of `script` in the page.
  static QVariant Eval(HtmlPageHost &host, const QString &script) {
    bool done = false;
    QVariant result;
    host.runScript(script, [&](const QVariant &v) {
      result = v;
      done = true;
    });
    WaitUntil([&] { return done; });
    return result;
  }
  // Clicks the middle of the element with id `id` with the mouse, as a user would (a click from
  // script is not a user's gesture to Chromium). The host must be shown.
  static bool Click(HtmlPageHost &host, const QString &id) {
    const QVariant box = Eval(host, QStringLiteral("(function(){var e=document.getElementById('%1');if(!e)return null;"
                                                   "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                                                   "return [r.left+r.width/2,r.top+r.height/2];})()")
                                        .arg(id));
    const QVariantList xy = box.toList();
    if (xy.size() != 2) return false;
    QWidget *page = host.pageWidget();
    if (!page) return false;
    QWidget *target = page->focusProxy() ? page->focusProxy() : page;
    const QPoint at(qRound(xy[0].toDouble()), qRound(xy[1].toDouble()));
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    return true;
  }
  static std::optional<bool> GetChecked(HtmlPageHost &host, const QString &form, const QString &input) {
    bool done = false;
    std::optional<bool> result;
    host.getChecked(form, input, [&](std::optional<bool> v) {
      result = v;
      done = true;
    });
    WaitUntil([&] { return done; });
    return result;
  }
};

}  // namespace quadrill::testing
