// "Статистика": the figures of the puzzle being solved, the error and marking switches, and the
// links to the rules and the hot keys.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolBar>

#include "app/app_options.h"
#include "common/commands.h"

namespace quadrill {

class CPuzzleDoc;
namespace statistics_bar_detail {
class SolvingClock;
}

class CStatisticsBar : public QToolBar {
  Q_OBJECT

 public:
  CStatisticsBar(AppOptions &options, QWidget *parent);
  // The puzzle whose figures show; null shows none.
  void Attach(const CPuzzleDoc *doc);
  const CPuzzleDoc *Attached() const { return doc_; }
  // Reads the figures and the options again.
  void Refresh();
  QString FigureText(const char *name) const;

 signals:
  // A switch changed an option; the views must follow.
  void optionsChanged();
  // A link asks for a command.
  void commandRequested(Command id);

 private:
  AppOptions &options_;
  const CPuzzleDoc *doc_ = nullptr;
  QLabel *filled_, *solved_, *rowErrors_, *columnErrors_, *variants_, *elapsed_;
  QCheckBox *hideErrors_, *underline_;
  QRadioButton *byHand_, *autoMark_;
  statistics_bar_detail::SolvingClock *clock_ = nullptr;
};

}  // namespace quadrill
