// CPuzzleSizeDlg: "Размеры", the puzzle's width and height, its clue areas and the zoom.
#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QSpinBox;

namespace quadrill {

struct PuzzleSizeValues {
  int width = 15;
  int height = 15;
  int rowClueSlots = 5;  // "Чисел слева"
  int colClueSlots = 5;  // "Чисел сверху"
  int zoomPercent = 100;
};

class CPuzzleSizeDlg : public QDialog {
  Q_OBJECT

 public:
  // `fit` gives the zoom that fits the window's width (0), height (1) or both (2).
  CPuzzleSizeDlg(const PuzzleSizeValues &start, std::function<int(int)> fit, QWidget *parent = nullptr);

  // What the fields hold; valid once the dialog was accepted.
  PuzzleSizeValues values() const { return values_; }
  QComboBox *widthBox() const { return width_; }
  QComboBox *heightBox() const { return height_; }
  QSpinBox *leftBox() const { return left_; }
  QSpinBox *topBox() const { return top_; }
  QComboBox *zoomBox() const { return zoom_; }

  void accept() override;

 private:
  // The number in an edit field within [low, high]; otherwise the refusal is shown and the
  // field takes the focus again.
  bool ReadNumber(const QString &text, int low, int high, QWidget *field, int &out);
  void ZoomChosen(int index);
  void ZoomEdited();

  PuzzleSizeValues values_;
  std::function<int(int)> fit_;
  QComboBox *width_ = nullptr;
  QComboBox *height_ = nullptr;
  QSpinBox *left_ = nullptr;
  QSpinBox *top_ = nullptr;
  QComboBox *zoom_ = nullptr;
  int fitEntries_ = 0;  // the list's fixed entries; an entry after them shows a computed zoom
};

}  // namespace quadrill
