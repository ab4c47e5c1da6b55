// "Настройка панелей инструментов": the bars that can be customised and the button size.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <functional>

namespace quadrill {

class CToolBarsDlg : public QDialog {
  Q_OBJECT

 public:
  // `large` is the option of large buttons; `apply` resizes the bars after it changed;
  // `customize` edits the buttons of the bar in that row of the list, over the dialog given.
  CToolBarsDlg(bool &large, std::function<void()> apply, std::function<void(int, QWidget *)> customize,
               QWidget *parent = nullptr);
  QListWidget *bars() const { return bars_; }
  QComboBox *sizeChoice() const { return size_; }
  QPushButton *customizeButton() const { return customize_; }

 private:
  bool &large_;
  std::function<void()> apply_;
  std::function<void(int, QWidget *)> customizeBar_;
  QListWidget *bars_;
  QPushButton *customize_;
  QComboBox *size_;
};

}  // namespace quadrill
