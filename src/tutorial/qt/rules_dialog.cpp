// The rules dialog: section buttons beside the pages, moving between them, the start-up box and the play link.
#include "tutorial/qt/rules_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"
#include "library/qt/html_page_host.h"

// The pages are compiled into this static library; nothing else refers to them, so the linker
// would drop them without this call.
static void InitTutorialResources() { Q_INIT_RESOURCE(tutorial); }

namespace quadrill {

namespace {

// QColor ignores the missing alpha byte of a QRgb and makes the colour opaque: red 0xEE, green and
// blue 0xEA.
constexpr QRgb kBackground = 0xEEEAEA;

QString S(StrId id) {
  return ToQString(Str(id));
}

}  // namespace

// Builds all pages and buttons up front and leaves what is visible to ShowPage, which copies the
// state of nav_ to the widgets. Section, page and button ids share one index: entry i of
// RulesSections is button i, stack page i and pages_[i].
RulesDialog::RulesDialog(const RulesDialogContext &context, QWidget *parent)
    : QDialog(parent), context_(context) {
  InitTutorialResources();
  setObjectName(QStringLiteral("400"));
  setWindowTitle(S(StrId::RulesDialogCaption));
  setWindowIcon(QApplication::windowIcon());
  setAutoFillBackground(true);
  QPalette bg = palette();
  bg.setColor(QPalette::Window, QColor(kBackground));
  setPalette(bg);

  auto *grid = new QGridLayout(this);
  grid->setContentsMargins(10, 10, 10, 10);
  grid->setHorizontalSpacing(12);

  // The section buttons, one group in page order.
  auto *left = new QVBoxLayout;
  left->setSpacing(6);
  sections_ = new QButtonGroup(this);
  sections_->setExclusive(true);
  const auto sections = RulesSections();
  for (int i = 0; i < kRulesSectionCount; ++i) {
    auto *radio = new QRadioButton(S(sections[static_cast<size_t>(i)].caption), this);
    radio->setObjectName(QString::number(sections[static_cast<size_t>(i)].buttonId));
    // The id is the page index, which idClicked later hands to selectSection.
    sections_->addButton(radio, i);
    left->addWidget(radio);
  }
  left->addStretch();
  // idClicked reports only the user's clicks. The setChecked call in ShowPage therefore doesn't
  // come back here as a new selection.
  connect(sections_, &QButtonGroup::idClicked, this, &RulesDialog::selectSection);

  // Every page is made now; one is shown at a time.
  stack_ = new QStackedWidget(this);
  stack_->setFrameShape(QFrame::StyledPanel);
  for (int i = 0; i < kRulesSectionCount; ++i) {
    const RulesSection &s = sections[static_cast<size_t>(i)];
    QWidget *page = nullptr;
    // 0 marks a section shown as an HTML page; another value is the number of its test page.
    if (s.testPage == 0) {
      auto *html = new HtmlPageHost(stack_);
      html->setObjectName(ToQString(s.page));
      html->navigate(ToQString(s.page));
      connect(html, &HtmlPageHost::commandRequested, this, &RulesDialog::PageCommand);
      page = html;
    } else {
      auto *scroll = new QScrollArea(stack_);
      scroll->setWidgetResizable(true);
      // The strips wrap their text to the page's width; only the height scrolls.
      scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      scroll->setFrameShape(QFrame::NoFrame);
      auto *test = new TestYourselfPage(s.testPage, context_.testPages, scroll);
      test->setObjectName(QStringLiteral("TestPage%1").arg(s.testPage));
      // A child widget paints no background of its own by default, so the white set below needs
      // this to show.
      test->setAutoFillBackground(true);
      QPalette white = test->palette();
      white.setColor(QPalette::Window, Qt::white);
      test->setPalette(white);
      scroll->setWidget(test);
      page = scroll;
    }
    // For a test section this is the scroll area around the page, not the page itself; testPage()
    // unwraps it.
    pages_.push_back(page);
    stack_->addWidget(page);
  }

  // The buttons below; "Готово" takes the place of "Далее >>" on the last page.
  showAtStart_ = new QCheckBox(S(StrId::RulesShowAtStart), this);
  showAtStart_->setObjectName(QStringLiteral("1328"));
  showAtStart_->setChecked(context_.showAtStart);
  // Connected after setChecked, so the initial state isn't written back to the option. Later
  // changes are passed on at once, however the dialog is closed.
  connect(showAtStart_, &QCheckBox::toggled, this, [this](bool on) {
    if (context_.setShowAtStart) context_.setShowAtStart(on);
  });
  back_ = new QPushButton(S(StrId::RulesBack), this);
  back_->setObjectName(QStringLiteral("1296"));
  next_ = new QPushButton(S(StrId::RulesNext), this);
  next_->setObjectName(QStringLiteral("1337"));
  done_ = new QPushButton(S(StrId::RulesDone), this);
  done_->setObjectName(QStringLiteral("1338"));
  close_ = new QPushButton(S(StrId::ButtonClose), this);
  close_->setObjectName(QStringLiteral("2"));
  // In a QDialog push buttons are auto-default, and Enter would press one of them.
  for (QPushButton *b : {back_, next_, done_, close_}) b->setAutoDefault(false);
  connect(back_, &QPushButton::clicked, this, &RulesDialog::back);
  connect(next_, &QPushButton::clicked, this, &RulesDialog::next);
  connect(done_, &QPushButton::clicked, this, &QDialog::reject);
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(showAtStart_);
  buttons->addStretch();
  buttons->addWidget(back_);
  // One place for the two.
  auto *forward = new QStackedWidget(this);
  forward->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  forward->addWidget(next_);
  forward->addWidget(done_);
  // The larger width and the larger height of the two, so the row keeps its shape when one button
  // replaces the other. Hints of 90x24 and 80x26 would give 90x26.
  forward->setFixedSize(next_->sizeHint().expandedTo(done_->sizeHint()));
  buttons->addWidget(forward);
  buttons->addSpacing(12);
  buttons->addWidget(close_);

  grid->addLayout(left, 0, 0);
  grid->addWidget(stack_, 0, 1);
  grid->addLayout(buttons, 1, 0, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(0, 1);
  setMinimumSize(760, 560);
  resize(900, 660);

  // Needs the stack, the sections and all the buttons, so it comes last.
  ShowPage();
}

RulesDialog::~RulesDialog() = default;

void RulesDialog::selectSection(int index) {
  if (nav_.Select(index)) ShowPage();
}

void RulesDialog::next() {
  if (nav_.Next()) ShowPage();
}

void RulesDialog::back() {
  if (nav_.Back()) ShowPage();
}

void RulesDialog::ShowPage() {
  stack_->setCurrentIndex(nav_.pageIndex());
  // Needed for next() and back(), which change the page without touching the section buttons.
  if (QAbstractButton *b = sections_->button(nav_.pageIndex())) b->setChecked(true);
  back_->setEnabled(nav_.BackEnabled());
  // Adding next_ to the forward stack made that stack its parent, so the stack can be found here
  // without a member of its own. Another container around the button would break this lookup.
  auto *forward = qobject_cast<QStackedWidget *>(next_->parentWidget());
  if (forward) forward->setCurrentWidget(nav_.DoneShown() ? done_ : next_);
  next_->setVisible(nav_.NextShown());
  done_->setVisible(nav_.DoneShown());
}

void RulesDialog::PageCommand(const QString &command) {
  // Only the closing page's play link ends the dialog.
  auto *page = qobject_cast<HtmlPageHost *>(sender());
  if (command == ToQString(kPlayNowCommand) && page && page == pages_.back()) done(kPlayNow);
}

TestYourselfPage *RulesDialog::testPage(int number) const {
  const int section = TestPageSection(number);
  // A negative index means that no section holds a test page of this number.
  if (section < 0) return nullptr;
  auto *scroll = qobject_cast<QScrollArea *>(pages_[static_cast<size_t>(section)]);
  return scroll ? qobject_cast<TestYourselfPage *>(scroll->widget()) : nullptr;
}

std::vector<HtmlPageHost *> RulesDialog::htmlPages() const {
  std::vector<HtmlPageHost *> out;
  for (QWidget *p : pages_)
    if (auto *html = qobject_cast<HtmlPageHost *>(p)) out.push_back(html);
  // The strips follow the section pages, those of test page 1 before those of test page 2.
  for (int n = 1; n <= 2; ++n)
    if (TestYourselfPage *t = testPage(n))
      for (const auto &u : t->units()) out.push_back(u.strip);
  return out;
}

int runRulesDialog(const RulesDialogContext &context, QWidget *parent) {
  RulesDialog dialog(context, parent);
  // Whatever else ends the dialog is reported as Rejected. kPlayNow has the same value as
  // QDialog::Accepted, so a button wired to accept() would look like the play link.
  return dialog.exec() == RulesDialog::kPlayNow ? RulesDialog::kPlayNow : QDialog::Rejected;
}

}  // namespace quadrill
