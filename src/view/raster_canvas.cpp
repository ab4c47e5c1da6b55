// The pixel canvas of the bitmap export (shapes, lines, the stroke font) and the BMP encoder.
#include "view/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "view/approx_text_measurer.h"
#include "view/byte_writer.h"

namespace quadrill {

namespace {

using Stroke = std::vector<std::pair<double, double>>;

// Glyphs on a box 10 units wide with the capitals 14 units high, baseline at 0, y up.
const std::vector<Stroke> &Glyph(char ch) {
  static const std::unordered_map<char, std::vector<Stroke>> glyphs = {
      {'0', {{{5, 14}, {7.8, 12.6}, {8.7, 7}, {7.8, 1.4}, {5, 0}, {2.2, 1.4}, {1.3, 7}, {2.2, 12.6}, {5, 14}}}},
      {'1', {{{2.5, 11}, {5.8, 14}, {5.8, 0}}}},
      {'2', {{{1.5, 11.5}, {3, 13.5}, {5, 14}, {7, 13.5}, {8.4, 11.5}, {8.2, 9}, {1.5, 0}, {8.7, 0}}}},
      {'3',
       {{{1.5, 12.5}, {4, 14}, {7, 13.5}, {8, 11}, {7, 8.3}, {4, 7.5}, {7, 7}, {8.5, 4}, {7.5, 1}, {5, 0}, {2, 0.5},
         {1.2, 2.2}}}},
      {'4', {{{6.5, 0}, {6.5, 14}, {1, 4}, {9, 4}}}},
      {'5',
       {{{8, 14}, {2.5, 14}, {2, 8}, {4.5, 8.8}, {7, 8.3}, {8.5, 6}, {8.5, 3}, {7, 0.7}, {4.5, 0}, {2, 0.7},
         {1.2, 2.5}}}},
      {'6',
       {{{8, 12}, {6.5, 13.8}, {4.5, 14}, {2.5, 12.5}, {1.5, 8.5}, {1.5, 4}, {2.5, 1}, {5, 0}, {7.5, 1}, {8.5, 4},
         {7.5, 7.5}, {5, 8.5}, {2.5, 7.5}, {1.5, 5}}}},
      {'7', {{{1.5, 14}, {8.5, 14}, {4, 0}}}},
      {'8',
       {{{5, 14}, {7.5, 13}, {7.8, 10.5}, {5, 7.5}, {2.2, 10.5}, {2.5, 13}, {5, 14}},
        {{5, 7.5}, {8.3, 5.5}, {8.3, 2.5}, {5, 0}, {1.7, 2.5}, {1.7, 5.5}, {5, 7.5}}}},
      {'9',
       {{{2, 2}, {3.5, 0.2}, {5.5, 0}, {7.5, 1.5}, {8.5, 5.5}, {8.5, 10}, {7.5, 13}, {5, 14}, {2.5, 13}, {1.5, 10},
         {2.5, 6.5}, {5, 5.5}, {7.5, 6.5}, {8.5, 9}}}},
      {'+', {{{5, 2}, {5, 12}}, {{1, 7}, {9, 7}}}},
      {'?',
       {{{1.5, 11}, {3, 13.5}, {5, 14}, {7, 13.5}, {8.5, 11.5}, {8, 9}, {5, 7}, {5, 4}}, {{5, 1}, {5, 0}}}},
  };
  static const std::vector<Stroke> none;
  const auto it = glyphs.find(ch);
  return it == glyphs.end() ? none : it->second;
}

Colour Mix(Colour from, Colour to, double t) {
  auto ch = [&](int a, int b) { return static_cast<Colour>(std::lround(a + (b - a) * t)); };
  return ch(Red(from), Red(to)) | ch(Green(from), Green(to)) << 8 | ch(Blue(from), Blue(to)) << 16;
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height, Colour fill, const TextMeasurer &measurer,
                           const RasterMapping &mapping)
    : w_(std::max(width, 0)),
      h_(std::max(height, 0)),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), fill & 0xFFFFFF),
      m_(measurer),
      map_(mapping) {}

double RasterCanvas::FX(int x) const {
  return static_cast<double>(x - map_.originX) * map_.num / map_.den + map_.shiftX;
}

double RasterCanvas::FY(int y) const {
  return static_cast<double>(map_.originY - y) * map_.num / map_.den + map_.shiftY;
}

RasterCanvas::Box RasterCanvas::PixelRect(const Rect &r) const {
  auto rx = [&](int x) { return MulDiv(x - map_.originX, map_.num, map_.den) + map_.shiftX; };
  auto ry = [&](int y) { return MulDiv(map_.originY - y, map_.num, map_.den) + map_.shiftY; };
  return {rx(r.left), ry(r.top), rx(r.right), ry(r.bottom)};
}

