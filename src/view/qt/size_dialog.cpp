// "Размеры": editable lists for the size and the zoom, spin boxes for the clue areas, and the checks on closing.
#include "view/qt/size_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "common/format_text.h"
#include "common/strings.h"
#include "model/puzzle_model.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

// The clue areas the dialog offers, whatever more the model could hold.
constexpr int kMaxAreaSlots = 40;

constexpr const char *kZoomEntries[] = {"10%", "25%", "50%", "75%", "100%", "150%", "200%", "250%", "500%"};

// The zoom list: opening it removes the entry of a computed zoom.
class ZoomList : public QComboBox {
 public:
  explicit ZoomList(int fixedEntries) : fixed_(fixedEntries) {}
  void setFixed(int n) { fixed_ = n; }
  void showPopup() override {
    const QString text = currentText();
    while (count() > fixed_) removeItem(fixed_);
    setEditText(text);
    QComboBox::showPopup();
  }

 private:
  int fixed_;
};

QString ZoomText(int percent) {
  return QString::fromStdString(FormatText("%ld%%", {static_cast<long>(percent)}));
}

}  // namespace

CPuzzleSizeDlg::CPuzzleSizeDlg(const PuzzleSizeValues &start, std::function<int(int)> fit, QWidget *parent)
    : QDialog(parent), values_(start), fit_(std::move(fit)) {
  setWindowTitle(ToQString(Str(StrId::SizeDialogCaption)));
  auto *form = new QFormLayout;
  const auto sizeList = [](int value) {
    auto *box = new QComboBox;
    box->setEditable(true);
    for (int n = 10; n <= kMaxSide; n += 5) box->addItem(QString::number(n));
    box->setEditText(QString::number(value));
    return box;
  };
  width_ = sizeList(start.width);
  height_ = sizeList(start.height);
  const auto slotBox = [](int value) {
    auto *box = new QSpinBox;
    box->setRange(1, kMaxAreaSlots);
    box->setValue(value);
    return box;
  };
  left_ = slotBox(start.rowClueSlots);
  top_ = slotBox(start.colClueSlots);
  auto *zoomList = new ZoomList(0);
  zoom_ = zoomList;
  zoom_->setEditable(true);
  zoom_->setInsertPolicy(QComboBox::NoInsert);
  for (const char *z : kZoomEntries) zoom_->addItem(QString::fromLatin1(z));
  zoom_->addItem(ToQString(Str(StrId::ZoomFitWidth)));
  zoom_->addItem(ToQString(Str(StrId::ZoomFitHeight)));
  zoom_->addItem(ToQString(Str(StrId::ZoomFitWhole)));
  fitEntries_ = zoom_->count();
  zoomList->setFixed(fitEntries_);
  zoom_->setEditText(ZoomText(start.zoomPercent));
  connect(zoom_, qOverload<int>(&QComboBox::activated), this, &CPuzzleSizeDlg::ZoomChosen);
  connect(zoom_->lineEdit(), &QLineEdit::editingFinished, this, &CPuzzleSizeDlg::ZoomEdited);
  form->addRow(ToQString(Str(StrId::SizeDialogWidth)), width_);
  form->addRow(ToQString(Str(StrId::SizeDialogHeight)), height_);
  form->addRow(ToQString(Str(StrId::SizeDialogLeftClues)), left_);
  form->addRow(ToQString(Str(StrId::SizeDialogTopClues)), top_);
  form->addRow(ToQString(Str(StrId::SizeDialogZoom)), zoom_);
  auto *close = new QPushButton(ToQString(Str(StrId::SizeDialogClose)));
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(close, 0, Qt::AlignRight);
}

void CPuzzleSizeDlg::ZoomChosen(int index) {
  // A computed zoom is shown as an extra entry, which goes when another entry is chosen.
  if (index >= fitEntries_) return;
  while (zoom_->count() > fitEntries_) zoom_->removeItem(fitEntries_);
  const int fits = index - (fitEntries_ - 3);
  if (fits < 0 || !fit_) return;
  const QString text = ZoomText(fit_(fits));
  zoom_->addItem(text);
  zoom_->setCurrentIndex(zoom_->count() - 1);
  zoom_->setEditText(text);
}

void CPuzzleSizeDlg::ZoomEdited() {
  // Only the digits count; a zoom outside 1-500 becomes 100 %.
  QString digits;
  for (const QChar c : zoom_->currentText())
    if (c.isDigit()) digits += c;
  bool ok = false;
  const int value = digits.toInt(&ok);
  zoom_->setEditText(ZoomText(ok && value >= 1 && value <= 500 ? value : 100));
}

bool CPuzzleSizeDlg::ReadNumber(const QString &text, int low, int high, QWidget *field, int &out) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (ok && value >= low && value <= high) {
    out = value;
    return true;
  }
  // The range text takes its bounds as %1 and %2.
  const QString message =
      ok ? ToQString(Str(StrId::EnterIntegerInRange)).arg(low).arg(high) : ToQString(Str(StrId::EnterInteger));
  QMessageBox::warning(this, windowTitle(), message);
  field->setFocus();
  return false;
}

void CPuzzleSizeDlg::accept() {
  ZoomEdited();
  PuzzleSizeValues v;
  if (!ReadNumber(width_->currentText(), kMinSide, kMaxSide, width_, v.width)) return;
  if (!ReadNumber(height_->currentText(), kMinSide, kMaxSide, height_, v.height)) return;
  if (!ReadNumber(left_->text(), 1, kMaxAreaSlots, left_, v.rowClueSlots)) return;
  if (!ReadNumber(top_->text(), 1, kMaxAreaSlots, top_, v.colClueSlots)) return;
  QString digits = zoom_->currentText();
  digits.remove('%');
  v.zoomPercent = digits.toInt();
  values_ = v;
  QDialog::accept();
}

}  // namespace quadrill
