// The page engine over Qt WebEngine (the module quadrill_webengine): our own profile, the
// request guard, the navigation hook and the script calls.
#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "library/qt/page_engine.h"

// WebEngine's own start-up, which Qt runs as the QApplication is made when the program links
// WebEngine; the program loads it later, with its first page, and runs it then.
namespace QtWebEngineCore {
Q_DECL_IMPORT void initialize();
}

namespace quadrill {
namespace {

// Once, before WebEngine's first view: its shared OpenGL context and its context checks.
void StartWebEngine() {
  static const bool started = [] {
    // It also sets Qt::AA_ShareOpenGLContexts, which Qt, the QApplication being made already,
    // answers with a warning that says nothing here: that one is kept off standard error.
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
      if (text.contains(QLatin1String("AA_ShareOpenGLContexts"))) return;
      if (previous) previous(type, context, text);
    });
    QtWebEngineCore::initialize();
    qInstallMessageHandler(previous);
    return true;
  }();
  Q_UNUSED(started);
}

// Every request of every page goes through here: only the program's resources are fetched.
class OwnResourcesOnly : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo &info) override {
    if (info.requestUrl().scheme() != QLatin1String("qrc")) info.block(true);
  }
};

// The command scheme never loads anything; its links are cancelled before they get here. The
// scheme needs a handler all the same, or WebEngine drops its links before the navigation hook.
class RefuseCommandScheme : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// The one profile of the program's pages: in memory only, guarded, made with the first page.
QWebEngineProfile *PagesProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    static const bool registered = [] {
      QWebEngineUrlScheme scheme(kPageCommandScheme);
      scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
      QWebEngineUrlScheme::registerScheme(scheme);
      return true;
    }();
    Q_UNUSED(registered);
    profile = new QWebEngineProfile(QCoreApplication::instance());  // no name: nothing on disk
    profile->setUrlRequestInterceptor(new OwnResourcesOnly(profile));
    profile->installUrlSchemeHandler(kPageCommandScheme, new RefuseCommandScheme(profile));
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings *s = profile->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
  }
  return profile;
}

// A page made for a link that asked for a new window: it opens a web address in the system's
// browser and goes away; nothing is ever shown in it.
class LinkCatcherPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override {
    if (type == NavigationTypeLinkClicked && IsWebAddress(url)) QDesktopServices::openUrl(url);
    deleteLater();
    return false;
  }
};

class HostedPage : public QWebEnginePage {
 public:
  HostedPage(QWebEngineProfile *profile, const PageEngineHooks &hooks, QObject *parent)
      : QWebEnginePage(profile, parent), hooks_(hooks) {}

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
    return hooks_.allowNavigation(url, type == NavigationTypeLinkClicked, isMainFrame);
  }
  QWebEnginePage *createWindow(WebWindowType) override {
    if (!IsOwnPageAddress(this->url())) return nullptr;
    return new LinkCatcherPage(profile(), this);
  }

 private:
  const PageEngineHooks &hooks_;
};

class WebEnginePageEngine : public PageEngine {
 public:
  WebEnginePageEngine(QWidget *parent, const PageEngineHooks &hooks) : hooks_(hooks) {
    view_ = new QWebEngineView(parent);
    page_ = new HostedPage(PagesProfile(), hooks_, view_);
    view_->setPage(page_);
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->setAcceptDrops(false);  // a dropped file goes to the window below, never into the page
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) { hooks_.loadFinished(ok); });
    QObject::connect(page_, &QWebEnginePage::urlChanged, view_, [this](const QUrl &url) { hooks_.urlChanged(url); });
  }
  ~WebEnginePageEngine() override {
    // The page goes before the view that shows it; the view goes with its parent.
    view_->setPage(nullptr);
    delete page_;
  }
  QWidget *widget() override { return view_; }
  QWebEngineView *webView() override { return view_; }
  void load(const QUrl &url) override { page_->setUrl(url); }
  QUrl url() const override { return page_->url(); }
  void runJavaScript(const QString &script, std::function<void(const QVariant &)> done) override {
    if (!done) {
      page_->runJavaScript(script, QWebEngineScript::MainWorld);
      return;
    }
    page_->runJavaScript(script, QWebEngineScript::MainWorld, std::move(done));
  }

 private:
  PageEngineHooks hooks_;
  QWebEngineView *view_ = nullptr;
  HostedPage *page_ = nullptr;
};

}  // namespace
}  // namespace quadrill

extern "C" Q_DECL_EXPORT quadrill::PageEngine *quadrill_create_page_engine(QWidget *parent,
                                                                           const quadrill::PageEngineHooks *hooks) {
  quadrill::StartWebEngine();
  return new quadrill::WebEnginePageEngine(parent, *hooks);
}
