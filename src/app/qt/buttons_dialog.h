// CButtonsDlg: chooses the buttons of one customisable bar.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>

#include "common/control_bars.h"

namespace quadrill {

// The buttons the bar can take ("Имеющиеся кнопки:", separators always among them) beside the
// buttons it has ("Кнопки панели:"), with add, remove (for removable buttons only), up, down
// and reset to the table. Every change goes to the bar at once through `changed`.
class CButtonsDlg : public QDialog {
  Q_OBJECT

 public:
  CButtonsDlg(ButtonSet &set, std::function<void()> changed, QWidget *parent = nullptr);
  QListWidget *available() const { return available_; }
  QListWidget *current() const { return current_; }
  QPushButton *addButton() const { return add_; }
  QPushButton *removeButton() const { return remove_; }
  QPushButton *upButton() const { return up_; }
  QPushButton *downButton() const { return down_; }
  QPushButton *resetButton() const { return reset_; }

 private:
  void Fill(int currentRow);
  void UpdateButtons();
  void Changed(int currentRow);

  ButtonSet &set_;
  std::function<void()> changed_;
  QListWidget *available_;
  QListWidget *current_;
  QPushButton *add_, *remove_, *up_, *down_, *reset_;
};

// The text of a table item in the lists: the short caption, or "Разделитель".
QString ButtonItemText(const ToolBarItem &item);

}  // namespace quadrill
