// The pictures of the commands: one SVG of our own per command that has one, for menus and bars.
#pragma once

#include <QIcon>

#include "common/commands.h"

namespace quadrill {

// The resource path of a command's picture (":/icons/NAME.svg"), or empty when it has none.
QString CommandIconPath(Command c);
// The command's icon; a null icon when it has none. Qt derives the greyed form of a disabled button.
QIcon CommandIcon(Command c);

}  // namespace quadrill
