// AchievementsDialog: "Достижения игроков", a puzzle's table of best times, in add and view mode.
#pragma once

#include <QDialog>
#include <QMessageBox>

#include <cstdint>
#include <string>
#include <vector>

#include "formats/puzzle_file.h"
#include "library/player_list.h"
#include "library/qt/modal_runner.h"
#include "library/qt/players_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace quadrill {

// Add mode offers a solving time under a player's name ("Добавить", also OK and Enter) and turns
// into view mode once the row is in the table. View mode shows the table, the puzzles link and
// "Удалить все". Closing the window in add mode adds nothing. The dialog edits the table in
// place; the caller saves the file or marks the document modified as rowAdded() and cleared() say.
class AchievementsDialog : public QDialog {
  Q_OBJECT

 public:
  enum class Mode { Add, View };

  // `seconds`: the solving time offered in add mode; `now`: the date a new row gets, seconds since 1970.
  AchievementsDialog(Mode mode, const std::string &puzzleTitle, std::vector<AchievementRecord> &table,
                     PlayerList &players, int64_t seconds, int64_t now, QWidget *parent = nullptr);

  Mode mode() const { return mode_; }
  // A row went into the table.
  bool rowAdded() const { return rowAdded_; }
  // "Удалить все" emptied the table.
  bool cleared() const { return cleared_; }
  // The selected row of the table, 0-based; -1 without one.
  int selectedRow() const;

  QTableWidget *table() const { return list_; }
  QLineEdit *nameEdit() const { return name_; }
  // Answers EnterYourName and AskDeleteAllRecords.
  void setMessageRunner(ModalRunner<QMessageBox> run) { runMessage_ = std::move(run); }
  // Runs the players dialog behind "...".
  void setPlayersDialogRunner(ModalRunner<PlayersDialog> run) { runPlayersDialog_ = std::move(run); }
  // Where the link in view mode leads (the download page's address when not set).
  void setDownloadAddress(const QString &address);

  void accept() override;

 private:
  void setMode(Mode mode);
  void fill();
  void addRow();
  void choosePlayer();
  void clearAll();

  Mode mode_;
  std::vector<AchievementRecord> &records_;
  PlayerList &players_;
  int64_t seconds_, now_;
  bool rowAdded_ = false, cleared_ = false;

  QTableWidget *list_ = nullptr;
  QLabel *congratulation_ = nullptr, *nameLabel_ = nullptr, *linkCaption_ = nullptr, *link_ = nullptr;
  QLineEdit *name_ = nullptr;
  QPushButton *choose_ = nullptr, *add_ = nullptr, *ok_ = nullptr, *clear_ = nullptr;
  ModalRunner<QMessageBox> runMessage_ = ExecRunner<QMessageBox>();
  ModalRunner<PlayersDialog> runPlayersDialog_ = ExecRunner<PlayersDialog>();
};

// A row's texts as the table shows them: "01", the name, the local calendar day in the short
// Russian form "05.03.2024" whatever the machine's locale, and the time "0:02:10".
QStringList AchievementRowTexts(size_t index, const AchievementRecord &row);

}  // namespace quadrill
