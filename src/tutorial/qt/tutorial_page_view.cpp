// TutorialPageView on a text browser: the page from the resources, command links reported, web links to the browser.
#include "tutorial/qt/tutorial_page_view.h"

#include <QDesktopServices>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace quadrill {

TutorialPageView::TutorialPageView(QWidget *parent) : QWidget(parent) {
  auto *browser = new QTextBrowser(this);
  browser->setOpenLinks(false);
  browser->setFrameShape(QFrame::NoFrame);
  content_ = browser;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(browser);
  connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
    if (url.scheme() == QLatin1String("qdrwcmd")) {
      emit commandRequested(url.toString(QUrl::RemoveScheme).trimmed());
    } else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) {
      QDesktopServices::openUrl(url);
    }
  });
}

TutorialPageView::~TutorialPageView() = default;

bool TutorialPageView::navigate(const QString &pageName) {
  for (QChar ch : pageName)
    if (!ch.isLetterOrNumber() && ch != '_' && ch != '-' && ch != '.') return false;
  page_ = pageName;
  loaded_ = false;
  auto *browser = static_cast<QTextBrowser *>(content_);
  const QUrl url(QStringLiteral("qrc:/pages/") + pageName);
  browser->setSource(url);
  const bool ok = !browser->toPlainText().isEmpty();
  QTimer::singleShot(0, this, [this, ok] {
    loaded_ = ok;
    emit pageLoaded(ok);
  });
  return true;
}

}  // namespace quadrill
