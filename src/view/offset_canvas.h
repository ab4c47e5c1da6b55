// OffsetCanvas: a Canvas that moves every drawing by a fixed offset onto another canvas.
#pragma once

#include "view/canvas.h"

namespace quadrill {

class OffsetCanvas : public Canvas {
 public:
  OffsetCanvas(Canvas &target, Point offset) : t_(target), d_(offset) {}

  void SetClip(std::optional<Rect> clip) override {
    if (clip) clip = R(*clip);
    t_.SetClip(clip);
  }
  void FillRect(const Rect &r, Colour c) override { t_.FillRect(R(r), c); }
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override {
    t_.GradientFill(R(r), from, to, axis);
  }
  void Line(Point a, Point b, const Pen &pen, Colour gap) override { t_.Line(P(a), P(b), pen, gap); }
  void FillEllipse(const Rect &r, Colour c) override { t_.FillEllipse(R(r), c); }
  void RoundRect(const Rect &r, int cw, int ch, const Pen &pen, Colour fill) override {
    t_.RoundRect(R(r), cw, ch, pen, fill);
  }
  void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) override {
    t_.Text(R(r), utf8, font, c);
  }
  void DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) override {
    t_.DrawImage(R(r), image, mirrorX, mirrorY);
  }
  Size MeasureText(std::string_view utf8, const Font &font) const override { return t_.MeasureText(utf8, font); }

 private:
  Rect R(const Rect &r) const { return {r.left + d_.x, r.bottom + d_.y, r.right + d_.x, r.top + d_.y}; }
  Point P(Point p) const { return {p.x + d_.x, p.y + d_.y}; }
  Canvas &t_;
  Point d_;
};

}  // namespace quadrill
