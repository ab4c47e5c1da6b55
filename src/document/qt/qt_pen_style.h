// The Qt pen style of a line style's pen style code, for the canvas and the style dialogs alike.
#pragma once

#include <Qt>

#include <cstdint>

namespace quadrill {

// 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot (the codes of pen::); any other code solid.
Qt::PenStyle QtPenStyle(int32_t code);

}  // namespace quadrill
