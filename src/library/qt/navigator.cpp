// The navigator's document, view, frame and template.
#include "library/qt/navigator.h"

#include <QFile>
#include <QPointer>
#include <QVBoxLayout>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

// These names must match the forms, inputs and element id in the page's markup. The scripts skip a
// name they can't find, so a mismatch raises no error and the control just stays as it was.
constexpr const char *kShowAtStartupForm = "ShowAtStartupForm";
constexpr const char *kShowAtStartup = "ShowAtStartup";
constexpr const char *kOpenModeForm = "OpenModeForm";
constexpr const char *kOpenAsGame = "openasgame";
constexpr const char *kOpenInEditor = "openineditor";
constexpr const char *kTipText = "TipText";

QString Q(const char *s) {
  return QString::fromLatin1(s);
}

}  // namespace

CNavigatorDoc::CNavigatorDoc(NavigatorEnvironment &env, std::string tipsText)
    : env_(env), tips_(SplitTips(tipsText)), tipsStore_(env.Settings()) {
  // Open takes the byte length of the whole text, not the number of tips, so tipsText must still
  // be intact here. Moving it into SplitTips above would spoil the length.
  tipsStore_.Open(tipsText.size());
}

QString CNavigatorDoc::title() const {
  return ToQString(Str(StrId::NavigatorTitle));
}

std::string CNavigatorDoc::currentTipMarkup() const {
  if (tips_.empty()) return {};
  uint32_t i = tipsStore_.current();
  // The stored index can lie past the end: with 10 tips and a stored 12, tip 0 is shown. The store
  // itself is left unchanged.
  if (i >= tips_.size()) i = 0;
  return TipMarkup(tips_[i]);
}

void CNavigatorDoc::nextTip() {
  tipsStore_.setCurrent(NextTipIndex(tipsStore_.current(), tips_.size()));
}

void CNavigatorDoc::previousTip() {
  tipsStore_.setCurrent(PreviousTipIndex(tipsStore_.current(), tips_.size()));
}

void CNavigatorDoc::updateAllViews() {
  if (view_) view_->fillPage();
}

CNavigatorView::CNavigatorView(CNavigatorDoc &doc, QWidget *parent) : HtmlPageHost(parent), doc_(doc) {
  doc_.setView(this);
  connect(this, &HtmlPageHost::pageLoaded, this, [this](bool ok) {
    if (ok) fillPage();
  });
  connect(this, &HtmlPageHost::commandRequested, this, &CNavigatorView::onPageCommand);
  // Loading starts only after both signals are connected, so the first pageLoaded can't be missed.
  navigate(Q(kPage));
}

// The document must outlive the view, since both calls use it. Clearing the pointer keeps
// updateAllViews from calling a deleted view.
CNavigatorView::~CNavigatorView() {
  doc_.nextTip();
  doc_.setView(nullptr);
}

void CNavigatorView::fillPage() {
  // A call that comes too early loses nothing, because the pageLoaded handler fills the page from
  // the current state.
  if (!isLoaded()) return;
  NavigatorEnvironment &env = doc_.env();
  runScript(QString::fromStdString(RecentListScript(RecentListMarkup(env.RecentFiles(), Str(StrId::OpenThisFile)))));
  setChecked(Q(kShowAtStartupForm), Q(kShowAtStartup), env.ShowNavigatorAtStart());
  showTip();
  const bool game = env.OpenInGameMode();
  setChecked(Q(kOpenModeForm), Q(kOpenAsGame), game);
  setChecked(Q(kOpenModeForm), Q(kOpenInEditor), !game);
}

void CNavigatorView::showTip() {
  setElementHtml(Q(kTipText), QString::fromStdString(doc_.currentTipMarkup()));
}

