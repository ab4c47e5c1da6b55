// PlayerNameDialog: the "Игрок" dialog that names a player of the live player list.
#pragma once

#include <QDialog>
#include <QMessageBox>

#include "library/player_list.h"
#include "library/qt/modal_runner.h"

class QLineEdit;
class QPushButton;

namespace quadrill {

// Shows the player's name for editing. OK is enabled exactly while the text, trimmed, is not
// empty. OK trims the text and renames the player in the list; a name another player bears
// shows NameInUse and keeps the dialog open.
class PlayerNameDialog : public QDialog {
  Q_OBJECT

 public:
  PlayerNameDialog(PlayerList &players, PlayerRecord &player, QWidget *parent = nullptr);

  PlayerRecord &player() const { return player_; }
  QLineEdit *nameEdit() const { return name_; }
  QPushButton *okButton() const { return ok_; }
  void setMessageRunner(ModalRunner<QMessageBox> run) { runMessage_ = std::move(run); }

  void accept() override;

 private:
  void updateOk();

  PlayerList &players_;
  PlayerRecord &player_;
  QLineEdit *name_ = nullptr;
  QPushButton *ok_ = nullptr;
  ModalRunner<QMessageBox> runMessage_ = ExecRunner<QMessageBox>();
};

}  // namespace quadrill
