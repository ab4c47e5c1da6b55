// TutorialPageView: one of the rules dialog's HTML pages (a section or a test page's strip), shown from the resources.
#pragma once

#include <QString>
#include <QWidget>

namespace quadrill {

class HtmlPageHost;

// The operations the rules dialog needs from a page: navigate to a page of the resources, the
// page-loaded notification and the "qdrwcmd:" links. Web links go to the system's browser.
class TutorialPageView : public QWidget {
  Q_OBJECT

 public:
  explicit TutorialPageView(QWidget *parent = nullptr);
  ~TutorialPageView() override;

  // Loads `pageName` (such as "TUTORIAL_INTRO.HTM") of the program's pages; false when refused.
  bool navigate(const QString &pageName);
  const QString &pageName() const { return page_; }
  bool isLoaded() const { return loaded_; }
  // The page host that shows the page (tests, screenshots).
  HtmlPageHost *host() const { return host_; }

 signals:
  void pageLoaded(bool ok);
  // A "qdrwcmd:" link was followed: the text after the scheme ("playnow").
  void commandRequested(const QString &command);

 private:
  HtmlPageHost *host_ = nullptr;
  QString page_;
  bool loaded_ = false;
};

}  // namespace quadrill
