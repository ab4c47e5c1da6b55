// The SVG writer: drawings gathered into one element per kind and colour, written as text.
#include "view/svg_canvas.h"

#include "common/markup_escape.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "view/approx_text_measurer.h"

namespace quadrill {

namespace {

constexpr uint32_t kGroupBits = 12;
constexpr uint32_t kMaxGroups = (1u << kGroupBits) - 1;

void AppendInt(std::string &out, long long v) {
  char buf[24];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, end);
}

// A coordinate: whole numbers as such, anything else to a hundredth.
void AppendNum(std::string &out, double v) {
  const long long hundredths = std::llround(v * 100);
  if (hundredths % 100 == 0) {
    AppendInt(out, hundredths / 100);
    return;
  }
  if (hundredths < 0) out += '-';
  const long long a = std::llabs(hundredths);
  AppendInt(out, a / 100);
  out += '.';
  const long long frac = a % 100;
  out += static_cast<char>('0' + frac / 10);
  if (frac % 10) out += static_cast<char>('0' + frac % 10);
}

std::string Hex(Colour c) {
  static const char digits[] = "0123456789abcdef";
  std::string s = "#000000";
  const int channels[3] = {Red(c), Green(c), Blue(c)};
  for (int i = 0; i < 3; ++i) {
    s[static_cast<size_t>(1 + 2 * i)] = digits[(channels[i] >> 4) & 15];
    s[static_cast<size_t>(2 + 2 * i)] = digits[channels[i] & 15];
  }
  return s;
}

// The dashes of a broken pen, in pen widths, as the screen picture draws them.
std::string DashArray(int style, int width) {
  std::vector<int> pattern;
  switch (style) {
    case pen::Dash:
      pattern = {4, 2};
      break;
    case pen::Dot:
      pattern = {1, 2};
      break;
    case pen::DashDot:
      pattern = {4, 2, 1, 2};
      break;
    case pen::DashDotDot:
      pattern = {4, 2, 1, 2, 1, 2};
      break;
    default:
      return {};
  }
  std::string s;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (i) s += ',';
    AppendInt(s, pattern[i] * width);
  }
  return s;
}

// A font family as a CSS name: quoted, without the characters that would end the quote.
std::string FamilyName(const std::string &family) {
  std::string clean;
  for (char ch : family)
    if (ch != '\'' && ch != '"' && ch != '\\' && ch != ';' && static_cast<unsigned char>(ch) >= 0x20) clean += ch;
  if (clean.empty()) return "sans-serif";
  return "'" + clean + "', sans-serif";
}

}  // namespace

