// TutorialPageView on the page host: the page from the program's resources, its command links reported.
#include "tutorial/qt/tutorial_page_view.h"

#include <QVBoxLayout>

#include "library/qt/html_page_host.h"

namespace quadrill {

TutorialPageView::TutorialPageView(QWidget *parent) : QWidget(parent) {
  auto *host = new HtmlPageHost(this);
  host_ = host;
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(host);
  setFocusProxy(host);
  // Web links go to the system's browser by the host's rules; only the command links come here.
  connect(host, &HtmlPageHost::commandRequested, this, &TutorialPageView::commandRequested);
  connect(host, &HtmlPageHost::pageLoaded, this, [this](bool ok) {
    loaded_ = ok;
    emit pageLoaded(ok);
  });
}

TutorialPageView::~TutorialPageView() = default;

bool TutorialPageView::navigate(const QString &pageName) {
  page_ = pageName;
  loaded_ = false;
  return host_->navigate(pageName);
}

}  // namespace quadrill
