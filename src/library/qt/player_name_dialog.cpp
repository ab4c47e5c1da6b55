// PlayerNameDialog: the name field, its OK enabling and the rename on OK.
#include "library/qt/player_name_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

PlayerNameDialog::PlayerNameDialog(PlayerList &players, PlayerRecord &player, QWidget *parent)
    : QDialog(parent), players_(players), player_(player) {
  setWindowTitle(ToQString(Str(StrId::PlayerCaption)));
  name_ = new QLineEdit(ToQString(player.name));
  name_->setObjectName("name");
  name_->setMinimumWidth(fontMetrics().averageCharWidth() * 36);

  auto *buttons = new QDialogButtonBox;
  ok_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok_->setObjectName("ok");
  ok_->setDefault(true);
  buttons->addButton(ToQString(Str(StrId::ButtonCancel)), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &PlayerNameDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *form = new QFormLayout;
  form->addRow(ToQString(Str(StrId::PlayerNameLabel)), name_);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addSpacing(fontMetrics().height() / 2);
  layout->addWidget(buttons);

  connect(name_, &QLineEdit::textChanged, this, &PlayerNameDialog::updateOk);
  updateOk();
  name_->selectAll();
}

void PlayerNameDialog::updateOk() {
  ok_->setEnabled(!name_->text().trimmed().isEmpty());
}

void PlayerNameDialog::accept() {
  // Whoever calls accept(), a name that trims to nothing is never stored.
  if (!ok_->isEnabled()) return;
  const QString name = name_->text().trimmed();
  name_->setText(name);
  if (players_.renamePlayer(&player_, name.toStdString())) {
    QDialog::accept();
    return;
  }
  QMessageBox box(QMessageBox::Information, windowTitle(), ToQString(Str(StrId::NameInUse)), QMessageBox::Ok, this);
  runMessage_(box);
  name_->setFocus();
  name_->selectAll();
}

}  // namespace quadrill
