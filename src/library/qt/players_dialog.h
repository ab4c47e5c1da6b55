// PlayersDialog: the "Игроки" dialog that chooses the current player and adds, renames and removes players.
#pragma once

#include <QDialog>

#include "library/player_list.h"
#include "library/qt/modal_runner.h"
#include "library/qt/player_name_dialog.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quadrill {

// Works on the live list: additions, renames and removals take effect at once and stay
// whichever way the dialog closes; only "Выбрать" changes the current player.
class PlayersDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PlayersDialog(PlayerList &players, QWidget *parent = nullptr);

  QListWidget *list() const { return list_; }
  // The player of the selected item; nullptr without a selection.
  PlayerRecord *selectedPlayer() const;
  // Runs the name dialog for "Новый", "Изменить" and a double click.
  void setNameDialogRunner(ModalRunner<PlayerNameDialog> run) { runNameDialog_ = std::move(run); }

  void accept() override;

 private:
  void addNew();
  void editSelected();
  void removeSelected();
  void updateRemove();
  QListWidgetItem *appendItem(PlayerRecord &player);

  PlayerList &players_;
  QListWidget *list_ = nullptr;
  QPushButton *new_ = nullptr, *edit_ = nullptr, *remove_ = nullptr;
  ModalRunner<PlayerNameDialog> runNameDialog_ = ExecRunner<PlayerNameDialog>();
};

}  // namespace quadrill
