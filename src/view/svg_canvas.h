// SvgCanvas: a Canvas that writes an SVG document itself (no graphics library), for the
// picture export and quadrill-cli.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "view/canvas.h"
#include "view/raster_canvas.h"

namespace quadrill {

// The document is kept small: everything of one kind drawn in one colour goes into one element
// (all rectangles of a colour into one path, all texts of a font and colour into one group), as
// long as that changes nothing of what covers what. Rectangles and straight lines land on whole
// pixels of the mapping, as on a raster canvas, so they are written with integer coordinates.
class SvgCanvas : public Canvas {
 public:
  // A picture of width x height pixels over `fill`; logical units are mapped as on a raster
  // canvas of that size.
  SvgCanvas(int width, int height, Colour fill, const TextMeasurer &measurer, const RasterMapping &mapping);

  // The document's <title> and <desc> (UTF-8; empty: none).
  void SetTitle(std::string_view title) { title_ = title; }
  void SetDescription(std::string_view description) { description_ = description; }

  void SetClip(std::optional<Rect> clip) override;
  void FillRect(const Rect &r, Colour c) override;
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override;
  void Line(Point a, Point b, const Pen &pen, Colour gap) override;
  void FillEllipse(const Rect &r, Colour c) override;
  void RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) override;
  void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) override;
  // Each opaque pixel of the image as a rectangle (the margin icons are 16 x 16).
  void DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) override;
  Size MeasureText(std::string_view utf8, const Font &font) const override { return m_.MeasureText(utf8, font); }

  // The whole document.
  std::string Finish();

 private:
  struct Box {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1) in pixels
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
  };
  // One element of the document being gathered: its opening (the attributes that the members
  // share), its body (path data or child elements) and its closing.
  struct Group {
    std::string key;
    bool isPath = false;
    std::string body;
  };

  double FX(int x) const;
  double FY(int y) const;
  Box PixelBox(const Rect &r) const;
  Box Limit() const;
  static Box Intersect(const Box &a, const Box &b);
  // A path's outline of the box: "Mx yhWvHh-Wz".
  static void AppendBoxPath(std::string &d, const Box &b);
  // The group of `key` that may take a drawing covering `bounds`: the open one, unless something
  // of another group already covers part of `bounds`; then the groups gathered so far are
  // written out and a new set begins.
  std::string &Join(const std::string &key, bool isPath, const Box &bounds);
  void Flush();
  void FillBox(const Box &b, Colour c);
  // The clip-path attribute for a drawing with these bounds: none when the clip holds them.
  std::string ClipAttribute(const Box &bounds, std::optional<Box> extra = std::nullopt);

  int w_, h_;
  Colour fill_;
  const TextMeasurer &m_;
  RasterMapping map_;
  std::optional<Box> clip_;
  std::string title_, description_;
  std::string defs_, body_;
  int gradients_ = 0;
  std::unordered_map<std::string, std::string> gradientIds_, clipIds_;
  // The open set of groups, in the order of their first drawing, and which group last drew
  // each pixel in this set (set number << 12 | group index + 1).
  std::vector<Group> groups_;
  std::unordered_map<std::string, size_t> groupIndex_;
  std::vector<uint32_t> owner_;
  uint32_t set_ = 1;
};

// Text escaped for XML character data and attribute values: &, <, >, " and ' as entities,
// control characters that XML cannot carry dropped, and invalid UTF-8 as U+FFFD.
std::string XmlEscape(std::string_view utf8);

}  // namespace quadrill