RasterCanvas::Box RasterCanvas::Limit() const {
  Box b{0, 0, w_, h_};
  if (clip_) b = {std::max(b.x0, clip_->x0), std::max(b.y0, clip_->y0), std::min(b.x1, clip_->x1), std::min(b.y1, clip_->y1)};
  return b;
}

void RasterCanvas::SetClip(std::optional<Rect> clip) {
  if (clip) clip_ = PixelRect(*clip);
  else clip_.reset();
}

void RasterCanvas::Span(int y, int x0, int x1, Colour c, const Box &limit) {
  if (y < limit.y0 || y >= limit.y1) return;
  x0 = std::max(x0, limit.x0), x1 = std::min(x1, limit.x1);
  if (x0 >= x1) return;
  Colour *row = px_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
  std::fill(row + x0, row + x1, c & 0xFFFFFF);
}

void RasterCanvas::FillRect(const Rect &r, Colour c) {
  const Box b = PixelRect(r);
  const Box l = Limit();
  for (int y = std::max(b.y0, l.y0); y < std::min(b.y1, l.y1); ++y) Span(y, b.x0, b.x1, c, l);
}

void RasterCanvas::GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) {
  const Box b = PixelRect(r);
  const Box l = Limit();
  if (b.x1 <= b.x0 || b.y1 <= b.y0) return;
  if (axis == GradientAxis::X) {
    const int n = b.x1 - b.x0;
    for (int x = b.x0; x < b.x1; ++x) {
      const Colour c = Mix(from, to, (x - b.x0 + 0.5) / n);
      for (int y = std::max(b.y0, l.y0); y < std::min(b.y1, l.y1); ++y) Span(y, x, x + 1, c, l);
    }
  } else {
    // `from` at the low edge, which is the bottom row of the pixels.
    const int n = b.y1 - b.y0;
    for (int y = b.y0; y < b.y1; ++y) Span(y, b.x0, b.x1, Mix(to, from, (y - b.y0 + 0.5) / n), l);
  }
}

void RasterCanvas::FillConvex(const std::vector<std::pair<double, double>> &pts, Colour c, const Box &limit) {
  if (pts.size() < 3) return;
  double ymin = pts[0].second, ymax = ymin;
  for (const auto &p : pts) ymin = std::min(ymin, p.second), ymax = std::max(ymax, p.second);
  const int y0 = std::max(limit.y0, static_cast<int>(std::ceil(ymin - 0.5)));
  const int y1 = std::min(limit.y1 - 1, static_cast<int>(std::floor(ymax - 0.5)));
  for (int y = y0; y <= y1; ++y) {
    const double cy = y + 0.5;
    double xl = 1e18, xr = -1e18;
    for (size_t i = 0; i < pts.size(); ++i) {
      const auto &a = pts[i];
      const auto &b = pts[(i + 1) % pts.size()];
      if ((a.second <= cy && b.second > cy) || (b.second <= cy && a.second > cy)) {
        const double x = a.first + (cy - a.second) * (b.first - a.first) / (b.second - a.second);
        xl = std::min(xl, x), xr = std::max(xr, x);
      }
    }
    if (xl > xr) continue;
    Span(y, static_cast<int>(std::ceil(xl - 0.5)), static_cast<int>(std::ceil(xr - 0.5)), c, limit);
  }
}

void RasterCanvas::Segment(double ax, double ay, double bx, double by, double width, Colour c, const Box &limit) {
  const double dx = bx - ax, dy = by - ay;
  const double len = std::hypot(dx, dy);
  const double h = width / 2;
  double ux = 1, uy = 0;
  if (len > 1e-9) ux = dx / len, uy = dy / len;
  const double nx = -uy * h, ny = ux * h;
  const double ex = ux * h, ey = uy * h;
  FillConvex({{ax - ex + nx, ay - ey + ny},
              {bx + ex + nx, by + ey + ny},
              {bx + ex - nx, by + ey - ny},
              {ax - ex - nx, ay - ey - ny}},
             c, limit);
}

