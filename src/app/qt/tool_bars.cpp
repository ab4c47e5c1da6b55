// The button bars: their buttons from the tables, sharing the menu's actions and pictures.
#include "app/qt/tool_bars.h"

#include <QAction>
#include <QCloseEvent>
#include <QToolButton>

#include "app/qt/command_icons.h"
#include "common/strings.h"
#include "platform/qt/qt_text.h"

namespace quadrill {

QString BarObjectName(ControlBar bar) {
  switch (bar) {
    case ControlBar::Standard:
      return QStringLiteral("ToolBar");
    case ControlBar::Drawing:
      return QStringLiteral("DrawToolBar");
    case ControlBar::Solving:
      return QStringLiteral("SolveToolBar");
    case ControlBar::Clipboard:
      return QStringLiteral("ClipboardToolBar");
    case ControlBar::Variants:
      return QStringLiteral("VarsToolBar");
    case ControlBar::Size:
      return QStringLiteral("SizeBar");
    case ControlBar::Statistics:
      return QStringLiteral("StatisticsBar");
    case ControlBar::Palette:
      return QStringLiteral("PaletteBar");
  }
  return {};
}

CTableToolBar::CTableToolBar(ControlBar bar, QWidget *parent, const std::function<QAction *(Command)> &action)
    : QToolBar(ToQString(SplitPrompt(Str(BarCaptionString(bar))).caption), parent),
      bar_(bar),
      action_(action),
      buttons_(bar) {
  setObjectName(BarObjectName(bar));
  setToolButtonStyle(Qt::ToolButtonIconOnly);
  SetLargeButtons(false);
  SetButtons(buttons_);
  connect(toggleViewAction(), &QAction::triggered, this, [this](bool shown) {
    if (!shown) emit closedByUser();
  });
}

void CTableToolBar::SetButtons(const ButtonSet &set) {
  if (set.bar() != bar_) return;
  buttons_ = set;
  // The menu's actions stay; only this bar's separators go with the old layout.
  for (QAction *a : actions()) {
    removeAction(a);
    if (a->isSeparator() && a->parent() == this) delete a;
  }
  for (int index : buttons_.items()) {
    const ToolBarItem &item = buttons_.Item(index);
    if (item.IsSeparator()) {
      addSeparator();
      continue;
    }
    QAction *a = action_(item.command);
    if (!a) continue;
    if (a->icon().isNull()) a->setIcon(CommandIcon(item.command));
    if (const auto prompt = CommandPrompt(item.command)) {
      // The menu keeps its own text; a button shows the short caption (beside its picture
      // and as its tip), the status bar the long prompt.
      const PromptParts parts = SplitPrompt(Str(*prompt));
      a->setIconText(ToQString(parts.caption));
      a->setToolTip(ToQString(parts.caption));
      a->setStatusTip(ToQString(parts.tip));
    }
    addAction(a);
    if (item.showText)
      if (auto *button = qobject_cast<QToolButton *>(widgetForAction(a)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  }
}

void CTableToolBar::closeEvent(QCloseEvent *event) {
  QToolBar::closeEvent(event);
  emit closedByUser();
}

void CTableToolBar::SetLargeButtons(bool large) {
  const int side = large ? 24 : 16;
  setIconSize(QSize(side, side));
}

}  // namespace quadrill
