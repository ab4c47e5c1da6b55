// The enhanced metafile writer: GDI records of the drawing, bounds, header and end record.
#include "view/emf_canvas.h"

#include <algorithm>

#include "view/approx_text_measurer.h"
#include "view/puzzle_layout.h"

namespace quadrill {

namespace {

constexpr uint32_t kNullBrush = 0x80000005, kNullPen = 0x80000008;
constexpr uint32_t kPsGeometric = 0x00010000, kPsEndcapSquare = 0x00000100, kPsJoinMiter = 0x00002000;
constexpr int kTransparent = 1, kOpaque = 2;
constexpr uint32_t kTaCenterBaseline = 6 | 24;
constexpr uint32_t kEtoClipped = 4;

int PenStyle(int style) {
  return style >= 0 && style <= 4 ? style : 0;
}

}  // namespace

EmfCanvas::EmfCanvas(const TextMeasurer &measurer, Size page, int pageTop, int originX)
    : m_(measurer), page_(page), pageTop_(pageTop), originX_(originX) {
  Begin(emr::SetTextAlign);
  w_.U32(kTaCenterBaseline);
  End();
  BkMode(kTransparent);
}

void EmfCanvas::Begin(uint32_t type) {
  recordStart_ = w_.Size();
  w_.U32(type);
  w_.U32(0);
}

void EmfCanvas::End() {
  while (w_.Size() % 4) w_.U8(0);
  w_.PatchU32(recordStart_ + 4, static_cast<uint32_t>(w_.Size() - recordStart_));
  ++records_;
}

void EmfCanvas::Touch(int x0, int y0, int x1, int y1) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (!anyDrawn_) {
    minX_ = x0, minY_ = y0, maxX_ = x1, maxY_ = y1;
    anyDrawn_ = true;
    return;
  }
  minX_ = std::min(minX_, x0), minY_ = std::min(minY_, y0);
  maxX_ = std::max(maxX_, x1), maxY_ = std::max(maxY_, y1);
}

void EmfCanvas::DeviceRect(const Rect &r, int &l, int &t, int &rr, int &b) const {
  l = MapX(r.left), rr = MapX(r.right), t = MapY(r.top), b = MapY(r.bottom);
}

void EmfCanvas::Select(int &current, int handle) {
  if (current == handle) return;
  Begin(emr::SelectObject);
  w_.U32(static_cast<uint32_t>(handle));
  End();
  current = handle;
}

void EmfCanvas::SelectPen(const Pen &pen) {
  const int width = std::max(1, pen.width);
  const auto key = std::make_tuple(PenStyle(pen.style), width, pen.colour & 0xFFFFFF);
  auto it = pens_.find(key);
  if (it == pens_.end()) {
    const int h = ++handles_;
    Begin(emr::ExtCreatePen);
    w_.U32(static_cast<uint32_t>(h));
    w_.Zeros(16);  // no brush bitmap: offBmi, cbBmi, offBits, cbBits
    w_.U32(kPsGeometric | kPsEndcapSquare | kPsJoinMiter | static_cast<uint32_t>(PenStyle(pen.style)));
    w_.U32(static_cast<uint32_t>(width));
    w_.U32(0);  // solid brush
    w_.U32(pen.colour & 0xFFFFFF);
    w_.U32(0);  // hatch
    w_.U32(0);  // no style entries
    End();
    it = pens_.emplace(key, h).first;
  }
  Select(dc_.pen, it->second);
}

void EmfCanvas::SelectNullPen() {
  Select(dc_.pen, static_cast<int>(kNullPen));
}

void EmfCanvas::SelectBrush(Colour c) {
  c &= 0xFFFFFF;
  auto it = brushes_.find(c);
  if (it == brushes_.end()) {
    const int h = ++handles_;
    Begin(emr::CreateBrushIndirect);
    w_.U32(static_cast<uint32_t>(h));
    w_.U32(0);  // BS_SOLID
    w_.U32(c);
    w_.U32(0);
    End();
    it = brushes_.emplace(c, h).first;
  }
  Select(dc_.brush, it->second);
}

