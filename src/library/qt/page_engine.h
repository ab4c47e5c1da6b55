// PageEngine: the Qt WebEngine side of the page host, built as a module of its own
// (quadrill_webengine) that the host loads with its first page, so that a program that shows
// no page never loads WebEngine.
#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;
class QWebEngineView;

namespace quadrill {

// What the engine asks of its host.
struct PageEngineHooks {
  // Every navigation, before it happens; false cancels it.
  std::function<bool(const QUrl &url, bool userLink, bool mainFrame)> allowNavigation;
  // A navigation that was let through has ended (ok false: it could not be loaded).
  std::function<void(bool ok)> loadFinished;
  // The page shows another address (a navigation, a link between our pages, the history).
  std::function<void(const QUrl &url)> urlChanged;
};

class PageEngine {
 public:
  virtual ~PageEngine() = default;
  // The view to put into the host's layout.
  virtual QWidget *widget() = 0;
  virtual QWebEngineView *webView() = 0;
  virtual void load(const QUrl &url) = 0;
  virtual QUrl url() const = 0;
  // `done` may be empty; it is not called once the engine is gone.
  virtual void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) = 0;
};

// The module's one entry point, looked up by this name.
using CreatePageEngineFunction = PageEngine *(*)(QWidget *parent, const PageEngineHooks *hooks);
inline constexpr const char *kCreatePageEngineSymbol = "quadrill_create_page_engine";

// Whether `url` is one of the program's pages (qrc:/pages/…).
inline bool IsOwnPageAddress(const QUrl &url) {
  return url.scheme() == QLatin1String("qrc") && url.path().startsWith(QLatin1String("/pages/")) &&
         !url.path().contains(QLatin1String(".."));
}

// An http or https address with a host.
inline bool IsWebAddress(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// The scheme of the pages' command links.
inline constexpr const char *kPageCommandScheme = "qdrwcmd";

}  // namespace quadrill
