// The button editor of a bar: two lists and the buttons between them.
#include "app/qt/buttons_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "app/qt/command_icons.h"
#include "common/format_text.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

QString ButtonItemText(const ToolBarItem &item) {
  if (item.IsSeparator()) return ToQString(Str(StrId::ButtonsSeparator));
  if (const auto prompt = CommandPrompt(item.command)) return ToQString(SplitPrompt(Str(*prompt)).caption);
  const CommandInfo *row = FindCommand(item.command);
  return row ? ToQString(Str(row->caption)).remove(QLatin1Char('&')) : QString::number(CommandId(item.command));
}

CButtonsDlg::CButtonsDlg(ButtonSet &set, std::function<void()> changed, QWidget *parent)
    : QDialog(parent), set_(set), changed_(std::move(changed)) {
  // The bars' help has no page of its own: the dialog offers none.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  const std::string caption(SplitPrompt(Str(BarCaptionString(set.bar()))).caption);
  setWindowTitle(ToQString(FormatStr(StrId::ButtonsDialogCaption, {caption})));
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(ToQString(Str(StrId::ButtonsAvailable))), 0, 0);
  grid->addWidget(new QLabel(ToQString(Str(StrId::ButtonsCurrent))), 0, 2);
  available_ = new QListWidget;
  current_ = new QListWidget;
  for (QListWidget *list : {available_, current_}) {
    list->setIconSize(QSize(16, 16));
    list->setMinimumSize(200, 260);
  }
  grid->addWidget(available_, 1, 0);
  grid->addWidget(current_, 1, 2);
  auto *middle = new QVBoxLayout;
  add_ = new QPushButton(ToQString(Str(StrId::ButtonsAdd)));
  remove_ = new QPushButton(ToQString(Str(StrId::ButtonsRemove)));
  middle->addStretch();
  middle->addWidget(add_);
  middle->addWidget(remove_);
  middle->addStretch();
  grid->addLayout(middle, 1, 1);
  auto *side = new QVBoxLayout;
  up_ = new QPushButton(ToQString(Str(StrId::ButtonsUp)));
  down_ = new QPushButton(ToQString(Str(StrId::ButtonsDown)));
  reset_ = new QPushButton(ToQString(Str(StrId::ButtonsReset)));
  auto *close = new QPushButton(ToQString(Str(StrId::ButtonsClose)));
  close->setDefault(true);
  for (QPushButton *b : {close, reset_, up_, down_}) side->addWidget(b);
  side->addStretch();
  grid->addLayout(side, 1, 3);

  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(add_, &QPushButton::clicked, this, [this] {
    QListWidgetItem *item = available_->currentItem();
    if (!item) return;
    // Inserted before the selected button, or at the end.
    const int row = current_->currentRow();
    const size_t at = row < 0 ? set_.items().size() : static_cast<size_t>(row);
    if (set_.Insert(item->data(Qt::UserRole).toInt(), at)) Changed(static_cast<int>(std::min(at, set_.items().size() - 1)));
  });
  connect(available_, &QListWidget::itemDoubleClicked, add_, &QPushButton::click);
  connect(remove_, &QPushButton::clicked, this, [this] {
    const int row = current_->currentRow();
    if (row >= 0 && set_.Remove(static_cast<size_t>(row))) Changed(std::min(row, static_cast<int>(set_.items().size()) - 1));
  });
  connect(current_, &QListWidget::itemDoubleClicked, remove_, &QPushButton::click);
  connect(up_, &QPushButton::clicked, this, [this] {
    const int row = current_->currentRow();
    if (row >= 0 && set_.MoveUp(static_cast<size_t>(row))) Changed(row - 1);
  });
  connect(down_, &QPushButton::clicked, this, [this] {
    const int row = current_->currentRow();
    if (row >= 0 && set_.MoveDown(static_cast<size_t>(row))) Changed(row + 1);
  });
  connect(reset_, &QPushButton::clicked, this, [this] {
    set_.Reset();
    Changed(0);
  });
  connect(available_, &QListWidget::currentRowChanged, this, &CButtonsDlg::UpdateButtons);
  connect(current_, &QListWidget::currentRowChanged, this, &CButtonsDlg::UpdateButtons);
  Fill(0);
}

void CButtonsDlg::Fill(int currentRow) {
  const auto item = [this](int tableIndex) {
    const ToolBarItem &t = set_.Item(tableIndex);
    // A separator keeps the place of an icon, so that the texts line up.
    static const QIcon blank = [] {
      QPixmap p(16, 16);
      p.fill(Qt::transparent);
      return QIcon(p);
    }();
    auto *w = new QListWidgetItem(t.IsSeparator() ? blank : CommandIcon(t.command), ButtonItemText(t));
    w->setData(Qt::UserRole, tableIndex);
    return w;
  };
  const int availableRow = std::max(0, available_->currentRow());
  available_->clear();
  current_->clear();
  for (int i : set_.Available()) available_->addItem(item(i));
  for (int i : set_.items()) current_->addItem(item(i));
  available_->setCurrentRow(std::min(availableRow, available_->count() - 1));
  current_->setCurrentRow(std::min(currentRow, current_->count() - 1));
  UpdateButtons();
}

void CButtonsDlg::UpdateButtons() {
  const int row = current_->currentRow();
  add_->setEnabled(available_->currentItem() != nullptr);
  remove_->setEnabled(row >= 0 && set_.CanRemove(static_cast<size_t>(row)));
  up_->setEnabled(row > 0);
  down_->setEnabled(row >= 0 && row + 1 < current_->count());
}

void CButtonsDlg::Changed(int currentRow) {
  Fill(currentRow);
  if (changed_) changed_();
}

}  // namespace quadrill
