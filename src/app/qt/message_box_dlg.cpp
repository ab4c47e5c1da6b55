// CMessageBoxDlg: layout of the information message and the write-back of its check box.
#include "app/qt/message_box_dlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {
// Wide enough that a two-line hint does not wrap into a tall narrow column.
constexpr int kTextWidth = 320;
}  // namespace

CMessageBoxDlg::CMessageBoxDlg(const QString &caption, const QString &header, const QString &text, bool *dontShowAgain,
                               QWidget *parent)
    : QDialog(parent), flag_(dontShowAgain) {
  setWindowTitle(caption);
  setModal(true);

  auto *grid = new QGridLayout(this);
  grid->setHorizontalSpacing(12);

  auto *icon = new QLabel(this);
  icon->setObjectName("icon");
  const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(iconSize, iconSize));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  grid->addWidget(icon, 0, 0, header.isEmpty() ? 1 : 2, 1);

  int row = 0;
  if (!header.isEmpty()) {
    auto *head = new QLabel(header, this);
    head->setObjectName("header");
    head->setTextFormat(Qt::PlainText);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    grid->addWidget(head, row++, 1);
  }
  auto *body = new QLabel(text, this);
  body->setObjectName("text");
  body->setTextFormat(Qt::PlainText);
  body->setWordWrap(true);
  body->setMinimumWidth(kTextWidth);
  body->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(body, row++, 1);

  if (flag_) {
    check_ = new QCheckBox(ToQString(Str(StrId::DontShowMessageAgain)), this);
    check_->setObjectName("dontShowAgain");
    check_->setChecked(*flag_);
    grid->addWidget(check_, row++, 1);  // under the text, not under the icon
  }

  auto *buttons = new QDialogButtonBox(this);
  ok_ = buttons->addButton(QDialogButtonBox::Ok);
  ok_->setText(QStringLiteral("OK"));
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, row, 0, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

void CMessageBoxDlg::done(int result) {
  if (flag_ && check_) *flag_ = check_->isChecked();
  QDialog::done(result);
}

void CMessageBoxDlg::Show(const QString &caption, const QString &header, const QString &text, bool *dontShowAgain,
                          QWidget *parent) {
  CMessageBoxDlg dialog(caption, header, text, dontShowAgain, parent);
  dialog.exec();
}

}  // namespace quadrill