void EmfCanvas::SelectNullBrush() {
  Select(dc_.brush, static_cast<int>(kNullBrush));
}

void EmfCanvas::SelectFont(const Font &font) {
  const auto key = std::make_tuple(font.family, font.height, font.weight, font.italic, font.underline);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    const int h = ++handles_;
    Begin(emr::ExtCreateFontIndirectW);
    w_.U32(static_cast<uint32_t>(h));
    w_.I32(font.height);
    w_.I32(0);  // width
    w_.I32(0);  // escapement
    w_.I32(0);  // orientation
    w_.I32(font.weight);
    w_.U8(font.italic ? 1 : 0);
    w_.U8(font.underline ? 1 : 0);
    w_.U8(0);  // strike-out
    w_.U8(1);  // DEFAULT_CHARSET
    w_.U8(0);
    w_.U8(0);
    w_.U8(0);
    w_.U8(0);
    std::vector<uint16_t> face = Utf8ToUtf16(font.family);
    face.resize(32, 0);
    face[31] = 0;
    for (uint16_t u : face) w_.U16(u);
    End();
    it = fonts_.emplace(key, h).first;
  }
  Select(dc_.font, it->second);
}

void EmfCanvas::BkMode(int mode) {
  if (dc_.bkMode == mode) return;
  Begin(emr::SetBkMode);
  w_.U32(static_cast<uint32_t>(mode));
  End();
  dc_.bkMode = mode;
}

void EmfCanvas::BkColour(Colour c) {
  if (dc_.bkColour == c) return;
  Begin(emr::SetBkColor);
  w_.U32(c & 0xFFFFFF);
  End();
  dc_.bkColour = c;
}

void EmfCanvas::TextColour(Colour c) {
  if (dc_.textColour == c) return;
  Begin(emr::SetTextColor);
  w_.U32(c & 0xFFFFFF);
  End();
  dc_.textColour = c;
}

void EmfCanvas::SetClip(std::optional<Rect> clip) {
  if (clipped_) {
    Begin(emr::RestoreDc);
    w_.I32(-1);
    End();
    dc_ = saved_.back();
    saved_.pop_back();
    clipped_ = false;
  }
  if (!clip) return;
  Begin(emr::SaveDc);
  End();
  saved_.push_back(dc_);
  int l, t, r, b;
  DeviceRect(*clip, l, t, r, b);
  Begin(emr::IntersectClipRect);
  w_.I32(l);
  w_.I32(t);
  w_.I32(r);
  w_.I32(b);
  End();
  clipped_ = true;
}

void EmfCanvas::FilledBox(uint32_t type, const Rect &r, Colour c) {
  if (r.IsEmpty()) return;
  int l, t, rr, b;
  DeviceRect(r, l, t, rr, b);
  SelectNullPen();
  SelectBrush(c);
  // Without a pen a shape fills up to, not including, its box's right and bottom edges.
  Begin(type);
  w_.I32(l);
  w_.I32(t);
  w_.I32(rr + 1);
  w_.I32(b + 1);
  End();
  Touch(l, t, rr, b);
}

void EmfCanvas::FillRect(const Rect &r, Colour c) { FilledBox(emr::Rectangle, r, c); }

void EmfCanvas::Polygon(const std::vector<Point> &points, Colour fill) {
  if (points.size() < 3) return;
  SelectNullPen();
  SelectBrush(fill);
  int x0 = MapX(points[0].x), x1 = x0, y0 = MapY(points[0].y), y1 = y0;
  for (const Point &p : points) {
    x0 = std::min(x0, MapX(p.x)), x1 = std::max(x1, MapX(p.x));
    y0 = std::min(y0, MapY(p.y)), y1 = std::max(y1, MapY(p.y));
  }
  Begin(emr::Polygon16);
  w_.I32(x0);
  w_.I32(y0);
  w_.I32(x1);
  w_.I32(y1);
  w_.U32(static_cast<uint32_t>(points.size()));
  for (const Point &p : points) {
    w_.I16(std::clamp(MapX(p.x), -32768, 32767));
    w_.I16(std::clamp(MapY(p.y), -32768, 32767));
  }
  End();
  Touch(x0, y0, x1, y1);
}