void CNavigatorView::onPageCommand(const QString &command) {
  // An unrecognized command ends here without pageCommandDone.
  const auto request = ParseNavigatorCommand(command.toStdString());
  if (!request) return;
  NavigatorEnvironment &env = doc_.env();
  // A command may close the navigator and delete this view, so what follows the call checks self
  // before touching members. The command text is captured by value because done can run after this
  // function has returned.
  QPointer<CNavigatorView> self(this);
  auto done = [self, command] {
    if (self) emit self->pageCommandDone(command);
  };
  switch (request->command) {
    case NavigatorCommand::Create:
      env.RunNavigatorCommand(Command::FileNew);
      break;
    case NavigatorCommand::Open:
      env.RunNavigatorCommand(Command::FileOpen);
      break;
    case NavigatorCommand::Options:
      env.RunNavigatorCommand(Command::Options);
      break;
    case NavigatorCommand::Help:
      env.ShowHelp(HelpTopic::Overview);
      break;
    case NavigatorCommand::HelpGame:
      env.ShowHelp(HelpTopic::Game);
      break;
    case NavigatorCommand::HelpAutoSolve:
      env.ShowHelp(HelpTopic::AutoSolve);
      break;
    case NavigatorCommand::HelpImport:
      env.ShowHelp(HelpTopic::ImportPicture);
      break;
    case NavigatorCommand::HelpForPuzzle:
      env.RunNavigatorCommand(Command::SolvingRules);
      break;
    case NavigatorCommand::Download:
      env.RunNavigatorCommand(Command::DownloadPuzzles);
      break;
    case NavigatorCommand::Guestbook:
      env.OpenWebPage(WebPage::Guestbook);
      break;
    case NavigatorCommand::HomePage:
      env.OpenWebPage(WebPage::HomePage);
      break;
    case NavigatorCommand::TipPrevious:
      doc_.previousTip();
      showTip();
      break;
    case NavigatorCommand::TipNext:
      doc_.nextTip();
      showTip();
      break;
    case NavigatorCommand::OpenMode: {
      // The page has set its buttons; the option follows "openasgame".
      NavigatorEnvironment *e = &env;
      // The answer comes later from the event loop, so this case returns instead of breaking: a
      // break would report the command done before the option is set, then again afterwards. With
      // no answer the option keeps its value.
      getChecked(Q(kOpenModeForm), Q(kOpenAsGame), [e, done](std::optional<bool> game) {
        if (game) e->SetOpenInGameMode(*game);
        done();
      });
      return;
    }
    case NavigatorCommand::ShowAtStartup: {
      NavigatorEnvironment *e = &env;
      getChecked(Q(kShowAtStartupForm), Q(kShowAtStartup), [e, done](std::optional<bool> show) {
        if (show) e->SetShowNavigatorAtStart(*show);
        done();
      });
      return;
    }
    case NavigatorCommand::Recent: {
      const std::string path = request->recentPath;
      if (!env.OpenRecentFile(path)) {
        env.RemoveRecentFile(path);
        // Refilling takes the dropped entry off the page as well.
        if (self) fillPage();
      }
      break;
    }
  }
  done();
}

CNavigatorFrame::CNavigatorFrame(std::unique_ptr<CNavigatorDoc> doc, QWidget *parent)
    : QWidget(parent), doc_(std::move(doc)) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new CNavigatorView(*doc_, this);
  layout->addWidget(view_);
  setFocusProxy(view_);
  setWindowTitle(doc_->title());
  setMinimumSize(320, 240);
}

// Left to QWidget's own child cleanup, the view would be destroyed after doc_ and its destructor
// would use a freed document.
CNavigatorFrame::~CNavigatorFrame() {
  // The view advances the tip counter as it goes, while the document is still there.
  delete view_;
  view_ = nullptr;
}

std::string CNavigatorDocTemplate::TipsText() {
  QFile file(QString::fromLatin1(kTipsResource));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll().toStdString();
}

// The frame has no parent yet, so the caller must take ownership. The document keeps a reference
// to env, which must outlive the frame.
CNavigatorFrame *CNavigatorDocTemplate::OpenDocument(NavigatorEnvironment &env) {
  return new CNavigatorFrame(std::make_unique<CNavigatorDoc>(env, TipsText()));
}

}  // namespace quadrill
