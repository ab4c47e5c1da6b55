// The list of open puzzles and the choice of the one to keep.
#include "app/qt/keep_puzzle_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

CKeepPuzzleDlg::CKeepPuzzleDlg(const QStringList &titles, int preselected, QWidget *parent) : QDialog(parent) {
  setWindowTitle(ToQString(Str(StrId::KeepPuzzleCaption)));
  auto *layout = new QVBoxLayout(this);
  auto *text = new QLabel(ToQString(Str(StrId::KeepPuzzleText)));
  text->setWordWrap(true);
  layout->addWidget(text);
  list_ = new QListWidget;
  list_->addItems(titles);
  list_->setCurrentRow(std::clamp(preselected, 0, static_cast<int>(titles.size()) - 1));
  layout->addWidget(list_);
  auto *buttons = new QDialogButtonBox;
  buttons->addButton(ToQString(Str(StrId::KeepPuzzleOk)), QDialogButtonBox::AcceptRole)->setDefault(true);
  buttons->addButton(ToQString(Str(StrId::KeepPuzzleCancel)), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(380, 280);
}

}  // namespace quadrill
