// The help window: contents tree, page view and history over the program's own help pages.
#include "library/qt/help_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "common/format_text.h"
#include "common/strings.h"
#include "library/qt/html_page_host.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

constexpr int kPageRole = Qt::UserRole + 1;
// The help folder among the pages the host shows (qrc:/pages/help/).
const QString kHelpRoot = QStringLiteral("/pages/help/");

QByteArray ReadHelpFile(const std::string &page) {
  QFile f(QStringLiteral(":") + kHelpRoot + ToQString(page));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

std::string HelpPageOfUrl(const QUrl &url) {
  if (url.scheme() != QStringLiteral("qrc")) return {};
  const QString path = url.path();
  if (!path.startsWith(kHelpRoot)) return {};
  const QString page = path.mid(kHelpRoot.size());
  if (page.isEmpty() || page.contains('/')) return {};
  return page.toStdString();
}

namespace {
// The shared window; it goes with a dialog that owned it and was deleted while open.
QPointer<HelpWindow> &SharedWindow() {
  static QPointer<HelpWindow> window;
  return window;
}
}  // namespace

HelpWindow &HelpWindow::Instance() {
  if (!SharedWindow()) SharedWindow() = new HelpWindow;
  return *SharedWindow();
}

HelpWindow *HelpWindow::Existing() {
  return SharedWindow();
}

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowTitle(ToQString(Str(StrId::HelpWindowCaption)));

  auto *bar = new QToolBar;
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setMovable(false);
  back_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), ToQString(Str(StrId::HelpBack)));
  back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
  back_->setToolTip(ToQString(Str(StrId::HelpBackTip)));
  back_->setObjectName(QStringLiteral("back"));
  forward_ = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), ToQString(Str(StrId::HelpForward)));
  forward_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
  forward_->setToolTip(ToQString(Str(StrId::HelpForwardTip)));
  forward_->setObjectName(QStringLiteral("forward"));
  QAction *home = bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), ToQString(Str(StrId::HelpContents)));
  home->setToolTip(ToQString(Str(StrId::HelpContentsTip)));
  home->setObjectName(QStringLiteral("contents"));
  auto *close = new QAction(this);
  close->setShortcut(QKeySequence(Qt::Key_Escape));
  addAction(close);
  connect(close, &QAction::triggered, this, &QWidget::close);
  connect(back_, &QAction::triggered, this, &HelpWindow::Back);
  connect(forward_, &QAction::triggered, this, &HelpWindow::Forward);
  connect(home, &QAction::triggered, this, [this] { ShowPage(std::string(HelpPageOf(HelpTopic::Contents))); });

  contents_ = new QTreeWidget;
  contents_->setHeaderHidden(true);
  contents_->setRootIsDecorated(true);
  contents_->setObjectName(QStringLiteral("helpContents"));
  std::vector<QTreeWidgetItem *> parents;
  const std::string contentsPage(HelpPageOf(HelpTopic::Contents));
  auto *top = new QTreeWidgetItem(QStringList{ToQString(Str(StrId::HelpContents))});
  top->setData(0, kPageRole, ToQString(contentsPage));
  contents_->addTopLevelItem(top);
  for (const HelpContentsEntry &e : ParseHelpContents(ReadHelpFile(contentsPage).toStdString())) {
    // A line deeper than the one before it hangs under that one.
    parents.resize(std::min(parents.size(), static_cast<size_t>(e.depth)));
    auto *item = new QTreeWidgetItem(QStringList{ToQString(e.title)});
    item->setData(0, kPageRole, ToQString(e.page));
    item->setToolTip(0, ToQString(e.title));  // a narrow tree cuts long titles short
    if (parents.empty())
      contents_->addTopLevelItem(item);
    else
      parents.back()->addChild(item);
    parents.push_back(item);
  }
  contents_->expandAll();
  // A click shows the line's page, and so does Enter; a double click is both, once.
  auto showLine = [this](QTreeWidgetItem *item) {
    const std::string page = item->data(0, kPageRole).toString().toStdString();
    if (page != currentPage()) ShowPage(page);
  };
  connect(contents_, &QTreeWidget::itemActivated, this, showLine);
  connect(contents_, &QTreeWidget::itemClicked, this, showLine);

  // The host loads only our own pages; a link between help pages goes through it, and the
  // history follows what it shows. Web links open in the system's browser.
  view_ = new HtmlPageHost;
  view_->setObjectName(QStringLiteral("helpPage"));
  connect(view_, &HtmlPageHost::pageChanged, this, &HelpWindow::Shown);
  connect(view_, &HtmlPageHost::pageLoaded, this, [this] { pending_.clear(); });

  split_ = new QSplitter;
  auto *split = split_;
  split->addWidget(contents_);
  split->addWidget(view_);
  split->setStretchFactor(1, 1);
  split->setSizes({280, 700});
  split->setCollapsible(1, false);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(split, 1);
  resize(980, 700);
  back_->setEnabled(false);
  forward_->setEnabled(false);
}

