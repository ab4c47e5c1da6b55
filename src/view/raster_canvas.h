// RasterCanvas: a Canvas that paints pixels itself (no graphics library), for the bitmap export;
// and the BMP file it is written as.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "view/canvas.h"

namespace quadrill {

// Logical units to pixels: px = (x - originX) * num / den + shiftX, py = (originY - y) * num /
// den + shiftY, rounded to nearest.
struct RasterMapping {
  int num = 96;
  int den = 1440;
  int originX = 0;
  int originY = 0;
  int shiftX = 0;
  int shiftY = 0;
};

// Aliased drawing, as a bitmap of the screen would be: pixel centres decide what a shape covers.
// Texts are drawn with a stroke font of the digits, "+" and "?", which is all the puzzle writes;
// other characters take their room and draw nothing.
class RasterCanvas : public Canvas {
 public:
  RasterCanvas(int width, int height, Colour fill, const TextMeasurer &measurer, const RasterMapping &mapping);

  void SetClip(std::optional<Rect> clip) override;
  void FillRect(const Rect &r, Colour c) override;
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override;
  void Line(Point a, Point b, const Pen &pen, Colour gap) override;
  void FillEllipse(const Rect &r, Colour c) override;
  void RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) override;
  void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) override;
  void DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) override;
  Size MeasureText(std::string_view utf8, const Font &font) const override { return m_.MeasureText(utf8, font); }

  int Width() const { return w_; }
  int Height() const { return h_; }
  // Rows top first, colours 0x00BBGGRR.
  const std::vector<Colour> &Pixels() const { return px_; }
  Colour At(int x, int y) const { return px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)]; }

 private:
  struct Box {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
  };
  double FX(int x) const;
  double FY(int y) const;
  Box PixelRect(const Rect &r) const;
  Box Limit() const;
  void Span(int y, int x0, int x1, Colour c, const Box &limit);
  // A convex polygon in pixel coordinates, filled where pixel centres lie inside.
  void FillConvex(const std::vector<std::pair<double, double>> &pts, Colour c, const Box &limit);
  void Segment(double ax, double ay, double bx, double by, double width, Colour c, const Box &limit);

  int w_, h_;
  std::vector<Colour> px_;
  const TextMeasurer &m_;
  RasterMapping map_;
  std::optional<Box> clip_;
};

// The BMP file of the pixels: 8 bits with the colour table (each pixel its nearest entry), or
// with `sixteenBits` 5-5-5 RGB without a table; rows bottom first, each padded to 4 bytes.
std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<Colour> &pixels,
                               const std::vector<Colour> &colourTable, bool sixteenBits);

}  // namespace quadrill
