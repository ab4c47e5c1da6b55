// Pen style codes to Qt pen styles.
#include "document/qt/qt_pen_style.h"

#include "document/pen.h"

namespace quadrill {

Qt::PenStyle QtPenStyle(int32_t code) {
  switch (code) {
    case pen::Dash:
      return Qt::DashLine;
    case pen::Dot:
      return Qt::DotLine;
    case pen::DashDot:
      return Qt::DashDotLine;
    case pen::DashDotDot:
      return Qt::DashDotDotLine;
    default:
      return Qt::SolidLine;
  }
}

}  // namespace quadrill
