// "Настройка панелей инструментов": the bars that can be customised and the button size.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <functional>

namespace quadrill {

class CToolBarsDlg : public QDialog {
  Q_OBJECT

 public:
  // `large` is the option of large buttons; `apply` resizes the bars after it changed.
  CToolBarsDlg(bool &large, std::function<void()> apply, QWidget *parent = nullptr);
  QListWidget *bars() const { return bars_; }
  QComboBox *sizeChoice() const { return size_; }

 private:
  bool &large_;
  std::function<void()> apply_;
  QListWidget *bars_;
  QComboBox *size_;
};

}  // namespace quadrill