void EmfCanvas::GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) {
  if (r.IsEmpty()) return;
  // Readers that skip gradient records show the plain clue background under it, as the
  // program itself does without a gradient service.
  FillRect(r, axis == GradientAxis::X ? to : from);
  int l, t, rr, b;
  DeviceRect(r, l, t, rr, b);
  // The first vertex is the upper-left corner: for a vertical gradient that is the high edge.
  const Colour first = axis == GradientAxis::X ? from : to;
  const Colour second = axis == GradientAxis::X ? to : from;
  Begin(emr::GradientFill);
  w_.I32(l);
  w_.I32(t);
  w_.I32(rr - 1);
  w_.I32(b - 1);
  w_.U32(2);  // vertices
  w_.U32(1);  // one rectangle
  w_.U32(axis == GradientAxis::X ? 0 : 1);
  for (const auto &[x, y, c] : {std::tuple{l, t, first}, std::tuple{rr, b, second}}) {
    w_.I32(x);
    w_.I32(y);
    w_.U16(static_cast<uint32_t>(Red(c)) << 8);
    w_.U16(static_cast<uint32_t>(Green(c)) << 8);
    w_.U16(static_cast<uint32_t>(Blue(c)) << 8);
    w_.U16(0);
  }
  w_.U32(0);
  w_.U32(1);
  End();
  Touch(l, t, rr, b);
}

void EmfCanvas::Line(Point a, Point b, const Pen &pen, Colour gap) {
  SelectPen(pen);
  if (PenStyle(pen.style) != 0) {
    BkMode(kOpaque);
    BkColour(gap);
  } else {
    BkMode(kTransparent);
  }
  Begin(emr::MoveToEx);
  w_.I32(MapX(a.x));
  w_.I32(MapY(a.y));
  End();
  Begin(emr::LineTo);
  w_.I32(MapX(b.x));
  w_.I32(MapY(b.y));
  End();
  const int half = std::max(1, pen.width) / 2;
  Touch(std::min(MapX(a.x), MapX(b.x)) - half, std::min(MapY(a.y), MapY(b.y)) - half,
        std::max(MapX(a.x), MapX(b.x)) + half, std::max(MapY(a.y), MapY(b.y)) + half);
}

void EmfCanvas::FillEllipse(const Rect &r, Colour c) { FilledBox(emr::Ellipse, r, c); }

void EmfCanvas::RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) {
  if (r.IsEmpty()) return;
  int l, t, rr, b;
  DeviceRect(r, l, t, rr, b);
  SelectPen(pen);
  BkMode(kTransparent);
  SelectBrush(fill);
  Begin(emr::RoundRect);
  w_.I32(l);
  w_.I32(t);
  w_.I32(rr);
  w_.I32(b);
  w_.I32(cornerWidth);
  w_.I32(cornerHeight);
  End();
  const int half = std::max(1, pen.width) / 2;
  Touch(l - half, t - half, rr + half, b + half);
}

