// The program's page host: loading the WebEngine module, the navigation rules and the
// script-backed element operations.
#include "library/qt/html_page_host.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdio>

#include "library/page_script.h"
#include "library/qt/page_engine.h"

namespace quadrill {

namespace {

QString JsQuote(const QString &text) {
  return QString::fromStdString(JsStringLiteral(text.toStdString()));
}

// The WebEngine module's entry point, loaded once: from the build's folder for a build run and
// the tests, else from the installation's library folder beside the program's.
CreatePageEngineFunction EngineEntry() {
  static CreatePageEngineFunction entry = []() -> CreatePageEngineFunction {
    QStringList candidates;
    const QString installed =
        QDir(QCoreApplication::applicationDirPath())
            .absoluteFilePath(QStringLiteral("../" QUADRILL_PAGE_ENGINE_INSTALL_DIR "/" QUADRILL_PAGE_ENGINE_FILE));
    const QString built = QStringLiteral(QUADRILL_PAGE_ENGINE_BUILD_PATH);
    // An installed program takes its own module; a build run the one its build made.
    if (QFileInfo::exists(installed)) candidates << installed;
    candidates << built;
    for (const QString &path : candidates) {
      if (!QFileInfo::exists(path)) continue;
      auto *library = new QLibrary(path);  // kept loaded for the whole run
      if (auto f = reinterpret_cast<CreatePageEngineFunction>(library->resolve(kCreatePageEngineSymbol))) return f;
      std::fprintf(stderr, "quadrill: %s\n", library->errorString().toLocal8Bit().constData());
      delete library;
    }
    return nullptr;
  }();
  return entry;
}

}  // namespace

bool IsOwnPageUrl(const QUrl &url) {
  return IsOwnPageAddress(url);
}

HtmlPageHost::HtmlPageHost(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (CreatePageEngineFunction create = EngineEntry()) {
    PageEngineHooks hooks;
    hooks.allowNavigation = [this](const QUrl &url, bool userLink, bool mainFrame) {
      return allowNavigation(url, userLink, mainFrame);
    };
    hooks.loadFinished = [this](bool ok) { loadFinished(ok); };
    hooks.urlChanged = [this](const QUrl &url) {
      if (IsOwnPageUrl(url)) emit pageChanged(url);
    };
    engine_.reset(create(this, &hooks));
  }
  if (engine_) {
    layout->addWidget(engine_->widget());
    setFocusProxy(engine_->widget());
  }
}

HtmlPageHost::~HtmlPageHost() = default;

QWebEngineView *HtmlPageHost::view() const {
  return engine_ ? engine_->webView() : nullptr;
}

QWidget *HtmlPageHost::pageWidget() const {
  return engine_ ? engine_->widget() : nullptr;
}

// WebEngine also reports a failed end for a navigation the hook cancelled; only the
// navigations the hook let through change what is loaded.
void HtmlPageHost::loadFinished(bool ok) {
  if (!ok && !navigating_) return;
  navigating_ = false;
  loaded_ = ok && IsOwnPageUrl(engine_->url());
  emit pageLoaded(loaded_);
}

bool HtmlPageHost::navigate(const QString &pageName) {
  static const QRegularExpression kPageName(
      QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*(/[A-Za-z0-9_][A-Za-z0-9_.-]*)*$"));
  if (!kPageName.match(pageName).hasMatch() || pageName.contains(QLatin1String(".."))) return false;
  if (!engine_) return false;
  loaded_ = false;
  navigating_ = true;
  pageName_ = pageName;
  engine_->load(QUrl(QLatin1String(kPagePrefix) + pageName));
  return true;
}

bool HtmlPageHost::allowNavigation(const QUrl &url, bool userLink, bool mainFrame) {
  const bool fromOwnPage = IsOwnPageUrl(engine_->url());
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
  if (IsWebAddress(url)) {
    if (userLink && fromOwnPage) QDesktopServices::openUrl(url);
    return false;
  }
  if (!IsOwnPageUrl(url)) return false;
  if (mainFrame && url.adjusted(QUrl::RemoveFragment) != engine_->url().adjusted(QUrl::RemoveFragment)) {
    loaded_ = false;  // another of our pages replaces this one
    navigating_ = true;
  }
  return true;
}

void HtmlPageHost::runScript(const QString &script) {
  if (!loaded_) return;
  engine_->runJavaScript(script, {});
}

void HtmlPageHost::runScript(const QString &script, std::function<void(const QVariant &)> done) {
  QPointer<HtmlPageHost> self(this);
  if (!loaded_) {
    QTimer::singleShot(0, this, [done] { done(QVariant()); });
    return;
  }
  engine_->runJavaScript(script, [self, done](const QVariant &result) {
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
  // Chromium will not start its sandbox as root; only then is it switched off.
  if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace quadrill
