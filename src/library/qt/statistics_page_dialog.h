// StatisticsPageDialog: a player's statistics on the page STATISTICS.HTM, with the player chosen
// from a drop-down list.
#pragma once

#include <QDialog>

#include "library/player_list.h"

class QComboBox;

namespace quadrill {

class HtmlPageHost;

class StatisticsPageDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char *kPage = "STATISTICS.HTM";
  StatisticsPageDialog(const PlayerList &players, QWidget *parent = nullptr);

  HtmlPageHost *page() const { return page_; }
  QComboBox *playerList() const { return players_; }

 signals:
  // The page shows the selected player's values (after the load and after each selection).
  void valuesShown();

 private:
  // The seven script calls for the selected player; nothing without a selection.
  void showValues();

  const PlayerList &list_;
  QComboBox *players_ = nullptr;
  HtmlPageHost *page_ = nullptr;
};

}  // namespace quadrill