std::string XmlEscape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      // XML 1.0 has no way to carry other control characters.
      if (!AppendMarkupEntity(out, static_cast<char>(c)) && (c >= 0x20 || c == '\t' || c == '\n' || c == '\r'))
        out += static_cast<char>(c);
      ++i;
      continue;
    }
    // A well-formed sequence passes as it is; anything else becomes the replacement character.
    const int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
    uint32_t cp = len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int k = 1; ok && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (cc & 0xC0) == 0x80;
      cp = cp << 6 | (cc & 0x3F);
    }
    // Overlong forms, surrogates, values beyond Unicode and the two non-characters XML refuses.
    if (ok) {
      const uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
      ok = cp >= least && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
    }
    if (ok) {
      out.append(s.substr(i, static_cast<size_t>(len)));
      i += static_cast<size_t>(len);
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

SvgCanvas::SvgCanvas(int width, int height, Colour fill, const TextMeasurer &measurer, const RasterMapping &mapping)
    : w_(std::max(width, 1)),
      h_(std::max(height, 1)),
      fill_(fill & 0xFFFFFF),
      m_(measurer),
      map_(mapping),
      owner_(static_cast<size_t>(w_) * static_cast<size_t>(h_), 0) {
  body_.reserve(size_t{1} << 18);
}

double SvgCanvas::FX(int x) const {
  return static_cast<double>(x - map_.originX) * map_.num / map_.den + map_.shiftX;
}

double SvgCanvas::FY(int y) const {
  return static_cast<double>(map_.originY - y) * map_.num / map_.den + map_.shiftY;
}

SvgCanvas::Box SvgCanvas::PixelBox(const Rect &r) const {
  auto rx = [&](int x) { return MulDiv(x - map_.originX, map_.num, map_.den) + map_.shiftX; };
  auto ry = [&](int y) { return MulDiv(map_.originY - y, map_.num, map_.den) + map_.shiftY; };
  return {rx(r.left), ry(r.top), rx(r.right), ry(r.bottom)};
}

SvgCanvas::Box SvgCanvas::Intersect(const Box &a, const Box &b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

SvgCanvas::Box SvgCanvas::Limit() const {
  const Box all{0, 0, w_, h_};
  return clip_ ? Intersect(all, *clip_) : all;
}

void SvgCanvas::SetClip(std::optional<Rect> clip) {
  if (clip)
    clip_ = PixelBox(*clip);
  else
    clip_.reset();
}

std::string &SvgCanvas::Join(const std::string &key, bool isPath, const Box &bounds) {
  const auto found = groupIndex_.find(key);
  size_t index = found != groupIndex_.end() ? found->second : groups_.size();
  if (index >= kMaxGroups) {
    Flush();
    index = 0;
  }
  const Box b = Intersect(bounds, Box{0, 0, w_, h_});
  for (int pass = 0; pass < 2 && !b.Empty(); ++pass) {
    const uint32_t mine = set_ << kGroupBits | static_cast<uint32_t>(index + 1);
    bool conflict = false;
    for (int y = b.y0; y < b.y1 && !conflict; ++y) {
      uint32_t *row = owner_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
      for (int x = b.x0; x < b.x1; ++x) {
        const uint32_t o = row[x];
        if (o != mine && (o >> kGroupBits) == set_) {
          conflict = true;
          break;
        }
        row[x] = mine;
      }
    }
    if (!conflict) break;
    // Something else lies under part of it: what was gathered goes out first, in its order.
    Flush();
    index = 0;
  }
  if (index == groups_.size()) {
    groups_.push_back(Group{key, isPath, {}});
    groupIndex_.emplace(key, index);
  }
  return groups_[index].body;
}

void SvgCanvas::Flush() {
  for (const Group &g : groups_) {
    body_ += g.key;
    body_ += g.body;
    body_ += g.isPath ? "\"/>\n" : "</g>\n";
  }
  groups_.clear();
  groupIndex_.clear();
  ++set_;
}

std::string SvgCanvas::ClipAttribute(const Box &bounds, std::optional<Box> extra) {
  std::optional<Box> c = clip_;
  if (extra) c = c ? Intersect(*c, *extra) : *extra;
  if (!c) return {};
  if (bounds.x0 >= c->x0 && bounds.y0 >= c->y0 && bounds.x1 <= c->x1 && bounds.y1 <= c->y1) return {};
  std::string rect;
  rect += "<rect x=\"";
  AppendInt(rect, c->x0);
  rect += "\" y=\"";
  AppendInt(rect, c->y0);
  rect += "\" width=\"";
  AppendInt(rect, std::max(0, c->x1 - c->x0));
  rect += "\" height=\"";
  AppendInt(rect, std::max(0, c->y1 - c->y0));
  rect += "\"/>";
  auto it = clipIds_.find(rect);
  if (it == clipIds_.end()) {
    std::string id = "c" + std::to_string(clipIds_.size());
    defs_ += "<clipPath id=\"" + id + "\">" + rect + "</clipPath>\n";
    it = clipIds_.emplace(rect, id).first;
  }
  return " clip-path=\"url(#" + it->second + ")\"";
}

void SvgCanvas::AppendBoxPath(std::string &d, const Box &b) {
  d += 'M';
  AppendInt(d, b.x0);
  d += ' ';
  AppendInt(d, b.y0);
  d += 'h';
  AppendInt(d, b.x1 - b.x0);
  d += 'v';
  AppendInt(d, b.y1 - b.y0);
  d += 'h';
  AppendInt(d, b.x0 - b.x1);
  d += 'z';
}

void SvgCanvas::FillBox(const Box &box, Colour c) {
  const Box b = Intersect(box, Limit());
  if (b.Empty()) return;
  std::string key = "<path fill=\"" + Hex(c) + "\" d=\"";
  std::string &d = Join(key, true, b);
  AppendBoxPath(d, b);
}

void SvgCanvas::FillRect(const Rect &r, Colour c) {
  FillBox(PixelBox(r), c);
}

void SvgCanvas::GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) {
  const Box full = PixelBox(r);
  const Box b = Intersect(full, Limit());
  if (full.Empty() || b.Empty()) return;
  if (from == to) {
    FillBox(b, from);
    return;
  }
  // Logical y grows up: a Y gradient starts at the pixel box's bottom edge.
  std::string g = "gradientUnits=\"userSpaceOnUse\" x1=\"";
  AppendInt(g, full.x0);
  g += "\" y1=\"";
  AppendInt(g, axis == GradientAxis::X ? full.y0 : full.y1);
  g += "\" x2=\"";
  AppendInt(g, axis == GradientAxis::X ? full.x1 : full.x0);
  g += "\" y2=\"";
  AppendInt(g, full.y0);
  g += "\"><stop offset=\"0\" stop-color=\"" + Hex(from) + "\"/><stop offset=\"1\" stop-color=\"" + Hex(to) + "\"/>";
  auto it = gradientIds_.find(g);
  if (it == gradientIds_.end()) {
    std::string id = "g" + std::to_string(gradients_++);
    defs_ += "<linearGradient id=\"" + id + "\" " + g + "</linearGradient>\n";
    it = gradientIds_.emplace(g, id).first;
  }
  std::string &d = Join("<path fill=\"url(#" + it->second + ")\" d=\"", true, b);
  AppendBoxPath(d, b);
}

void SvgCanvas::Line(Point a, Point b, const Pen &pen, Colour gap) {
  const int w = std::max(MulDiv(pen.width, map_.num, map_.den), 1);
  const bool straight = a.x == b.x || a.y == b.y;
  const int lo = w / 2, hi = w - w / 2;
  auto px = [&](int x) { return MulDiv(x - map_.originX, map_.num, map_.den) + map_.shiftX; };
  auto py = [&](int y) { return MulDiv(map_.originY - y, map_.num, map_.den) + map_.shiftY; };
  if (straight) {
    const int x0 = std::min(px(a.x), px(b.x)), x1 = std::max(px(a.x), px(b.x));
    const int y0 = std::min(py(a.y), py(b.y)), y1 = std::max(py(a.y), py(b.y));
    if (pen.style == pen::Solid || DashArray(pen.style, w).empty()) {
      // The pen's footprint, square ends included, as one rectangle.
      FillBox(Box{x0 - lo, y0 - lo, x1 + hi, y1 + hi}, pen.colour);
      return;
    }
    // A broken pen: its footprint between the ends in the gap colour, then the dashes.
    const bool horizontal = y0 == y1;
    const Box foot = horizontal ? Box{x0, y0 - lo, x1, y0 + hi} : Box{x0 - lo, y0, x0 + hi, y1};
    FillBox(foot, gap);
    const Box bounds = Intersect(foot, Limit());
    if (bounds.Empty()) return;
    const double centre = (horizontal ? y0 : x0) - lo + w / 2.0;
    std::string key = "<path fill=\"none\" stroke=\"" + Hex(pen.colour) + "\" stroke-width=\"";
    AppendInt(key, w);
    key += "\" stroke-dasharray=\"" + DashArray(pen.style, w) + "\"" + ClipAttribute(bounds) + " d=\"";
    std::string &d = Join(key, true, bounds);
    d += 'M';
    AppendNum(d, horizontal ? x0 : centre);
    d += ' ';
    AppendNum(d, horizontal ? centre : y0);
    d += horizontal ? 'H' : 'V';
    AppendInt(d, horizontal ? x1 : y1);
    return;
  }
  const double ax = FX(a.x), ay = FY(a.y), bx = FX(b.x), by = FY(b.y);
  const double pad = w / 2.0 + 1;
  const Box bounds{
      static_cast<int>(std::floor(std::min(ax, bx) - pad)), static_cast<int>(std::floor(std::min(ay, by) - pad)),
      static_cast<int>(std::ceil(std::max(ax, bx) + pad)), static_cast<int>(std::ceil(std::max(ay, by) + pad))};
  const Box visible = Intersect(bounds, Limit());
  if (visible.Empty()) return;
  std::string key = "<path fill=\"none\" stroke=\"" + Hex(pen.colour) + "\" stroke-width=\"";
  AppendInt(key, w);
  key += "\" stroke-linecap=\"round\"";
  const std::string dashes = DashArray(pen.style, w);
  if (!dashes.empty()) key += " stroke-dasharray=\"" + dashes + "\"";
  key += ClipAttribute(bounds) + " d=\"";
  std::string &d = Join(key, true, visible);
  d += 'M';
  AppendNum(d, ax);
  d += ' ';
  AppendNum(d, ay);
  d += 'L';
  AppendNum(d, bx);
  d += ' ';
  AppendNum(d, by);
}

void SvgCanvas::FillEllipse(const Rect &r, Colour c) {
  const double x0 = FX(r.left), x1 = FX(r.right), y0 = FY(r.top), y1 = FY(r.bottom);
  const Box bounds{static_cast<int>(std::floor(std::min(x0, x1))), static_cast<int>(std::floor(std::min(y0, y1))),
                   static_cast<int>(std::ceil(std::max(x0, x1))), static_cast<int>(std::ceil(std::max(y0, y1)))};
  const Box visible = Intersect(bounds, Limit());
  if (visible.Empty()) return;
  std::string &e = Join("<g fill=\"" + Hex(c) + "\"" + ClipAttribute(bounds) + ">", false, visible);
  e += "<ellipse cx=\"";
  AppendNum(e, (x0 + x1) / 2);
  e += "\" cy=\"";
  AppendNum(e, (y0 + y1) / 2);
  e += "\" rx=\"";
  AppendNum(e, std::abs(x1 - x0) / 2);
  e += "\" ry=\"";
  AppendNum(e, std::abs(y1 - y0) / 2);
  e += "\"/>";
}

void SvgCanvas::RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) {
  const int w = std::max(MulDiv(pen.width, map_.num, map_.den), 1);
  const double x0 = std::min(FX(r.left), FX(r.right)), x1 = std::max(FX(r.left), FX(r.right));
  const double y0 = std::min(FY(r.top), FY(r.bottom)), y1 = std::max(FY(r.top), FY(r.bottom));
  const Box bounds{static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
                   static_cast<int>(std::ceil(y1))};
  const Box visible = Intersect(bounds, Limit());
  if (visible.Empty()) return;
  std::string key = "<g fill=\"" + Hex(fill) + "\" stroke=\"" + Hex(pen.colour) + "\" stroke-width=\"";
  AppendInt(key, w);
  key += "\"" + ClipAttribute(bounds) + ">";
  std::string &e = Join(key, false, visible);
  // The outline stays inside the rectangle.
  e += "<rect x=\"";
  AppendNum(e, x0 + w / 2.0);
  e += "\" y=\"";
  AppendNum(e, y0 + w / 2.0);
  e += "\" width=\"";
  AppendNum(e, std::max(0.0, x1 - x0 - w));
  e += "\" height=\"";
  AppendNum(e, std::max(0.0, y1 - y0 - w));
  e += "\" rx=\"";
  AppendNum(e, cornerWidth * 0.5 * map_.num / map_.den);
  e += "\" ry=\"";
  AppendNum(e, cornerHeight * 0.5 * map_.num / map_.den);
  e += "\"/>";
}