void EmfCanvas::Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) {
  if (utf8.empty() || r.IsEmpty()) return;
  int l, t, rr, b;
  DeviceRect(r, l, t, rr, b);
  SelectFont(font);
  TextColour(c);
  BkMode(kTransparent);
  const std::vector<uint16_t> text = Utf8ToUtf16(utf8);
  // Centred on the baseline that puts the digits' ink in the middle of the rectangle.
  const int em = EmHeight(font);
  const int x = (l + rr) / 2, y = (t + b) / 2 + em * kArialCapMilli / 2000;
  // Each character's advance as the layout measured it, so that readers with other fonts
  // keep the text where it was laid out.
  std::vector<int32_t> dx;
  int sum = 0;
  std::string prefix;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = 1;
    while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
    prefix.append(utf8.substr(i, n));
    const int upTo = m_.MeasureText(prefix, font).cx;
    // A character outside the basic plane takes two code units; the second advances nothing.
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    dx.push_back(upTo - sum);
    if (lead >= 0xF0) dx.push_back(0);
    sum = upTo;
    i += n;
  }
  dx.resize(text.size(), 0);
  Begin(emr::ExtTextOutW);
  w_.I32(l);
  w_.I32(t);
  w_.I32(rr - 1);
  w_.I32(b - 1);
  w_.U32(1);  // GM_COMPATIBLE
  w_.F32(0.f);
  w_.F32(0.f);
  w_.I32(x);
  w_.I32(y);
  w_.U32(static_cast<uint32_t>(text.size()));
  const uint32_t offString = 76;
  const uint32_t stringBytes = static_cast<uint32_t>((text.size() * 2 + 3) / 4 * 4);
  w_.U32(offString);
  w_.U32(kEtoClipped);
  w_.I32(l);
  w_.I32(t);
  w_.I32(rr);
  w_.I32(b);
  w_.U32(offString + stringBytes);
  for (uint16_t u : text) w_.U16(u);
  while ((w_.Size() - recordStart_) % 4) w_.U8(0);
  for (int32_t d : dx) w_.I32(d);
  End();
  Touch(l, t, rr, b);
}

std::vector<uint8_t> EmfCanvas::Finish() {
  SetClip(std::nullopt);
  for (const auto &[key, h] : pens_) {
    Begin(emr::DeleteObject);
    w_.U32(static_cast<uint32_t>(h));
    End();
  }
  for (const auto &[key, h] : brushes_) {
    Begin(emr::DeleteObject);
    w_.U32(static_cast<uint32_t>(h));
    End();
  }
  for (const auto &[key, h] : fonts_) {
    Begin(emr::DeleteObject);
    w_.U32(static_cast<uint32_t>(h));
    End();
  }
  Begin(emr::Eof);
  w_.U32(0);   // no palette entries
  w_.U32(16);  // offPalEntries
  w_.U32(20);  // this record's size
  End();

  std::vector<uint16_t> description = Utf8ToUtf16(kEmfDescription);
  description.push_back(0);
  description.push_back(0);
  const uint32_t headerSize = 108 + static_cast<uint32_t>((description.size() * 2 + 3) / 4 * 4);
  if (!anyDrawn_) minX_ = minY_ = maxX_ = maxY_ = 0;
  const Size device = page_.cx > 0 && page_.cy > 0 ? page_ : Size{std::max(1, maxX_), std::max(1, maxY_)};
  auto hundredthsMm = [](int twips) { return MulDiv(twips, 2540, kTwipsPerInch); };
  ByteWriter h;
  h.U32(emr::Header);
  h.U32(headerSize);
  // Bounds in device units and the frame in hundredths of a millimetre, both inclusive.
  for (int v : {minX_, minY_, maxX_, maxY_}) h.I32(v);
  for (int v : {minX_, minY_, maxX_, maxY_}) h.I32(hundredthsMm(v));
  h.U32(0x464D4520);  // " EMF"
  h.U32(0x00010000);
  h.U32(static_cast<uint32_t>(headerSize + w_.Size()));
  h.U32(records_ + 1);
  h.U16(static_cast<uint32_t>(handles_ + 1));
  h.U16(0);
  h.U32(static_cast<uint32_t>(description.size()));
  h.U32(108);
  h.U32(0);  // palette entries
  h.I32(device.cx);
  h.I32(device.cy);
  h.I32(MulDiv(device.cx, 254, kTwipsPerInch * 10));
  h.I32(MulDiv(device.cy, 254, kTwipsPerInch * 10));
  h.U32(0);  // pixel format
  h.U32(0);
  h.U32(0);  // not OpenGL
  h.I32(MulDiv(device.cx, 25400, kTwipsPerInch));
  h.I32(MulDiv(device.cy, 25400, kTwipsPerInch));
  for (uint16_t u : description) h.U16(u);
  while (h.Size() % 4) h.U8(0);
  h.bytes.insert(h.bytes.end(), w_.bytes.begin(), w_.bytes.end());
  return std::move(h.bytes);
}

}  // namespace quadrill
