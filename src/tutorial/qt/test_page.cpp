// The test pages: each unit's strip, puzzle and buttons; the colour page's swatches and its colour per unit.
#include "tutorial/qt/test_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include "app/qt/message_box_dlg.h"
#include "platform/qt/qt_text.h"
#include "library/qt/html_page_host.h"

namespace quadrill {

namespace {

// Builds a test page from its units, each a text strip above an example puzzle with its buttons.
// The page is the palette owner of its puzzles: a puzzle asks it for the painting colour by host
// id, and a colour picked there is stored in the unit and shown on its swatch. Page loads, resizes
// and shows restart one shared timer, after which a script measures each strip's text and sets its
// height. Swatch colours carry red in the low byte, so 0x0000FF is pure red.
QColor FromRef(uint32_t ref) {
  return QColor(static_cast<int>(ref & 0xFF), static_cast<int>((ref >> 8) & 0xFF), static_cast<int>((ref >> 16) & 0xFF));
}

QString S(StrId id) {
  return ToQString(Str(id));
}

// A strip's height before its text is measured, and the pause after a change of width before
// it is measured again (the page lays itself out anew in its own process).
constexpr int kStripHeight = 110;
constexpr int kFitDelayMs = 120;

// The height of a strip's text: the body with its padding.
const char *const kTextHeightScript = "Math.ceil(document.body.getBoundingClientRect().height)";

}  // namespace

ExampleColourSwatch::ExampleColourSwatch(QWidget *parent) : QAbstractButton(parent) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
}

void ExampleColourSwatch::setColour(uint32_t colourRef) {
  colour_ = colourRef;
  update();
}

void ExampleColourSwatch::paintEvent(QPaintEvent *) {
  QPainter p(this);
  // With a one-pixel pen drawRect covers one pixel more than the rectangle's size. At 36x22 the
  // border runs from x 1 to 34, which leaves the outermost ring, x 0 and 35, to the focus line.
  const QRect r = rect().adjusted(1, 1, -2, -2);
  p.fillRect(r, FromRef(colour_));
  p.setPen(QPen(palette().color(QPalette::Dark), 1));
  p.drawRect(r);
  if (hasFocus()) {
    p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

TestYourselfPage::TestYourselfPage(int testPage, const TestPageContext &context, QWidget *parent)
    : QWidget(parent), testPage_(testPage), context_(context) {
  // Starting a running timer begins its wait again, so a burst of loads and resizes ends in one
  // measurement.
  fitStrips_.setSingleShot(true);
  fitStrips_.setInterval(kFitDelayMs);
  connect(&fitStrips_, &QTimer::timeout, this, &TestYourselfPage::FitStrips);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(8, 4, 8, 8);
  column->setSpacing(4);
  const auto infos = TestPageUnits(testPage);
  units_.resize(infos.size());
  for (size_t i = 0; i < infos.size(); ++i) {
    Unit &u = units_[i];
    // Set before the host is made, because lookups by host id walk the units in order and read
    // info, which is still null in the later ones. The pointer is kept, so the data behind
    // TestPageUnits has to outlive the page.
    u.info = &infos[i];
    u.colour = infos[i].startColour;
    u.strip = new HtmlPageHost(this);
    u.strip->setObjectName(QString::number(infos[i].stripId));
    u.strip->setFixedHeight(kStripHeight);
    // The strip takes the height of its text once the page has been laid out.
    HtmlPageHost *strip = u.strip;
    connect(strip, &HtmlPageHost::pageLoaded, this, [this](bool ok) {
      if (ok) fitStrips_.start();
    });
    u.strip->navigate(ToQString(infos[i].strip));
    column->addWidget(u.strip);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    u.host = new ExamplePuzzleHost(infos[i].hostId, this, context_.services, this);
    u.host->setObjectName(QString::number(infos[i].hostId));
    u.host->setUp(GetExamplePuzzle(infos[i].puzzle));
    // Connected after setUp, so nothing emitted while the puzzle is being made can open the
    // message.
    connect(u.host, &ExamplePuzzleHost::solved, this, &TestYourselfPage::ShowSolved);
    row->addWidget(u.host, 0, Qt::AlignTop);

    auto *side = new QVBoxLayout;
    side->setSpacing(6);
    if (testPage == 2) {
      auto *colourRow = new QHBoxLayout;
      colourRow->addWidget(new QLabel(S(StrId::ExampleColour), this));
      u.swatch = new ExampleColourSwatch(this);
      u.swatch->setObjectName(QString::number(infos[i].swatchId));
      colourRow->addWidget(u.swatch);
      colourRow->addStretch();
      side->addLayout(colourRow);
      // Reads the palette of the host's document, so it has to follow setUp.
      RefreshSwatch(u);
      connect(u.swatch, &QAbstractButton::clicked, this, &TestYourselfPage::ExplainColourPick);
    }
    u.restart = new QPushButton(S(StrId::ExampleRestart), this);
    u.restart->setObjectName(QString::number(infos[i].restartId));
    u.hint = new QPushButton(S(StrId::ExampleHint), this);
    u.hint->setObjectName(QString::number(infos[i].hintId));
    u.undo = new QPushButton(S(StrId::ExampleUndo), this);
    u.undo->setObjectName(QString::number(infos[i].undoId));
    ExamplePuzzleHost *host = u.host;
    connect(u.restart, &QPushButton::clicked, host, [host] { host->restart(); });
    connect(u.hint, &QPushButton::clicked, host, [host] { host->hint(); });
    connect(u.undo, &QPushButton::clicked, host, [host] { host->undo(); });
    for (QPushButton *b : {u.restart, u.hint, u.undo}) {
      b->setAutoDefault(false);
      b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      b->setMinimumWidth(110);
      side->addWidget(b, 0, Qt::AlignLeft);
    }
    side->addStretch();
    row->addLayout(side);
    row->addStretch();
    column->addLayout(row);
    if (i + 1 < infos.size()) column->addSpacing(10);
  }
  column->addStretch();
}

TestYourselfPage::~TestYourselfPage() = default;

void TestYourselfPage::FitStrips() {
  for (Unit &u : units_) {
    // A strip still loading is skipped; its own pageLoaded starts the timer again.
    if (!u.strip->isLoaded()) continue;
    // The script's answer arrives later, when the strip may already be deleted; the QPointer is
    // null then.
    QPointer<HtmlPageHost> strip = u.strip;
    u.strip->runScript(QString::fromLatin1(kTextHeightScript), [strip](const QVariant &h) {
      const int height = h.toInt();
      // A result that isn't a number converts to 0 and is dropped, as are heights of 400 and more.
      // A text of 150 makes the strip 152 high; if the resulting resize measures 150 again, 152 is
      // set once more and nothing moves.
      if (strip && height > 0 && height < 400 && height != strip->height()) strip->setFixedHeight(height + 2);
    });
  }
}

void TestYourselfPage::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  fitStrips_.start();
}

void TestYourselfPage::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // A page hidden in the stack may not have had its final width yet, and the text wraps to that
  // width.
  fitStrips_.start();
}

