// Pen: the pen style codes of the line styles and the pen the document's drawing resources and every canvas share.
#pragma once

#include <cstdint>

namespace quadrill {

// Pen style codes as line styles store them. The files allow codes up to 6 (null, inside
// frame); those draw solid.
namespace pen {
constexpr int32_t Solid = 0;
constexpr int32_t Dash = 1;
constexpr int32_t Dot = 2;
constexpr int32_t DashDot = 3;
constexpr int32_t DashDotDot = 4;
}  // namespace pen

// A pen style code, a width and a colour (0x00BBGGRR). In the document's drawing resources the
// width counts screen pixels; the renderer converts it to its logical units, which is what a
// canvas gets (a width under one device pixel still draws one pixel).
struct Pen {
  int32_t style = pen::Solid;
  int32_t width = 1;
  uint32_t colour = 0;
  bool operator==(const Pen &) const = default;
};

}  // namespace quadrill
