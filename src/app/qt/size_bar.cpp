// The size bar: its lists and fields, the dirty rule, the checks and the fits of the zoom list.
#include "app/qt/size_bar.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include "app/qt/tool_bars.h"
#include "common/control_bars.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"
#include "view/qt/puzzle_view_widget.h"

namespace quadrill {

namespace {

QString Text(StrId id) {
  return ToQString(Str(id));
}

// The zoom list: the temporary entry of a computed zoom goes when the list closes.
class ZoomCombo : public QComboBox {
 public:
  explicit ZoomCombo(const int &fixed) : fixed_(fixed) {}
  void hidePopup() override {
    QComboBox::hidePopup();
    const QString text = currentText();
    const bool blocked = blockSignals(true);
    while (count() > fixed_) removeItem(fixed_);
    setEditText(text);
    blockSignals(blocked);
  }

 private:
  const int &fixed_;
};

}  // namespace

CSizeBar::CSizeBar(QWidget *parent) : QToolBar(ToQString(SplitPrompt(Str(StrId::BarCaptionSize)).caption), parent) {
  setObjectName(BarObjectName(ControlBar::Size));
  const auto sideList = [this] {
    auto *box = new QComboBox;
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int n : OfferedSides()) box->addItem(QString::number(n));
    box->setMinimumContentsLength(3);
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(box->lineEdit(), &QLineEdit::textEdited, this, &CSizeBar::Edited);
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, &CSizeBar::ApplyIfDirty);
    connect(box, qOverload<int>(&QComboBox::activated), this, [this] {
      dirty_ = true;
      ApplyIfDirty();
    });
    return box;
  };
  const auto clueBox = [this](SizeField field) {
    auto *box = new QSpinBox;
    const SizeFieldRange r = SizeFieldLimits(field);
    box->setRange(r.low, r.high);
    connect(box, &QSpinBox::valueChanged, this, [this] {
      if (!loading_) dirty_ = true;
    });
    connect(box, &QSpinBox::editingFinished, this, &CSizeBar::ApplyIfDirty);
    return box;
  };
  width_ = sideList();
  width_->setObjectName(QStringLiteral("width"));
  height_ = sideList();
  height_->setObjectName(QStringLiteral("height"));
  rowClues_ = clueBox(SizeField::RowClues);
  rowClues_->setObjectName(QStringLiteral("rowClues"));
  columnClues_ = clueBox(SizeField::ColumnClues);
  columnClues_->setObjectName(QStringLiteral("columnClues"));
  auto *zoom = new ZoomCombo(fixedZoomEntries_);
  zoom_ = zoom;
  zoom_->setObjectName(QStringLiteral("zoom"));
  zoom_->setEditable(true);
  zoom_->setInsertPolicy(QComboBox::NoInsert);
  for (const ZoomListEntry &e : ZoomListEntries()) {
    switch (e.kind) {
      case ZoomEntry::Percent:
        zoom_->addItem(QString::fromStdString(ZoomPercentText(e.percent)));
        break;
      case ZoomEntry::FitWidth:
        zoom_->addItem(Text(StrId::ZoomFitWidth));
        break;
      case ZoomEntry::FitHeight:
        zoom_->addItem(Text(StrId::ZoomFitHeight));
        break;
      case ZoomEntry::FitWhole:
        zoom_->addItem(Text(StrId::ZoomFitWhole));
        break;
    }
  }
  fixedZoomEntries_ = zoom_->count();
  zoom_->setMinimumContentsLength(8);
  zoom_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  connect(zoom_->lineEdit(), &QLineEdit::textEdited, this, &CSizeBar::Edited);
  connect(zoom_->lineEdit(), &QLineEdit::editingFinished, this, &CSizeBar::ApplyIfDirty);
  connect(zoom_, qOverload<int>(&QComboBox::activated), this, &CSizeBar::ZoomChosen);

  const auto label = [this](StrId id) {
    auto *l = new QLabel(QStringLiteral(" %1 ").arg(Text(id)));
    addWidget(l);
  };
  label(StrId::SizeDialogWidth);
  addWidget(width_);
  label(StrId::SizeDialogHeight);
  addWidget(height_);
  label(StrId::SizeDialogLeftClues);
  addWidget(rowClues_);
  label(StrId::SizeDialogTopClues);
  addWidget(columnClues_);
  label(StrId::SizeDialogZoom);
  addWidget(zoom_);
  SetControlsEnabled(false);
}

