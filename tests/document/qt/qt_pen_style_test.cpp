// The one conversion of pen style codes to Qt pen styles, which the canvas and the style dialogs share.
#include "document/qt/qt_pen_style.h"

#include <gtest/gtest.h>

#include "document/pen.h"

namespace quadrill {
namespace {

TEST(QtPenStyle, EveryStoredCode) {
  const struct {
    int32_t code;
    Qt::PenStyle style;
  } cases[] = {
      {pen::Solid, Qt::SolidLine},
      {pen::Dash, Qt::DashLine},
      {pen::Dot, Qt::DotLine},
      {pen::DashDot, Qt::DashDotLine},
      {pen::DashDotDot, Qt::DashDotDotLine},
      // The files allow the null and inside-frame codes too; they, and anything else, draw solid.
      {5, Qt::SolidLine},
      {6, Qt::SolidLine},
      {-1, Qt::SolidLine},
      {7, Qt::SolidLine},
  };
  for (const auto &c : cases) EXPECT_EQ(QtPenStyle(c.code), c.style) << "code " << c.code;
  EXPECT_EQ(pen::DashDot, 3);
}

}  // namespace
}  // namespace quadrill
