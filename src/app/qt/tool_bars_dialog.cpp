// The tool bars dialog: the three customisable bars by caption and the button size, set at once.
#include "app/qt/tool_bars_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/control_bars.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

CToolBarsDlg::CToolBarsDlg(bool &large, std::function<void()> apply, QWidget *parent)
    : QDialog(parent), large_(large), apply_(std::move(apply)) {
  setWindowTitle(ToQString(Str(StrId::ToolBarsDialogCaption)));
  auto *grid = new QGridLayout(this);
  grid->addWidget(new QLabel(ToQString(Str(StrId::ToolBarsAvailable))), 0, 0, 1, 2);
  bars_ = new QListWidget;
  for (ControlBar bar : {ControlBar::Standard, ControlBar::Drawing, ControlBar::Solving})
    bars_->addItem(ToQString(SplitPrompt(Str(BarCaptionString(bar))).caption));
  bars_->setCurrentRow(0);
  grid->addWidget(bars_, 1, 0, 3, 1);
  // Choosing the buttons of a bar is not offered yet: the bars hold their full tables.
  auto *customize = new QPushButton(ToQString(Str(StrId::ToolBarsCustomize)));
  customize->setEnabled(false);
  grid->addWidget(customize, 1, 1);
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