std::optional<HelpTopic> HelpWindow::currentTopic() const {
  return HelpTopicOf(currentPage());
}

std::vector<HelpContentsEntry> HelpWindow::contentsShown() const {
  std::vector<HelpContentsEntry> lines;
  std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *item, int depth) {
    lines.push_back({depth, item->data(0, kPageRole).toString().toStdString(), item->text(0).toStdString()});
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i), depth + 1);
  };
  for (int i = 0; i < contents_->topLevelItemCount(); ++i) walk(contents_->topLevelItem(i), 0);
  return lines;
}

void HelpWindow::ShowTopic(HelpTopic topic, QWidget *from) {
  FollowModalDialog();
  PlaceFirstTime(from);
  ShowPage(std::string(HelpPageOf(topic)));
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void HelpWindow::PlaceFirstTime(QWidget *from) {
  if (placed_) return;
  placed_ = true;
  QScreen *screen = from ? from->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect avail = screen->availableGeometry();
  const int w =
      std::clamp(avail.width() * 53 / 100, std::min(560, avail.width()), std::max(560, std::min(900, avail.width())));
  const int h = std::max(std::min(400, avail.height()), avail.height() * 17 / 20);
  resize(w, h);
  // The contents take what their titles need, at most two fifths; the page gets the rest.
  const int tree = std::min(270, w * 2 / 5);
  split_->setSizes({tree, w - tree});
  move(avail.left(), avail.top() + (avail.height() - h) / 2);
}

void HelpWindow::ShowPage(const std::string &page) {
  history_.Visit(page);
  Display(page);
}

void HelpWindow::Back() {
  Display(history_.Back());
}

void HelpWindow::Forward() {
  Display(history_.Forward());
}

void HelpWindow::Display(const std::string &page) {
  pending_ = page;
  if (ReadHelpFile(page).isEmpty() || !view_->navigate(QStringLiteral("help/") + ToQString(page))) {
    // Never for the program's own topics (a test reads every one); said rather than left blank.
    pending_ = HelpPageOf(HelpTopic::Contents);
    view_->navigate(QStringLiteral("help/") + ToQString(pending_));
    setWindowTitle(ToQString(FormatStr(StrId::HelpPageMissing, {page})));
  } else {
    setWindowTitle(ToQString(Str(StrId::HelpWindowCaption)));
  }
  back_->setEnabled(history_.CanGoBack());
  forward_->setEnabled(history_.CanGoForward());
  SelectInContents(page);
  emit pageShown(ToQString(page));
}

void HelpWindow::Shown(const QUrl &url) {
  // A link on a page led to another help page: that is a step of the history too.
  const std::string page = HelpPageOfUrl(url);
  // The page this window asked for (or an older one still on its way) is no step of its own.
  if (!pending_.empty()) {
    if (page == pending_) pending_.clear();
    return;
  }
  if (page.empty() || page == history_.Current()) return;
  history_.Visit(page);
  back_->setEnabled(history_.CanGoBack());
  forward_->setEnabled(history_.CanGoForward());
  SelectInContents(page);
  emit pageShown(ToQString(page));
}

void HelpWindow::SelectInContents(const std::string &page) {
  const QString wanted = ToQString(page);
  QTreeWidgetItemIterator it(contents_);
  const QSignalBlocker block(contents_);
  contents_->clearSelection();
  for (; *it; ++it)
    if ((*it)->data(0, kPageRole).toString() == wanted) {
      contents_->setCurrentItem(*it);
      contents_->scrollToItem(*it);
      break;
    }
}

void HelpWindow::FollowModalDialog() {
  // A window outside an application-modal dialog takes no input while the dialog is open; a
  // window of the dialog's own does.
  QWidget *modal = QApplication::activeModalWidget();
  if (modal == this) return;
  if (modal == owner_) return;
  if (owner_) owner_->removeEventFilter(this);
  const QRect frame = geometry();
  const bool shown = isVisible();
  setParent(modal, Qt::Window);
  owner_ = modal;
  if (modal) modal->installEventFilter(this);
  if (shown) {
    setGeometry(frame);
    show();
  }
}

void HelpWindow::LeaveModalDialog() {
  if (!owner_) return;
  owner_->removeEventFilter(this);
  owner_ = nullptr;
  const QRect frame = geometry();
  const bool shown = isVisible();
  setParent(nullptr, Qt::Window);
  if (shown) {
    setGeometry(frame);
    show();
  }
}

bool HelpWindow::eventFilter(QObject *watched, QEvent *event) {
  // The dialog is closing: the window stays open on its own.
  if (watched == owner_ && event->type() == QEvent::Hide) LeaveModalDialog();
  return QWidget::eventFilter(watched, event);
}

}  // namespace quadrill
