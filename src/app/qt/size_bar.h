// CSizeBar: "Размеры и масштаб", the width, height, clue areas and zoom of the attached view.
#pragma once

#include <QComboBox>
#include <QPointer>
#include <QSpinBox>
#include <QToolBar>
#include <functional>

#include "common/size_bar_fields.h"

namespace quadrill {

class CPuzzleView;

// Attached to a view the bar shows its puzzle's size and clue areas and the view's zoom, and
// applies what is typed: a field edited is applied when its list choice is confirmed, when it
// loses the focus, or on Enter. A value outside its range is refused with the range message and
// the fields show the puzzle again. Without a view the controls are disabled.
class CSizeBar : public QToolBar {
  Q_OBJECT

 public:
  // Shows a refusal: the caption and the text.
  using MessageHook = std::function<void(const QString &text)>;

  explicit CSizeBar(QWidget *parent = nullptr);
  // The bar keeps the view until the next Attach; the owner detaches before the view goes.
  void Attach(CPuzzleView *view);
  CPuzzleView *Attached() const { return view_; }
  // Shows the attached view's values again (a field being edited keeps its text).
  void Reload();
  // Applies the fields to the attached view.
  void Apply();
  void SetMessageHook(MessageHook hook) { message_ = std::move(hook); }

  QComboBox *widthBox() const { return width_; }
  QComboBox *heightBox() const { return height_; }
  QSpinBox *rowCluesBox() const { return rowClues_; }
  QSpinBox *columnCluesBox() const { return columnClues_; }
  QComboBox *zoomBox() const { return zoom_; }

 private:
  void Load();
  void SetControlsEnabled(bool enabled);
  void ZoomChosen(int index);
  void Edited() { dirty_ = true; }
  void ApplyIfDirty();
  bool Editing() const;

  QPointer<CPuzzleView> view_;
  QComboBox *width_ = nullptr;
  QComboBox *height_ = nullptr;
  QSpinBox *rowClues_ = nullptr;
  QSpinBox *columnClues_ = nullptr;
  QComboBox *zoom_ = nullptr;
  int fixedZoomEntries_ = 0;
  bool dirty_ = false;
  bool loading_ = false;
  MessageHook message_;
};

}  // namespace quadrill
