// Test doubles for the view: a Canvas that records every call and a text measurer with fixed metrics.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "view/canvas.h"

namespace quadrill::test {

// Advance |h| / 2 per character, cell height |h| + 30: for a -13 pixel font (-195 twips)
// "00" measures 195 x 225 twips.
class FakeMeasurer : public TextMeasurer {
 public:
  Size MeasureText(std::string_view text, const Font &font) const override {
    measured.push_back({std::string(text), font});
    const int h = font.height < 0 ? -font.height : font.height;
    return {static_cast<int>(text.size()) * h / 2, h + 30};
  }
  struct Measured {
    std::string text;
    Font font;
  };
  mutable std::vector<Measured> measured;
};

struct Call {
  enum Kind { Clip, Fill, Region, Gradient, Line, Ellipse, RoundRect, Text, Image } kind;
  Rect rect{};
  std::optional<Rect> clip{};
  Point a{}, b{};
  Pen pen{};
  Colour colour = 0, colour2 = 0;
  GradientAxis axis = GradientAxis::X;
  std::string text{};
  Font font{};
  const quadrill::Image *image = nullptr;
  bool mirrorX = false, mirrorY = false;
};

class RecordingCanvas : public Canvas {
 public:
  void SetClip(std::optional<Rect> clip) override { Add({.kind = Call::Clip, .clip = clip}); }
  void FillRect(const Rect &r, Colour c) override { Add({.kind = Call::Fill, .rect = r, .colour = c}); }
  void FillRegion(std::span<const Rect> rects, Colour c) override {
    for (const Rect &r : rects) Add({.kind = Call::Region, .rect = r, .colour = c});
  }
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override {
    Add({.kind = Call::Gradient, .rect = r, .colour = from, .colour2 = to, .axis = axis});
  }
  void Line(Point a, Point b, const Pen &pen, Colour gap) override {
    Add({.kind = Call::Line, .a = a, .b = b, .pen = pen, .colour2 = gap});
  }
  void FillEllipse(const Rect &r, Colour c) override { Add({.kind = Call::Ellipse, .rect = r, .colour = c}); }
  void RoundRect(const Rect &r, int cw, int ch, const Pen &pen, Colour fill) override {
    Add({.kind = Call::RoundRect, .rect = r, .a = {cw, ch}, .pen = pen, .colour = fill});
  }
  void Text(const Rect &r, std::string_view text, const Font &font, Colour c) override {
    Add({.kind = Call::Text, .rect = r, .colour = c, .text = std::string(text), .font = font});
  }
  void DrawImage(const Rect &r, const quadrill::Image &image, bool mirrorX, bool mirrorY) override {
    Add({.kind = Call::Image, .rect = r, .image = &image, .mirrorX = mirrorX, .mirrorY = mirrorY});
  }
  Size MeasureText(std::string_view text, const Font &font) const override { return measurer.MeasureText(text, font); }

  std::vector<Call> Of(Call::Kind kind) const {
    std::vector<Call> out;
    for (const Call &c : calls)
      if (c.kind == kind) out.push_back(c);
    return out;
  }
  void Clear() { calls.clear(); }

  std::vector<Call> calls;
  FakeMeasurer measurer;

 private:
  void Add(Call c) { calls.push_back(std::move(c)); }
};

}  // namespace quadrill::test