TestYourselfPage::Unit *TestYourselfPage::UnitOfHost(int hostId) {
  for (Unit &u : units_)
    if (u.info->hostId == hostId) return &u;
  return nullptr;
}

int TestYourselfPage::ExampleColour(int hostId) const {
  // The black-and-white page answers nothing: black.
  if (testPage_ != 2) return 0;
  // The host id is the key, since two puzzles on the page can have different colours at the same
  // time.
  for (const Unit &u : units_)
    if (u.info->hostId == hostId) return u.colour;
  return 0;
}

void TestYourselfPage::SelectExampleColour(int colour, int hostId) {
  // Index 15 is the white of an empty cell, so only 0 to 14 are taken as painting colours. This
  // check also keeps the palette index in RefreshSwatch in range.
  if (testPage_ != 2 || colour < 0 || colour > 14) return;
  if (Unit *u = UnitOfHost(hostId)) {
    u->colour = colour;
    RefreshSwatch(*u);
  }
}

void TestYourselfPage::RefreshSwatch(Unit &unit) {
  // Units of the black-and-white page have no swatch, and a host whose document couldn't be made
  // has no palette to read.
  if (!unit.swatch || !unit.host->document()) return;
  const auto &palette = unit.host->document()->model().palette;
  unit.swatch->setColour(palette[static_cast<size_t>(unit.colour)]);
  unit.swatch->setToolTip(ToQString(ColourName(unit.colour)));
}

void TestYourselfPage::ShowSolved() {
  CMessageBoxDlg::Show(S(StrId::ExampleSolvedCaption), QString(), S(StrId::ExampleSolvedText), nullptr, this);
}

void TestYourselfPage::ExplainColourPick() {
  // Without the option's callback the hint stays away, just as when the option is off. The click
  // itself changes no colour; that comes through SelectExampleColour.
  if (!context_.colourPickHint || !context_.colourPickHint()) return;
  bool dontShowAgain = false;
  CMessageBoxDlg::Show(S(StrId::PickColourCaption), QString(), S(StrId::PickColourHint), &dontShowAgain, this);
  // The option is only ever switched off here, and only when the box was ticked.
  if (dontShowAgain && context_.setColourPickHint) context_.setColourPickHint(false);
}

}  // namespace quadrill