void CSizeBar::Attach(CPuzzleView *view) {
  if (view == view_) return;
  view_ = view;
  dirty_ = false;
  Load();
}

void CSizeBar::SetControlsEnabled(bool enabled) {
  for (QWidget *w : std::initializer_list<QWidget *>{width_, height_, rowClues_, columnClues_, zoom_})
    w->setEnabled(enabled);
}

bool CSizeBar::Editing() const {
  QWidget *focus = QApplication::focusWidget();
  return dirty_ && focus && isAncestorOf(focus);
}

void CSizeBar::Reload() {
  if (Editing()) return;
  dirty_ = false;
  Load();
}

void CSizeBar::Load() {
  loading_ = true;
  if (!view_) {
    for (QComboBox *box : {width_, height_, zoom_}) box->setEditText(QString());
    SetControlsEnabled(false);
    loading_ = false;
    return;
  }
  const CPuzzleDoc &doc = view_->document();
  const PuzzleModel &m = doc.model();
  // The size of a puzzle being played or solved is not the player's to change; the zoom is.
  const bool sizeEditable = !doc.solverRunning() && !m.solvingMode;
  // Only what differs is set: the frame reloads the bar after every command.
  const auto setText = [](QComboBox *box, const QString &text) {
    if (box->currentText() != text) box->setEditText(text);
  };
  setText(width_, QString::number(m.width));
  setText(height_, QString::number(m.height));
  if (rowClues_->value() != m.rowClueSlots) rowClues_->setValue(m.rowClueSlots);
  if (columnClues_->value() != m.colClueSlots) columnClues_->setValue(m.colClueSlots);
  setText(zoom_, QString::fromStdString(ZoomPercentText(view_->zoomPercent())));
  for (QWidget *w : std::initializer_list<QWidget *>{width_, height_, rowClues_, columnClues_})
    w->setEnabled(sizeEditable);
  zoom_->setEnabled(true);
  loading_ = false;
}

void CSizeBar::ApplyIfDirty() {
  if (dirty_ && !loading_) Apply();
}

void CSizeBar::ZoomChosen(int index) {
  if (!view_ || loading_) return;
  const auto entries = ZoomListEntries();
  if (index >= 0 && index < static_cast<int>(entries.size()) && entries[static_cast<size_t>(index)].kind != ZoomEntry::Percent) {
    const ZoomEntry kind = entries[static_cast<size_t>(index)].kind;
    const int fit = view_->FitZoomFor(kind == ZoomEntry::FitWidth ? 0 : kind == ZoomEntry::FitHeight ? 1 : 2);
    // The computed zoom is shown as a thirteenth, temporary entry.
    const QString text = QString::fromStdString(ZoomPercentText(fit));
    const bool blocked = zoom_->blockSignals(true);
    while (zoom_->count() > fixedZoomEntries_) zoom_->removeItem(fixedZoomEntries_);
    zoom_->addItem(text);
    zoom_->setCurrentIndex(zoom_->count() - 1);
    zoom_->setEditText(text);
    zoom_->blockSignals(blocked);
  }
  dirty_ = true;
  Apply();
}

void CSizeBar::Apply() {
  dirty_ = false;
  if (!view_) return;
  SizeFieldValues v;
  const auto error = CheckSizeFields(width_->currentText().toStdString(), height_->currentText().toStdString(),
                                     rowClues_->text().toStdString(), columnClues_->text().toStdString(), v);
  if (error) {
    const QString text = Text(StrId::EnterIntegerInRange).arg(error->range.low).arg(error->range.high);
    if (message_)
      message_(text);
    else
      QMessageBox::warning(window(), Text(StrId::AppTitle), text);
    Load();
    return;
  }
  const int zoom = ZoomFromText(zoom_->currentText().toStdString());
  zoom_->setEditText(QString::fromStdString(ZoomPercentText(zoom)));
  // The view may reload the bar while it applies: the fields stay as they are until then.
  QPointer<CPuzzleView> view = view_;
  view->ApplySizeAndZoom({v.width, v.height, v.rowClues, v.columnClues, zoom});
  if (view && view == view_) Load();
}

}  // namespace quadrill
