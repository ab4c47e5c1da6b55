// HtmlPageHost: a widget that shows one of the program's own HTML pages (Qt WebEngine) and
// offers the few operations the pages' owners need: navigate, command links, page loaded, run
// script, set an element's markup, get and set a form input's checked state.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QWebEngineView;

namespace quadrill {

class PageEngine;

// How to use it:
//
//   PreparePageHost();                 // in main(), before the QApplication is made
//   ...
//   auto *host = new HtmlPageHost(parent);   // WebEngine starts with the first host
//   connect(host, &HtmlPageHost::pageLoaded, ...);          // only then touch the page
//   connect(host, &HtmlPageHost::commandRequested, ...);    // "qdrwcmd:open" -> "open"
//   host->navigate(QStringLiteral("NAVIGATOR.HTM"));        // qrc:/pages/NAVIGATOR.HTM
//   ...after pageLoaded:
//   host->runScript(QStringLiteral("UpdateRecentList(null);"));
//   host->setElementHtml(QStringLiteral("TipText"), tipMarkup);
//   host->setChecked(QStringLiteral("ShowAtStartupForm"), QStringLiteral("ShowAtStartup"), true);
//   host->getChecked(form, input, [](std::optional<bool> checked) { ... });
//
// Script text built from outside data (file names, player names) must quote that data with
// JsStringLiteral (library/page_script.h); setElementHtml and the form calls quote their own
// arguments.
//
// WebEngine is a module of its own (library/qt/page_engine.h), loaded with the first host: a
// program that shows no page does not load it. Code that uses the host needs no WebEngine
// header and must not link Qt6::WebEngineWidgets (that would load WebEngine at every start).
//
// What the host lets in: only pages under qrc:/pages/ load, in a profile of the host's own that
// keeps nothing on disk; every request for another scheme (a remote picture, a file: address)
// is blocked. A link to an http or https address opens in the system's browser and the page
// stays. A "qdrwcmd:" link is cancelled and its command reported, but only while one of our
// pages is shown. Dropped files, the context menu and new windows are refused.
class HtmlPageHost : public QWidget {
  Q_OBJECT

 public:
  // The address prefix of the program's pages.
  static constexpr const char *kPagePrefix = "qrc:/pages/";
  // The scheme of the pages' command links.
  static constexpr const char *kCommandScheme = "qdrwcmd";

  explicit HtmlPageHost(QWidget *parent = nullptr);
  ~HtmlPageHost() override;

  // Loads the page `pageName` of the program's resources: a name such as "NAVIGATOR.HTM" or
  // "help/index.htm" under resources/pages/. A name with anything but letters, digits, "_",
  // "-", "." and inner "/", or with "..", is refused and nothing is loaded (returns false).
  bool navigate(const QString &pageName);

  // The name last given to navigate() and accepted ("" before the first).
  const QString &pageName() const { return pageName_; }
  // True from the page-loaded notification until the next navigation starts.
  bool isLoaded() const { return loaded_; }

  // Runs `script` in the page's window; does nothing while no page has finished loading.
  void runScript(const QString &script);
  // The same, with the script's result (a null QVariant when it has none or did not run).
  void runScript(const QString &script, std::function<void(const QVariant &)> done);

  // Replaces the inner HTML of the element with id `elementId`; a missing element is skipped.
  void setElementHtml(const QString &elementId, const QString &html);

  // Sets the checked state of the input `input` of the form `form`.
  void setChecked(const QString &form, const QString &input, bool checked);
  // Reads it; `done` gets nothing when the page, form or input is missing. It is called later,
  // from the event loop (never inside this call), and not at all once the host is gone.
  void getChecked(const QString &form, const QString &input, std::function<void(std::optional<bool>)> done);

  // The view, for tests and screenshots (null when WebEngine could not be loaded). Code that
  // calls it links Qt6::WebEngineWidgets itself.
  QWebEngineView *view() const;
  // The same view as a plain widget (to click on, grab, focus), for code that links no WebEngine.
  QWidget *pageWidget() const;

 signals:
  // A "qdrwcmd:" link was followed on one of our pages: the text after the prefix, percent
  // escapes kept, trailing white space removed ("open", "recent:/home/…").
  void commandRequested(const QString &command);
  // The page has finished loading (ok is false when it could not be loaded).
  void pageLoaded(bool ok);
  // Another of our pages is shown, by navigate() or by a link between our pages (the help
  // window's history follows it); `url` is its qrc:/pages/… address.
  void pageChanged(const QUrl &url);

 private:
  // Called by the page for every navigation; returns whether it may go on.
  bool allowNavigation(const QUrl &url, bool userLink, bool mainFrame);
  void loadFinished(bool ok);

  std::unique_ptr<PageEngine> engine_;
  QString pageName_;
  bool loaded_ = false;
  bool navigating_ = false;  // a navigation the hook let through has not finished yet
};

// Whether `url` is one of the program's pages (qrc:/pages/…).
bool IsOwnPageUrl(const QUrl &url);

// What WebEngine needs before the QApplication exists: when the program runs as root (where
// Chromium refuses its sandbox), the sandbox switched off. Cheap: WebEngine itself (the module
// quadrill_webengine) is loaded with the first HtmlPageHost, and sets up its shared OpenGL
// context then.
void PreparePageHost();

}  // namespace quadrill