void SvgCanvas::Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) {
  if (utf8.empty()) return;
  const Box box = PixelBox(r);
  const Box visible = Intersect(box, Limit());
  if (box.Empty() || visible.Empty()) return;
  // The em in pixels: a positive height is the cell (ascent + descent).
  const int devHeight = MulDiv(font.height, map_.num, map_.den);
  const double em = devHeight < 0 ? -devHeight : devHeight * 1000.0 / kArialCellMilli;
  if (em <= 0) return;
  // Texts that would reach out of their rectangle are clipped to it.
  const Size size = m_.MeasureText(utf8, font);
  const int textWidth = MulDiv(size.cx, map_.num, map_.den), textHeight = MulDiv(size.cy, map_.num, map_.den);
  const bool overflows = textWidth > box.x1 - box.x0 || textHeight > box.y1 - box.y0;
  std::string key = "<g font-family=\"" + XmlEscape(FamilyName(font.family)) + "\" font-size=\"";
  AppendNum(key, em);
  key += '"';
  if (font.weight >= 600) {
    key += " font-weight=\"";
    AppendInt(key, std::min(font.weight, 900) / 100 * 100);
    key += '"';
  }
  if (font.italic) key += " font-style=\"italic\"";
  if (font.underline) key += " text-decoration=\"underline\"";
  key += " fill=\"" + Hex(c) + "\" text-anchor=\"middle\"";
  key += ClipAttribute(
      overflows ? Box{box.x0 - textWidth, box.y0 - textHeight, box.x1 + textWidth, box.y1 + textHeight} : box,
      overflows ? std::optional<Box>(box) : std::nullopt);
  key += '>';
  std::string &t = Join(key, false, visible);
  // Centred across by the anchor, and down by the ink of digits and signs, which stand 0.716 em
  // above the baseline.
  t += "<text x=\"";
  AppendNum(t, (box.x0 + box.x1) / 2.0);
  t += "\" y=\"";
  AppendNum(t, (box.y0 + box.y1) / 2.0 + em * kArialCapMilli / 2000.0);
  t += "\">";
  t += XmlEscape(utf8);
  t += "</text>";
}

