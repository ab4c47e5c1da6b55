// The program's page host over Qt WebEngine: our own profile, the request guard, the
// navigation hook and the script-backed element operations.
#include "library/qt/html_page_host.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "library/page_script.h"

namespace quadrill {

namespace {

QString JsQuote(const QString &text) {
  return QString::fromStdString(JsStringLiteral(text.toStdString()));
}

bool IsWebUrl(const QUrl &url) {
  const QString scheme = url.scheme().toLower();
  return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Every request of every page goes through here: only the program's resources are fetched.
class OwnResourcesOnly : public QWebEngineUrlRequestInterceptor {
 public:
  using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
  void interceptRequest(QWebEngineUrlRequestInfo &info) override {
    if (info.requestUrl().scheme() != QLatin1String("qrc")) info.block(true);
  }
};

// The command scheme never loads anything; its links are cancelled before they get here.
class RefuseCommandScheme : public QWebEngineUrlSchemeHandler {
 public:
  using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
  void requestStarted(QWebEngineUrlRequestJob *job) override { job->fail(QWebEngineUrlRequestJob::RequestDenied); }
};

// The one profile of the program's pages: in memory only, guarded, made with the first host.
QWebEngineProfile *PagesProfile() {
  static QPointer<QWebEngineProfile> profile;
  if (!profile) {
    profile = new QWebEngineProfile(QCoreApplication::instance());  // no name: nothing on disk
    profile->setUrlRequestInterceptor(new OwnResourcesOnly(profile));
    profile->installUrlSchemeHandler(HtmlPageHost::kCommandScheme, new RefuseCommandScheme(profile));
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
    if (type == NavigationTypeLinkClicked && IsWebUrl(url)) QDesktopServices::openUrl(url);
    deleteLater();
    return false;
  }
};

}  // namespace

class HostedPage : public QWebEnginePage {
 public:
  HostedPage(QWebEngineProfile *profile, HtmlPageHost *host) : QWebEnginePage(profile, host), host_(host) {}

 protected:
  bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override {
    return host_->allowNavigation(url, type == NavigationTypeLinkClicked, isMainFrame);
  }
  QWebEnginePage *createWindow(WebWindowType) override {
    if (!IsOwnPageUrl(this->url())) return nullptr;
    return new LinkCatcherPage(profile(), this);
  }

 private:
  HtmlPageHost *host_;
};

bool IsOwnPageUrl(const QUrl &url) {
  return url.scheme() == QLatin1String("qrc") && url.path().startsWith(QLatin1String("/pages/")) &&
         !url.path().contains(QLatin1String(".."));
}

HtmlPageHost::HtmlPageHost(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new QWebEngineView(this);
  page_ = new HostedPage(PagesProfile(), this);
  view_->setPage(page_);
  view_->setContextMenuPolicy(Qt::NoContextMenu);
  view_->setAcceptDrops(false);  // a dropped file goes to the window below, never into the page
  layout->addWidget(view_);
  setFocusProxy(view_);
  // WebEngine also reports a start and a failed end for a navigation the hook cancelled; only
  // the navigations the hook let through change what is loaded.
  connect(page_, &QWebEnginePage::loadFinished, this, [this](bool ok) {
    if (!ok && !navigating_) return;
    navigating_ = false;
    loaded_ = ok && IsOwnPageUrl(page_->url());
    emit pageLoaded(loaded_);
  });
  connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
    if (IsOwnPageUrl(url)) emit pageChanged(url);
  });
}

HtmlPageHost::~HtmlPageHost() {
  // The page goes before the view that shows it.
  view_->setPage(nullptr);
  delete page_;
}

bool HtmlPageHost::navigate(const QString &pageName) {
  static const QRegularExpression kPageName(
      QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*(/[A-Za-z0-9_][A-Za-z0-9_.-]*)*$"));
  if (!kPageName.match(pageName).hasMatch() || pageName.contains(QLatin1String(".."))) return false;
  loaded_ = false;
  navigating_ = true;
  page_->setUrl(QUrl(QLatin1String(kPagePrefix) + pageName));
  return true;
}

bool HtmlPageHost::allowNavigation(const QUrl &url, bool userLink, bool mainFrame) {
  const bool fromOwnPage = IsOwnPageUrl(page_->url());
  if (url.scheme() == QLatin1String(kCommandScheme)) {
    if (fromOwnPage) {
      QString command = url.toString(QUrl::FullyEncoded).mid(int(qstrlen(kCommandScheme)) + 1);
      while (!command.isEmpty() && command.back().isSpace()) command.chop(1);
      // Reported from the event loop: the handler may run a dialog, which must not happen
      // inside WebEngine's navigation call.
      QTimer::singleShot(0, this, [this, command] { emit commandRequested(command); });
    }
    return false;
  }
  if (IsWebUrl(url)) {
    if (userLink && fromOwnPage) QDesktopServices::openUrl(url);
    return false;
  }
  if (!IsOwnPageUrl(url)) return false;
  if (mainFrame && url.adjusted(QUrl::RemoveFragment) != page_->url().adjusted(QUrl::RemoveFragment)) {
    loaded_ = false;  // another of our pages replaces this one
    navigating_ = true;
  }
  return true;
}

void HtmlPageHost::runScript(const QString &script) {
  if (!loaded_) return;
  page_->runJavaScript(script, QWebEngineScript::MainWorld);
}

void HtmlPageHost::runScript(const QString &script, std::function<void(const QVariant &)> done) {
  QPointer<HtmlPageHost> self(this);
  if (!loaded_) {
    QTimer::singleShot(0, this, [done] { done(QVariant()); });
    return;
  }
  page_->runJavaScript(script, QWebEngineScript::MainWorld, [self, done](const QVariant &result) {
    if (self) done(result);
  });
}

void HtmlPageHost::setElementHtml(const QString &elementId, const QString &html) {
  runScript(QStringLiteral("(function(){var e=document.getElementById(%1);if(e)e.innerHTML=%2;})();")
                .arg(JsQuote(elementId), JsQuote(html)));
}

namespace {

// Script that finds the input `input` of the form `form` as `i` (returning null when either is
// missing) and then runs `body`.
QString FormInputScript(const QString &form, const QString &input, const QString &body) {
  return QStringLiteral(
             "(function(){var f=document.forms[%1];if(!f)return null;var i=f.elements[%2];if(!i)return null;"
             "if(i.checked===undefined&&i.length)i=i[0];if(!i||i.checked===undefined)return null;%3})()")
      .arg(JsQuote(form), JsQuote(input), body);
}

}  // namespace

void HtmlPageHost::setChecked(const QString &form, const QString &input, bool checked) {
  runScript(FormInputScript(
      form, input,
      checked ? QStringLiteral("i.checked=true;return true;") : QStringLiteral("i.checked=false;return true;")));
}

void HtmlPageHost::getChecked(const QString &form, const QString &input,
                              std::function<void(std::optional<bool>)> done) {
  runScript(FormInputScript(form, input, QStringLiteral("return !!i.checked;")), [done](const QVariant &result) {
    if (result.typeId() == QMetaType::Bool)
      done(result.toBool());
    else
      done(std::nullopt);
  });
}

void PreparePageHost() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  // Chromium will not start its sandbox as root; only then is it switched off.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  // The command links' scheme, known to WebEngine so that its links reach the navigation hook
  // (an unknown scheme is dropped before it); WebEngine reads the schemes when the
  // QApplication is made.
  static const bool registered = [] {
    QWebEngineUrlScheme scheme(HtmlPageHost::kCommandScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
  }();
  Q_UNUSED(registered);
}

}  // namespace quadrill
