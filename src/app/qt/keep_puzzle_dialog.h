// CKeepPuzzleDlg: which of the open puzzles stays open when only one may be.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QStringList>

namespace quadrill {

class CKeepPuzzleDlg : public QDialog {
  Q_OBJECT

 public:
  // `titles` in the order of the open puzzles; `preselected` is the active one.
  CKeepPuzzleDlg(const QStringList &titles, int preselected, QWidget *parent = nullptr);
  QListWidget *list() const { return list_; }
  // The puzzle chosen, valid once the dialog was accepted.
  int chosen() const { return list_->currentRow(); }

 private:
  QListWidget *list_;
};

}  // namespace quadrill
