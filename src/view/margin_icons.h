// The three 16 x 16 margin icons: the error mark and the hint arrows for rows and columns.
#pragma once

#include "view/canvas.h"

namespace quadrill {

enum class MarginIcon { Error, RowHint, ColumnHint };
constexpr int kMarginIconPixels = 16;

// The row arrow points right, at a row from its left margin; mirrored left-right it points at
// the row from the right. The column arrow points down, mirrored top-bottom it points up.
const Image &MarginIconImage(MarginIcon icon);

}  // namespace quadrill
