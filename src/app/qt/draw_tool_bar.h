// The drawing tools bar: the picture tools and commands of picture editing.
#pragma once

#include <functional>

#include "common/commands.h"

class QAction;
class QToolBar;
class QWidget;

namespace quadrill {

// The bar in its order; `action` gives the menu's action of a command, which the bar shares so
// that its check marks and enabling follow the menu's.
QToolBar *MakeDrawToolBar(QWidget *parent, const std::function<QAction *(Command)> &action);

}  // namespace quadrill
