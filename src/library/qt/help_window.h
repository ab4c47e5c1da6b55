// The help window: one shared, non-modal window with the table of contents beside the page,
// back, forward and contents buttons, showing the program's own help pages.
#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

#include "library/help_pages.h"

class QAction;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

namespace quadrill {

class HtmlPageHost;

class HelpWindow : public QWidget {
  Q_OBJECT
 public:
  // The shared window, made on first use.
  static HelpWindow &Instance();
  // The shared window if it exists.
  static HelpWindow *Existing();

  // Shows a topic's page and brings the window up; while a modal dialog is open the window
  // belongs to it, so that it can be used beside the dialog. The first time it stands at the
  // left of the screen of `from`, where it leaves a dialog's buttons in view.
  void ShowTopic(HelpTopic topic, QWidget *from = nullptr);
  // Shows a page of the help folder ("name.html") as a new step of the history.
  void ShowPage(const std::string &page);
  void Back();
  void Forward();

  // The page shown, as ShowPage names it, and the topic it belongs to.
  const std::string &currentPage() const { return history_.Current(); }
  std::optional<HelpTopic> currentTopic() const;
  // The lines of the table of contents, top to bottom, as the tree shows them.
  std::vector<HelpContentsEntry> contentsShown() const;
  // The host that shows the pages (for tests and screenshots).
  HtmlPageHost *host() const { return view_; }

 signals:
  void pageShown(const QString &page);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  explicit HelpWindow(QWidget *parent = nullptr);
  void Display(const std::string &page);
  void Shown(const QUrl &url);
  void SelectInContents(const std::string &page);
  void FollowModalDialog();
  void PlaceFirstTime(QWidget *from);
  void LeaveModalDialog();

  QTreeWidget *contents_ = nullptr;
  QSplitter *split_ = nullptr;
  HtmlPageHost *view_ = nullptr;
  QAction *back_ = nullptr;
  QAction *forward_ = nullptr;
  HelpHistory history_;
  std::string pending_;      // the page asked of the host and not shown yet
  QPointer<QWidget> owner_;  // the modal dialog the window belongs to for now
  bool placed_ = false;
};

// The page a URL names when it points into the help folder, qrc:/pages/help/name.html ("name.html",
// without an anchor), else empty.
std::string HelpPageOfUrl(const QUrl &url);

}  // namespace quadrill
