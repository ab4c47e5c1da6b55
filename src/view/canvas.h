// Canvas: the drawing surface the puzzle renderer paints on (screen picture, printer, exports).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/pen.h"
#include "view/geometry.h"

namespace quadrill {

// A font as the style's font record describes it, with the height in logical units: negative
// is the character (em) height, positive the cell height (ascent + descent), as fonts are
// given on the platform the puzzle files come from.
struct Font {
  std::string family;  // UTF-8
  int height = 0;
  int weight = 0;  // 0 is the normal weight, 700 bold, 900 heavy
  bool italic = false;
  bool underline = false;
  bool operator==(const Font &) const = default;
};

// A small picture (the margin icons): rows top first, 0xAARRGGBB, alpha 0 is transparent.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

enum class GradientAxis { X, Y };

// Measures text in logical units: the advance width and the font's cell height.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual Size MeasureText(std::string_view utf8, const Font &font) const = 0;
};

// All coordinates are logical units with y up; the implementation maps them to its device.
class Canvas : public TextMeasurer {
 public:
  // Limits every later drawing to the rectangle; nullopt lifts the limit.
  virtual void SetClip(std::optional<Rect> clip) = 0;

  virtual void FillRect(const Rect &r, Colour c) = 0;
  // A region given as rectangles that do not overlap.
  virtual void FillRegion(std::span<const Rect> rects, Colour c) {
    for (const Rect &r : rects) FillRect(r, c);
  }
  // Rectangles that do not overlap, each in its own colour: a row of cells in one call, which
  // a raster canvas can fill line by line.
  virtual void FillRects(std::span<const Rect> rects, std::span<const Colour> colours) {
    for (size_t i = 0; i < rects.size() && i < colours.size(); ++i) FillRect(rects[i], colours[i]);
  }
  // A linear gradient across the rectangle: `from` at its low edge on the axis (left for X,
  // bottom for Y), `to` at the high edge.
  virtual void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) = 0;

  // A straight line with the pen centred on it; the ends reach half the pen width beyond the
  // points so that lines meeting at a corner close it. The gaps of a broken pen take `gap`.
  virtual void Line(Point a, Point b, const Pen &pen, Colour gap) = 0;
  virtual void FillEllipse(const Rect &r, Colour c) = 0;
  // Outlined with the pen and filled; the corners are ellipses of cornerWidth x cornerHeight.
  virtual void RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) = 0;

  // One line of text centred horizontally and vertically in the rectangle and clipped to it;
  // the background stays as it is.
  virtual void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) = 0;

  // The image scaled into the rectangle, optionally mirrored left-right and top-bottom.
  virtual void DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) = 0;
};

}  // namespace quadrill