void RasterCanvas::Line(Point a, Point b, const Pen &pen, Colour gap) {
  const double width = std::max(1.0, static_cast<double>(pen.width) * map_.num / map_.den);
  const Box l = Limit();
  const double ax = FX(a.x), ay = FY(a.y), bx = FX(b.x), by = FY(b.y);
  const int style = pen.style >= 0 && pen.style <= 4 ? pen.style : 0;
  if (style == 0) {
    Segment(ax, ay, bx, by, width, pen.colour, l);
    return;
  }
  Segment(ax, ay, bx, by, width, gap, l);
  const double u = std::max(width, 2.0);
  static const std::vector<std::vector<double>> patterns = {
      {}, {3, 1}, {1, 1}, {3, 1, 1, 1}, {3, 1, 1, 1, 1, 1}};
  const std::vector<double> &pattern = patterns[static_cast<size_t>(style)];
  const double len = std::hypot(bx - ax, by - ay);
  if (len < 1e-9) return;
  const double ux = (bx - ax) / len, uy = (by - ay) / len;
  double at = 0;
  size_t i = 0;
  // The pen's square caps are inside the dashes: each dash is shortened by the width.
  while (at < len) {
    const double on = pattern[i % pattern.size()] * u;
    const double end = std::min(at + on, len);
    if (i % 2 == 0) {
      const double s = at + width / 2, e = std::max(s, end - width / 2);
      Segment(ax + ux * s, ay + uy * s, ax + ux * e, ay + uy * e, width, pen.colour, l);
    }
    at += on;
    ++i;
  }
}

void RasterCanvas::FillEllipse(const Rect &r, Colour c) {
  const Box b = PixelRect(r);
  const Box l = Limit();
  const double cx = (b.x0 + b.x1) / 2.0, cy = (b.y0 + b.y1) / 2.0;
  const double rx = (b.x1 - b.x0) / 2.0, ry = (b.y1 - b.y0) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  for (int y = std::max(b.y0, l.y0); y < std::min(b.y1, l.y1); ++y) {
    const double t = (y + 0.5 - cy) / ry;
    if (t * t >= 1) continue;
    const double half = rx * std::sqrt(1 - t * t);
    Span(y, static_cast<int>(std::ceil(cx - half - 0.5)), static_cast<int>(std::ceil(cx + half - 0.5)), c, l);
  }
}

void RasterCanvas::RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) {
  const Box b = PixelRect(r);
  const Box l = Limit();
  const double rw = std::max(0.0, cornerWidth * static_cast<double>(map_.num) / map_.den / 2);
  const double rh = std::max(0.0, cornerHeight * static_cast<double>(map_.num) / map_.den / 2);
  const double pw = std::max(1.0, static_cast<double>(pen.width) * map_.num / map_.den);
  // The row's extent inside a rounded rectangle [x0, x1) x [y0, y1) with corner radii (a, b).
  auto extent = [](double x0, double y0, double x1, double y1, double a, double bb, double cy, double &l0,
                   double &l1) {
    if (cy < y0 || cy >= y1) return false;
    a = std::min(a, (x1 - x0) / 2), bb = std::min(bb, (y1 - y0) / 2);
    double inset = 0;
    const double d = cy < y0 + bb ? y0 + bb - cy : cy > y1 - bb ? cy - (y1 - bb) : 0;
    if (d > 0 && bb > 0) inset = a * (1 - std::sqrt(std::max(0.0, 1 - (d / bb) * (d / bb))));
    l0 = x0 + inset, l1 = x1 - inset;
    return l0 < l1;
  };
  for (int y = std::max(b.y0, l.y0); y < std::min(b.y1, l.y1); ++y) {
    const double cy = y + 0.5;
    double o0, o1, i0, i1;
    if (!extent(b.x0, b.y0, b.x1, b.y1, rw, rh, cy, o0, o1)) continue;
    auto px = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    if (extent(b.x0 + pw, b.y0 + pw, b.x1 - pw, b.y1 - pw, std::max(0.0, rw - pw), std::max(0.0, rh - pw), cy, i0,
               i1)) {
      Span(y, px(o0), px(i0), pen.colour, l);
      Span(y, px(i0), px(i1), fill, l);
      Span(y, px(i1), px(o1), pen.colour, l);
    } else {
      Span(y, px(o0), px(o1), pen.colour, l);
    }
  }
}

