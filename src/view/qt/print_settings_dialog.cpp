// The print settings dialog and the pictures of its placement buttons.
#include "view/qt/print_settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

QPixmap PlacementPicture(int placement) {
  // A sheet of 24 x 32 with a grid block of 10 x 10 and a header line above it.
  QPixmap pm(28, 36);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setPen(QColor(90, 90, 90));
  p.setBrush(Qt::white);
  p.drawRect(2, 2, 23, 31);
  const int column = placement / 3, row = placement % 3;
  const int freeX = 24 - 4 - 12, freeY = 32 - 4 - 14;
  const int x = 4 + (column == 0 ? 0 : column == 1 ? freeX / 2 : freeX);
  const int y = 4 + (row == 0 ? 0 : row == 1 ? freeY / 2 : freeY);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 120, 120));
  p.drawRect(x + 2, y, 8, 1);  // the header
  p.setBrush(QColor(40, 70, 160));
  p.drawRect(x, y + 3, 12, 11);
  p.setPen(QColor(230, 230, 240));
  for (int i = 3; i < 12; i += 3) {
    p.drawLine(x + i, y + 3, x + i, y + 13);
    p.drawLine(x, y + 3 + i, x + 11, y + 3 + i);
  }
  return pm;
}

PrintSettingsDialog::PrintSettingsDialog(const PrintSettings &settings,
                                         std::function<void(const PrintSettings &)> save, QWidget *parent)
    : QDialog(parent), save_(std::move(save)) {
  setWindowTitle(ToQString(Str(StrId::PrintSetupCaption)));
  auto *layout = new QVBoxLayout(this);

  auto *placementBox = new QGroupBox(ToQString(Str(StrId::PrintPlacementGroup)), this);
  auto *grid = new QGridLayout(placementBox);
  auto *group = new QButtonGroup(this);
  for (int i = 0; i < 9; ++i) {
    auto *b = new QToolButton(placementBox);
    b->setCheckable(true);
    b->setAutoRaise(false);
    b->setIcon(QIcon(PlacementPicture(i)));
    b->setIconSize(QSize(28, 36));
    group->addButton(b, i);
    // 3 x column + row: the buttons stand in the page's own arrangement.
    grid->addWidget(b, i % 3, i / 3);
    placement_[static_cast<size_t>(i)] = b;
  }
  placement_[static_cast<size_t>(std::clamp(settings.placement, 0, 8))]->setChecked(true);
  scale_ = new QCheckBox(ToQString(Str(StrId::PrintScaleToPage)), placementBox);
  scale_->setChecked(settings.scaleToPage);
  grid->addWidget(scale_, 3, 0, 1, 3);
  layout->addWidget(placementBox);

  auto *header = new QGridLayout;
  date_ = new QCheckBox(ToQString(Str(StrId::PrintDate)), this);
  fileName_ = new QCheckBox(ToQString(Str(StrId::PrintFileName)), this);
  size_ = new QCheckBox(ToQString(Str(StrId::PrintSize)), this);
  comment_ = new QCheckBox(ToQString(Str(StrId::PrintComment)), this);
  dateText_ = new QLineEdit(ToQString(settings.dateText), this);
  dateText_->setReadOnly(true);
  fileNameText_ = new QLineEdit(ToQString(settings.fileNameText), this);
  sizeText_ = new QLineEdit(ToQString(settings.sizeText), this);
  sizeText_->setReadOnly(true);
  commentText_ = new QPlainTextEdit(ToQString(settings.commentText), this);
  commentText_->setMaximumHeight(80);
  date_->setChecked(settings.printDate);
  fileName_->setChecked(settings.printFileName);
  size_->setChecked(settings.printSize);
  comment_->setChecked(settings.printComment);
  header->addWidget(date_, 0, 0);
  header->addWidget(dateText_, 0, 1);
  header->addWidget(fileName_, 1, 0);
  header->addWidget(fileNameText_, 1, 1);
  header->addWidget(size_, 2, 0);
  header->addWidget(sizeText_, 2, 1);
  header->addWidget(comment_, 3, 0, Qt::AlignTop);
  header->addWidget(commentText_, 3, 1);
  layout->addLayout(header);
  for (QCheckBox *box : {date_, fileName_, size_, comment_})
    connect(box, &QCheckBox::toggled, this, [this] { UpdateFields(); });
  UpdateFields();

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  saveButton_ = buttons->addButton(ToQString(Str(StrId::PrintSave)), QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(saveButton_, &QPushButton::clicked, this, [this] {
    if (save_) save_(Settings());
  });
  layout->addWidget(buttons);
}

void PrintSettingsDialog::UpdateFields() {
  // A text field takes part only while its box is ticked.
  dateText_->setEnabled(date_->isChecked());
  fileNameText_->setEnabled(fileName_->isChecked());
  sizeText_->setEnabled(size_->isChecked());
  commentText_->setEnabled(comment_->isChecked());
}

PrintSettings PrintSettingsDialog::Settings() const {
  PrintSettings s;
  for (int i = 0; i < 9; ++i)
    if (placement_[static_cast<size_t>(i)]->isChecked()) s.placement = i;
  s.scaleToPage = scale_->isChecked();
  s.printDate = date_->isChecked();
  s.printFileName = fileName_->isChecked();
  s.printSize = size_->isChecked();
  s.printComment = comment_->isChecked();
  s.dateText = dateText_->text().toStdString();
  s.fileNameText = fileNameText_->text().toStdString();
  s.sizeText = sizeText_->text().toStdString();
  s.commentText = commentText_->toPlainText().toStdString();
  return s;
}

}  // namespace quadrill