void SvgCanvas::DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) {
  const Box box = PixelBox(r);
  if (box.Empty() || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
    return;
  const int bw = box.x1 - box.x0, bh = box.y1 - box.y0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const int sx = mirrorX ? image.width - 1 - x : x, sy = mirrorY ? image.height - 1 - y : y;
      const uint32_t p =
          image.pixels[static_cast<size_t>(sy) * static_cast<size_t>(image.width) + static_cast<size_t>(sx)];
      if ((p >> 24) < 128) continue;
      const Box cell{box.x0 + x * bw / image.width, box.y0 + y * bh / image.height, box.x0 + (x + 1) * bw / image.width,
                     box.y0 + (y + 1) * bh / image.height};
      // 0xAARRGGBB to the model's 0x00BBGGRR.
      FillBox(cell, ((p >> 16) & 0xFF) | (p & 0xFF00) | (p & 0xFF) << 16);
    }
}

std::string SvgCanvas::Finish() {
  Flush();
  std::string out;
  out.reserve(body_.size() + defs_.size() + 512);
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  AppendInt(out, w_);
  out += "\" height=\"";
  AppendInt(out, h_);
  out += "\" viewBox=\"0 0 ";
  AppendInt(out, w_);
  out += ' ';
  AppendInt(out, h_);
  out += "\">\n";
  if (!title_.empty()) out += "<title>" + XmlEscape(title_) + "</title>\n";
  if (!description_.empty()) out += "<desc>" + XmlEscape(description_) + "</desc>\n";
  if (!defs_.empty()) out += "<defs>\n" + defs_ + "</defs>\n";
  out += "<rect width=\"";
  AppendInt(out, w_);
  out += "\" height=\"";
  AppendInt(out, h_);
  out += "\" fill=\"" + Hex(fill_) + "\"/>\n";
  out += body_;
  out += "</svg>\n";
  return out;
}

}  // namespace quadrill