void RasterCanvas::Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) {
  const Box cell = PixelRect(r);
  const Box lim = Limit();
  const Box l{std::max(cell.x0, lim.x0), std::max(cell.y0, lim.y0), std::min(cell.x1, lim.x1), std::min(cell.y1, lim.y1)};
  const double em = EmHeight(font) * static_cast<double>(map_.num) / map_.den;
  const double advance = em * kArialAdvanceMilli / 1000;
  const double cap = em * kArialCapMilli / 1000;
  const double unit = cap / 14;
  const double stroke = std::max(1.0, em * (font.weight >= 700 ? 0.14 : 0.09));
  size_t chars = 0;
  for (unsigned char ch : utf8)
    if ((ch & 0xC0) != 0x80) ++chars;
  double x = (cell.x0 + cell.x1) / 2.0 - advance * static_cast<double>(chars) / 2;
  const double baseline = (cell.y0 + cell.y1) / 2.0 + cap / 2;
  // The glyph box is 10 units wide; it sits centred in the character's advance.
  const double pad = (advance - 10 * unit) / 2;
  for (unsigned char ch : utf8) {
    if ((ch & 0xC0) == 0x80) continue;
    for (const Stroke &s : Glyph(static_cast<char>(ch)))
      for (size_t i = 0; i + 1 < s.size(); ++i)
        Segment(x + pad + s[i].first * unit, baseline - s[i].second * unit, x + pad + s[i + 1].first * unit,
                baseline - s[i + 1].second * unit, stroke, c, l);
    x += advance;
  }
  if (font.underline) {
    const double y = baseline + stroke * 1.5;
    Segment((cell.x0 + cell.x1) / 2.0 - advance * static_cast<double>(chars) / 2, y,
            (cell.x0 + cell.x1) / 2.0 + advance * static_cast<double>(chars) / 2, y, stroke, c, l);
  }
}

void RasterCanvas::DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) {
  const Box b = PixelRect(r);
  const Box l = Limit();
  const int bw = b.x1 - b.x0, bh = b.y1 - b.y0;
  if (bw <= 0 || bh <= 0 || image.width <= 0 || image.height <= 0) return;
  for (int y = std::max(b.y0, l.y0); y < std::min(b.y1, l.y1); ++y) {
    int sy = (y - b.y0) * image.height / bh;
    if (mirrorY) sy = image.height - 1 - sy;
    for (int x = std::max(b.x0, l.x0); x < std::min(b.x1, l.x1); ++x) {
      int sx = (x - b.x0) * image.width / bw;
      if (mirrorX) sx = image.width - 1 - sx;
      const uint32_t argb = image.pixels[static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)];
      if ((argb >> 24) < 128) continue;
      px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)] =
          ((argb >> 16) & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
    }
  }
}

std::vector<uint8_t> EncodeBmp(int width, int height, const std::vector<Colour> &pixels,
                               const std::vector<Colour> &colourTable, bool sixteenBits) {
  const uint32_t colours = sixteenBits ? 0 : static_cast<uint32_t>(colourTable.size());
  const uint32_t stride = sixteenBits ? (2u * static_cast<uint32_t>(width) + 3) / 4 * 4
                                      : (static_cast<uint32_t>(width) + 3) / 4 * 4;
  const uint32_t imageSize = stride * static_cast<uint32_t>(height);
  const uint32_t offset = 54 + 4 * colours;
  ByteWriter w;
  w.bytes.reserve(offset + imageSize);
  w.U8('B');
  w.U8('M');
  w.U32(offset + imageSize);
  w.U16(0);
  w.U16(0);
  w.U32(offset);
  w.U32(40);
  w.I32(width);
  w.I32(height);
  w.U16(1);
  w.U16(sixteenBits ? 16 : 8);
  w.U32(0);  // no compression
  w.U32(imageSize);
  w.I32(0);
  w.I32(0);
  w.U32(colours);
  w.U32(0);
  for (uint32_t i = 0; i < colours; ++i) {
    const Colour c = colourTable[i];
    w.U8(static_cast<uint8_t>(Blue(c)));
    w.U8(static_cast<uint8_t>(Green(c)));
    w.U8(static_cast<uint8_t>(Red(c)));
    w.U8(0);
  }
  std::unordered_map<Colour, uint8_t> nearest;
  auto index = [&](Colour c) {
    const auto it = nearest.find(c);
    if (it != nearest.end()) return it->second;
    uint8_t best = 0;
    int bestD = 1 << 30;
    for (uint32_t i = 0; i < colours; ++i) {
      const Colour t = colourTable[i];
      const int dr = Red(c) - Red(t), dg = Green(c) - Green(t), db = Blue(c) - Blue(t);
      const int d = dr * dr + dg * dg + db * db;
      if (d < bestD) bestD = d, best = static_cast<uint8_t>(i);
    }
    nearest.emplace(c, best);
    return best;
  };
  for (int y = height - 1; y >= 0; --y) {
    const size_t rowStart = w.Size();
    const Colour *row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x) {
      const Colour c = row[x];
      if (sixteenBits)
        w.U16(static_cast<uint32_t>((Red(c) >> 3) << 10 | (Green(c) >> 3) << 5 | (Blue(c) >> 3)));
      else
        w.U8(index(c));
    }
    while (w.Size() - rowStart < stride) w.U8(0);
  }
  return std::move(w.bytes);
}

}  // namespace quadrill
