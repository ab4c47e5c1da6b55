// CPaletteBar: swatches drawn in the puzzle's palette, the solving-mode colour filter and the colour-pick hint.
#include "app/qt/palette_bar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

#include "app/qt/message_box_dlg.h"
#include "common/strings.h"
#include "document/puzzle_doc.h"
#include "document/qt/colour_swatch.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace palette_bar_detail {

// A square of one palette colour. The current colour gets a frame in the highlight colour
// around a light ring, so it stands out on dark and light colours alike. Disabled, the
// colour is washed out towards the window colour rather than greyed away, so a detached bar
// still reads as the palette it will offer.
class SwatchButton : public QAbstractButton {
 public:
  // A display-only swatch neither lights up under the mouse nor reacts to it.
  SwatchButton(QWidget *parent, bool clickable) : QAbstractButton(parent), clickable_(clickable) {
    setFocusPolicy(Qt::NoFocus);  // the keyboard stays with the puzzle view
    setAttribute(Qt::WA_Hover, clickable);
  }
  void setColour(uint32_t colour) {
    if (colour == colour_) return;
    colour_ = colour;
    update();
  }
  void setMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    update();
  }
  void setSide(int side) {
    side_ = side;
    setFixedSize(side, side);
  }
  QSize sizeHint() const override { return {side_, side_}; }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    const QPalette &pal = palette();
    QColor fill = FromColourRef(colour_);
    if (!isEnabled()) {
      const QColor window = pal.color(QPalette::Window);
      fill = QColor((fill.red() + 2 * window.red()) / 3, (fill.green() + 2 * window.green()) / 3,
                    (fill.blue() + 2 * window.blue()) / 3);
    }
    const QRect all = rect();
    if (marked_) {
      p.fillRect(all, isEnabled() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Disabled, QPalette::Mid));
      p.fillRect(all.adjusted(2, 2, -2, -2), pal.color(QPalette::Base));
      p.fillRect(all.adjusted(3, 3, -3, -3), fill);
      return;
    }
    const QRect box = all.adjusted(2, 2, -2, -2);
    p.fillRect(box, fill);
    const bool hot = clickable_ && isEnabled() && underMouse();
    p.setPen(hot ? pal.color(QPalette::Highlight)
                 : pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Dark));
    p.drawRect(box.adjusted(0, 0, -1, -1));
  }

  void mousePressEvent(QMouseEvent *event) override {
    if (clickable_)
      QAbstractButton::mousePressEvent(event);
    else
      QWidget::mousePressEvent(event);  // pass it on to the bar
  }

 private:
  bool clickable_;
  uint32_t colour_ = 0;
  bool marked_ = false;
  int side_ = 18;
};

}  // namespace palette_bar_detail

using palette_bar_detail::SwatchButton;

namespace {
constexpr StrId kHintText = StrId::PickColourHint;
constexpr StrId kHintCaption = StrId::PickColourCaption;

QString ColourTip(int c) {
  return ToQString(ColourName(c));
}
}  // namespace

CPaletteBar::CPaletteBar(QWidget *parent) : QToolBar(parent) {
  setObjectName("PaletteBar");
  setWindowTitle(ToQString(Str(StrId::PaletteBarCaption)));
  palette_ = kDefaultPalette;
  for (int c = 0; c < kColours; ++c) {
    auto *swatch = new SwatchButton(this, true);
    swatch->setObjectName(QStringLiteral("swatch%1").arg(c));
    swatch->setToolTip(ColourTip(c));
    connect(swatch, &QAbstractButton::clicked, this, [this, c] { SwatchClicked(c); });
    swatches_[static_cast<size_t>(c)] = swatch;
    swatchActions_[static_cast<size_t>(c)] = addWidget(swatch);
  }
  addSeparator();
  currentLabel_ = new QLabel(ToQString(Str(StrId::CurrentColour)), this);
  currentLabel_->setObjectName("currentLabel");
  currentLabel_->setContentsMargins(4, 0, 4, 0);
  addWidget(currentLabel_);
  currentSwatch_ = new SwatchButton(this, false);
  currentSwatch_->setObjectName("currentColour");
  addWidget(currentSwatch_);

  link_ = new QPushButton(ToQString(Str(StrId::ConfigurePalette)), this);
  link_->setObjectName("styleLink");
  link_->setFlat(true);
  link_->setFocusPolicy(Qt::NoFocus);
  link_->setCursor(Qt::PointingHandCursor);
  link_->setStyleSheet(
      QStringLiteral("QPushButton { border: none; padding: 0 6px; color: palette(link); text-decoration: underline; }"
                     "QPushButton:disabled { color: palette(mid); }"));
  connect(link_, &QPushButton::clicked, this, &CPaletteBar::styleRequested);
  addWidget(link_);

  connect(this, &QToolBar::iconSizeChanged, this, &CPaletteBar::ResizeSwatches);
  ResizeSwatches();
  shown_.resize(kColours);
  for (int c = 0; c < kColours; ++c) shown_[static_cast<size_t>(c)] = c;
  UpdateSwatches();
  SetControlsEnabled(false);
}

