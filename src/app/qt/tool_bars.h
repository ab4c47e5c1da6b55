// The button bars of the main frame, built from their tables.
#pragma once

#include <QToolBar>
#include <functional>

#include "common/control_bars.h"

namespace quadrill {

// A bar whose buttons are its table's commands in order, with its separators. The buttons share
// the actions `action` gives (the menu's), so that their enabling and check marks follow the
// menu's; a button shows its command's short caption beside the picture where the table says so,
// and as its tip; the prompt's first line goes to the status bar.
class CTableToolBar : public QToolBar {
  Q_OBJECT

 public:
  CTableToolBar(ControlBar bar, QWidget *parent, const std::function<QAction *(Command)> &action);
  ControlBar bar() const { return bar_; }
  // 24 × 24 pictures, or 16 × 16.
  void SetLargeButtons(bool large);
  // The buttons of the set, in its order (a new bar holds its whole table).
  void SetButtons(const ButtonSet &set);
  const ButtonSet &buttons() const { return buttons_; }

 signals:
  // The user hid the bar (its entry in the bars' menu, or the close button of the floating
  // bar), not the program.
  void closedByUser();

 protected:
  void closeEvent(QCloseEvent *event) override;

 private:
  ControlBar bar_;
  std::function<QAction *(Command)> action_;
  ButtonSet buttons_;
};

// The name of a bar in the saved layout.
QString BarObjectName(ControlBar bar);

}  // namespace quadrill
