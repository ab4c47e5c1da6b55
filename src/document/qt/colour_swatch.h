// ColourSwatch: a button showing a stored colour (0x00BBGGRR) that opens the colour dialog.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <cstdint>
#include <optional>

namespace quadrill {

// Named apart from the view's ToQColor(Colour): the program links both libraries.
QColor FromColourRef(uint32_t colourRef);
uint32_t ToColourRef(const QColor &colour);

class ColourSwatch : public QPushButton {
  Q_OBJECT

 public:
  explicit ColourSwatch(QWidget *parent = nullptr);
  uint32_t colour() const { return colour_; }
  // Shows the colour without telling anyone (filling the page from the style).
  void setColour(uint32_t colour);
  // What a choice in the colour dialog does: shows the colour and emits colourChosen.
  void choose(uint32_t colour);

 signals:
  void colourChosen(uint32_t colour);

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  void openDialog();
  uint32_t colour_ = 0;
};

// The colour dialog the swatches and the palette page open: starts at `initial`, custom colours shown.
// Empty when cancelled.
std::optional<uint32_t> PickColour(uint32_t initial, QWidget *parent, const QString &title);

}  // namespace quadrill