CPaletteBar::~CPaletteBar() = default;

QAbstractButton *CPaletteBar::Swatch(int c) const {
  return c >= 0 && c < kColours ? swatches_[static_cast<size_t>(c)] : nullptr;
}

QAbstractButton *CPaletteBar::CurrentSwatch() const {
  return currentSwatch_;
}

void CPaletteBar::Attach(const CPuzzleDoc *doc) {
  doc_ = doc;
  Refresh();
}

bool CPaletteBar::Restricted() const {
  return doc_ && (doc_->solverRunning() || doc_->model().solvingMode);
}

void CPaletteBar::Refresh() {
  if (!doc_) {
    // The swatches keep the last document's colours, only disabled.
    SetControlsEnabled(false);
    return;
  }
  palette_ = doc_->model().palette;
  shown_.clear();
  if (Restricted()) {
    // Only the clue colours are read: a running solver writes the lines' scratch and done
    // marks, never a clue's colour.
    for (int c = 0; c < kColours; ++c)
      if (doc_->model().UsesColour(static_cast<uint8_t>(c))) shown_.push_back(c);
    if (shown_.empty()) shown_.push_back(0);  // a puzzle without clues still paints in black
  } else {
    for (int c = 0; c < kColours; ++c) shown_.push_back(c);
  }
  for (int c = 0; c < kColours; ++c)
    swatchActions_[static_cast<size_t>(c)]->setVisible(std::find(shown_.begin(), shown_.end(), c) != shown_.end());
  SetControlsEnabled(true);
  if (std::find(shown_.begin(), shown_.end(), current_) == shown_.end())
    SetCurrent(shown_.front());
  else
    UpdateSwatches();
}

void CPaletteBar::SelectColour(int c) {
  if (c < 0 || c >= kColours) return;
  if (doc_ && std::find(shown_.begin(), shown_.end(), c) == shown_.end()) return;
  SetCurrent(c);
}

void CPaletteBar::SetCurrent(int c) {
  const bool changed = c != current_;
  current_ = c;
  UpdateSwatches();
  if (changed) emit colourSelected(c);
}

void CPaletteBar::UpdateSwatches() {
  for (int c = 0; c < kColours; ++c) {
    SwatchButton *s = swatches_[static_cast<size_t>(c)];
    s->setColour(palette_[static_cast<size_t>(c)]);
    s->setMarked(c == current_);
  }
  currentSwatch_->setColour(palette_[static_cast<size_t>(current_)]);
  currentSwatch_->setToolTip(ColourTip(current_));
}

void CPaletteBar::SetControlsEnabled(bool enabled) {
  for (SwatchButton *s : swatches_) s->setEnabled(enabled);
  currentLabel_->setEnabled(enabled);
  currentSwatch_->setEnabled(enabled);
  link_->setEnabled(enabled);
}

void CPaletteBar::ResizeSwatches() {
  // One step below the bar's icon size, so the squares sit in a bar as high as its neighbours.
  const int side = std::max(12, iconSize().height() - 4);
  for (SwatchButton *s : swatches_) s->setSide(side);
  currentSwatch_->setSide(side);
}

void CPaletteBar::SetColourPickHint(std::function<bool()> shouldShow, std::function<void(bool)> setShow) {
  shouldShowHint_ = std::move(shouldShow);
  setShowHint_ = std::move(setShow);
}

void CPaletteBar::SetMessageHook(MessageHook hook) {
  messageHook_ = std::move(hook);
}

void CPaletteBar::SwatchClicked(int c) {
  if (!doc_) return;
  SelectColour(c);
  if (!Restricted()) return;
  // In solving mode the numbers choose the colour (a right click on one); say so.
  const bool show = shouldShowHint_ ? shouldShowHint_() : ownShowHint_;
  if (!show) return;
  bool dontShowAgain = false;
  const QString caption = ToQString(Str(kHintCaption)), text = ToQString(Str(kHintText));
  if (messageHook_)
    messageHook_(caption, QString(), text, &dontShowAgain);
  else
    CMessageBoxDlg::Show(caption, QString(), text, &dontShowAgain, window());
  if (!dontShowAgain) return;
  if (setShowHint_)
    setShowHint_(false);
  else
    ownShowHint_ = false;
}

}  // namespace quadrill
