// ColourSwatch and the colour dialog shared by the style and options dialogs.
#include "document/qt/colour_swatch.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionButton>

#include "platform/qt/qt_text.h"

namespace quadrill {

QColor FromColourRef(uint32_t c) {
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

uint32_t ToColourRef(const QColor &c) {
  return static_cast<uint32_t>(c.red()) | (static_cast<uint32_t>(c.green()) << 8) |
         (static_cast<uint32_t>(c.blue()) << 16);
}

ColourSwatch::ColourSwatch(QWidget *parent) : QPushButton(parent) {
  setFixedSize(48, 24);
  connect(this, &QPushButton::clicked, this, &ColourSwatch::openDialog);
}

void ColourSwatch::setColour(uint32_t colour) {
  colour_ = colour;
  update();
}

void ColourSwatch::choose(uint32_t colour) {
  setColour(colour);
  emit colourChosen(colour);
}

void ColourSwatch::paintEvent(QPaintEvent *event) {
  QPushButton::paintEvent(event);
  QPainter p(this);
  const QRect r = rect().adjusted(5, 5, -6, -6);
  p.fillRect(r, isEnabled() ? FromColourRef(colour_) : palette().color(QPalette::Disabled, QPalette::Button));
  p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawRect(r);
}

void ColourSwatch::openDialog() {
  if (auto c = PickColour(colour_, this, toolTip())) choose(*c);
}

std::optional<uint32_t> PickColour(uint32_t initial, QWidget *parent, const QString &title) {
  const QColor c = QColorDialog::getColor(FromColourRef(initial), parent, title);
  if (!c.isValid()) return std::nullopt;
  return ToColourRef(c);
}

}  // namespace quadrill
