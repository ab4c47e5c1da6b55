// PlayersDialog: the list of players bound to their records, and its buttons.
#include "library/qt/players_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

namespace {

// Records keep their address while they are in the list, so an item can point at its player.
PlayerRecord *PlayerOf(const QListWidgetItem *item) {
  return item ? reinterpret_cast<PlayerRecord *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

}  // namespace

PlayersDialog::PlayersDialog(PlayerList &players, QWidget *parent) : QDialog(parent), players_(players) {
  setWindowTitle(ToQString(Str(StrId::PlayersCaption)));

  list_ = new QListWidget;
  list_->setObjectName("players");
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  new_ = new QPushButton(ToQString(Str(StrId::PlayerNew)));
  new_->setObjectName("new");
  edit_ = new QPushButton(ToQString(Str(StrId::ButtonChange)));
  edit_->setObjectName("edit");
  remove_ = new QPushButton(ToQString(Str(StrId::ButtonDelete)));
  remove_->setObjectName("remove");
  for (QPushButton *b : {new_, edit_, remove_}) b->setAutoDefault(false);

  auto *side = new QVBoxLayout;
  side->addWidget(new_);
  side->addWidget(edit_);
  side->addWidget(remove_);
  side->addStretch();
  auto *group = new QGroupBox(ToQString(Str(StrId::ChoosePlayer)));
  auto *groupLayout = new QHBoxLayout(group);
  groupLayout->addWidget(list_, 1);
  groupLayout->addLayout(side);

  auto *buttons = new QDialogButtonBox;
  QPushButton *choose = buttons->addButton(ToQString(Str(StrId::ButtonChoose)), QDialogButtonBox::AcceptRole);
  choose->setObjectName("choose");
  choose->setDefault(true);
  buttons->addButton(ToQString(Str(StrId::ButtonCancel)), QDialogButtonBox::RejectRole)->setObjectName("cancel");
  connect(buttons, &QDialogButtonBox::accepted, this, &PlayersDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(group, 1);
  layout->addWidget(buttons);
  resize(fontMetrics().averageCharWidth() * 52, fontMetrics().height() * 16);

  for (const PlayerRecord &p : players_.players()) {
    QListWidgetItem *item = appendItem(*players_.find(p.name));
    if (&p == players_.current()) list_->setCurrentItem(item);
  }
  connect(list_, &QListWidget::itemSelectionChanged, this, &PlayersDialog::updateRemove);
  connect(list_, &QListWidget::itemDoubleClicked, this, &PlayersDialog::editSelected);
  connect(new_, &QPushButton::clicked, this, &PlayersDialog::addNew);
  connect(edit_, &QPushButton::clicked, this, &PlayersDialog::editSelected);
  connect(remove_, &QPushButton::clicked, this, &PlayersDialog::removeSelected);
  remove_->setEnabled(false);
}

QListWidgetItem *PlayersDialog::appendItem(PlayerRecord &player) {
  auto *item = new QListWidgetItem(ToQString(player.name), list_);
  item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(&player)));
  return item;
}

PlayerRecord *PlayersDialog::selectedPlayer() const {
  const QList<QListWidgetItem *> selected = list_->selectedItems();
  return selected.isEmpty() ? nullptr : PlayerOf(selected.front());
}

void PlayersDialog::updateRemove() {
  PlayerRecord *p = selectedPlayer();
  remove_->setEnabled(p && p != players_.current());
}

void PlayersDialog::addNew() {
  PlayerRecord *p = players_.addPlayer(players_.makeDefaultName());
  if (!p) return;  // the default name is always free; nothing to do if it were not
  PlayerNameDialog dialog(players_, *p, this);
  const bool named = runNameDialog_(dialog) == QDialog::Accepted;
  // A player who became current because the list had none cannot be taken back; it keeps its item.
  if (!named && players_.removePlayer(p)) return;
  list_->setCurrentItem(appendItem(*p));
  updateRemove();
}

void PlayersDialog::editSelected() {
  PlayerRecord *p = selectedPlayer();
  if (!p) return;
  PlayerNameDialog dialog(players_, *p, this);
  if (runNameDialog_(dialog) == QDialog::Accepted) list_->selectedItems().front()->setText(ToQString(p->name));
}

void PlayersDialog::removeSelected() {
  PlayerRecord *p = selectedPlayer();
  if (!p || !players_.removePlayer(p)) return;
  delete list_->selectedItems().front();
  if (list_->count() > 0) list_->setCurrentRow(0);
  updateRemove();
}

void PlayersDialog::accept() {
  players_.setCurrent(selectedPlayer());
  QDialog::accept();
}

}  // namespace quadrill
