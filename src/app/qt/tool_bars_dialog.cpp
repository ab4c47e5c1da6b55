// The tool bars dialog: the three customisable bars by caption and the button size, set at once.
#include "app/qt/tool_bars_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/control_bars.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

CToolBarsDlg::CToolBarsDlg(bool &large, std::function<void()> apply, std::function<void(int, QWidget *)> customize,
                           QWidget *parent)
    : QDialog(parent), large_(large), apply_(std::move(apply)), customizeBar_(std::move(customize)) {
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowTitle(ToQString(Str(StrId::ToolBarsDialogCaption)));
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(ToQString(Str(StrId::ToolBarsAvailable))), 0, 0, 1, 2);
  bars_ = new QListWidget;
  for (ControlBar bar : {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving})
    bars_->addItem(ToQString(SplitPrompt(Str(BarCaptionString(bar))).caption));
  bars_->setCurrentRow(0);
  grid->addWidget(bars_, 1, 0, 3, 1);
  customize_ = new QPushButton(ToQString(Str(StrId::ToolBarsCustomize)));
  grid->addWidget(customize_, 1, 1);
  // This dialog waits, disabled, while the buttons of a bar are chosen.
  const auto customizeSelected = [this] {
    if (!customizeBar_ || bars_->currentRow() < 0) return;
    setEnabled(false);
    customizeBar_(bars_->currentRow(), this);
    setEnabled(true);
  };
  connect(customize_, &QPushButton::clicked, this, customizeSelected);
  connect(bars_, &QListWidget::itemDoubleClicked, this, customizeSelected);
  auto *close = new QPushButton(ToQString(Str(StrId::ToolBarsClose)));
  close->setDefault(true);
  grid->addWidget(close, 2, 1);
  grid->addWidget(new QLabel(ToQString(Str(StrId::ToolBarsButtonSize))), 4, 0, 1, 2);
  size_ = new QComboBox;
  size_->addItem(ToQString(Str(StrId::ToolBarsSmallIcons)));
  size_->addItem(ToQString(Str(StrId::ToolBarsLargeIcons)));
  size_->setCurrentIndex(large_ ? 1 : 0);
  grid->addWidget(size_, 5, 0, 1, 2);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(size_, &QComboBox::currentIndexChanged, this, [this](int index) {
    large_ = index == 1;
    if (apply_) apply_();
  });
}

}  // namespace quadrill
