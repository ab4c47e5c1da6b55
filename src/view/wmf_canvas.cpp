// The Windows metafile writer: 16-bit GDI records, the metafile header and the placeable header.
#include "view/wmf_canvas.h"

#include <algorithm>

#include "formats/codepage1251.h"
#include "view/approx_text_measurer.h"

namespace quadrill {

namespace {

constexpr int kPsNull = 5;
constexpr int kPsEndcapSquare = 0x0100, kPsJoinMiter = 0x2000;
constexpr int kTransparent = 1, kOpaque = 2;
constexpr int kTaCenterBaseline = 6 | 24;
constexpr int kEtoClipped = 4;

int PenStyle(int style) {
  return style >= 0 && style <= 4 ? style : 0;
}

int Clamp16(int v) {
  return std::clamp(v, -32768, 32767);
}

}  // namespace

WmfCanvas::WmfCanvas(const TextMeasurer &measurer, const WmfMapping &mapping) : m_(measurer), map_(mapping) {
  if (map_.scale < 1) map_.scale = 1;
  Record(meta::SetTextAlign, {kTaCenterBaseline});
  BkMode(kTransparent);
}

void WmfCanvas::Begin(uint16_t function) {
  recordStart_ = w_.Size();
  w_.U32(0);
  w_.U16(function);
}

void WmfCanvas::End() {
  if (w_.Size() % 2) w_.U8(0);
  const auto words = static_cast<uint32_t>((w_.Size() - recordStart_) / 2);
  w_.PatchU32(recordStart_, words);
  maxRecord_ = std::max(maxRecord_, words);
}

void WmfCanvas::Record(uint16_t function, std::initializer_list<int> params) {
  Begin(function);
  for (int p : params) w_.I16(Clamp16(p));
  End();
}

void WmfCanvas::SetWindow(const Rect &logical) {
  Record(meta::SetWindowOrg, {Y(logical.top), X(logical.left)});
  Record(meta::SetWindowExt, {Len(logical.Height()), Len(logical.Width())});
}

int WmfCanvas::NewObject() {
  return objects_++;
}

void WmfCanvas::Select(int &current, int index) {
  if (current == index) return;
  Record(meta::SelectObject, {index});
  current = index;
}

void WmfCanvas::SelectPen(int style, int width, Colour c) {
  c &= 0xFFFFFF;
  const auto key = std::make_tuple(style, width, c);
  auto it = pens_.find(key);
  if (it == pens_.end()) {
    Begin(meta::CreatePenIndirect);
    w_.U16(static_cast<uint32_t>(style == kPsNull ? kPsNull : style | kPsEndcapSquare | kPsJoinMiter));
    w_.I16(Clamp16(width));
    w_.I16(0);
    w_.U32(c);
    End();
    it = pens_.emplace(key, NewObject()).first;
  }
  Select(dc_.pen, it->second);
}

void WmfCanvas::SelectBrush(bool hollow, Colour c) {
  c = hollow ? 0 : c & 0xFFFFFF;
  const auto key = std::make_pair(hollow, c);
  auto it = brushes_.find(key);
  if (it == brushes_.end()) {
    Begin(meta::CreateBrushIndirect);
    w_.U16(hollow ? 1 : 0);  // BS_NULL or BS_SOLID
    w_.U32(c);
    w_.U16(0);
    End();
    it = brushes_.emplace(key, NewObject()).first;
  }
  Select(dc_.brush, it->second);
}

void WmfCanvas::SelectFont(const Font &font) {
  const auto key = std::make_tuple(font.family, font.height, font.weight, font.italic, font.underline);
  auto it = fonts_.find(key);
  if (it == fonts_.end()) {
    Begin(meta::CreateFontIndirect);
    w_.I16(Clamp16(font.height / map_.scale));
    w_.I16(0);
    w_.I16(0);
    w_.I16(0);
    w_.I16(font.weight);
    w_.U8(font.italic ? 1 : 0);
    w_.U8(font.underline ? 1 : 0);
    w_.U8(0);
    w_.U8(204);  // RUSSIAN_CHARSET: the texts are in code page 1251
    w_.U8(0);
    w_.U8(0);
    w_.U8(0);
    w_.U8(0);
    std::string face = Utf8ToCp1251(font.family);
    face.resize(32, '\0');
    face[31] = '\0';
    for (char ch : face) w_.U8(static_cast<uint8_t>(ch));
    End();
    it = fonts_.emplace(key, NewObject()).first;
  }
  Select(dc_.font, it->second);
}

void WmfCanvas::BkMode(int mode) {
  if (dc_.bkMode == mode) return;
  Record(meta::SetBkMode, {mode, 0});
  dc_.bkMode = mode;
}

void WmfCanvas::BkColour(Colour c) {
  if (dc_.bkColour == c) return;
  Begin(meta::SetBkColor);
  w_.U32(c & 0xFFFFFF);
  End();
  dc_.bkColour = c;
}

void WmfCanvas::TextColour(Colour c) {
  if (dc_.textColour == c) return;
  Begin(meta::SetTextColor);
  w_.U32(c & 0xFFFFFF);
  End();
  dc_.textColour = c;
}

void WmfCanvas::SetClip(std::optional<Rect> clip) {
  if (clipped_) {
    Record(meta::RestoreDc, {-1});
    dc_ = saved_.back();
    saved_.pop_back();
    clipped_ = false;
  }
  if (!clip) return;
  Record(meta::SaveDc, {});
  saved_.push_back(dc_);
  Record(meta::IntersectClipRect, {Y(clip->bottom), X(clip->right), Y(clip->top), X(clip->left)});
  clipped_ = true;
}

void WmfCanvas::FillRect(const Rect &r, Colour c) {
  if (r.IsEmpty()) return;
  SelectPen(kPsNull, 0, 0);
  SelectBrush(false, c);
  // Without a pen the right and bottom edges are left out: one unit more covers them.
  Record(meta::Rectangle, {Y(r.bottom) + 1, X(r.right) + 1, Y(r.top), X(r.left)});
}

void WmfCanvas::Polygon(const std::vector<Point> &points, Colour fill) {
  if (points.size() < 3) return;
  SelectPen(kPsNull, 0, 0);
  SelectBrush(false, fill);
  Begin(meta::Polygon);
  w_.I16(static_cast<int>(points.size()));
  for (const Point &p : points) {
    w_.I16(Clamp16(X(p.x)));
    w_.I16(Clamp16(Y(p.y)));
  }
  End();
}

void WmfCanvas::GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) {
  if (r.IsEmpty()) return;
  const int length = axis == GradientAxis::X ? r.Width() : r.Height();
  const int bands = std::clamp(length / 15, 1, 256);
  for (int i = 0; i < bands; ++i) {
    const int a = length * i / bands, b = length * (i + 1) / bands;
    auto mix = [&](int f, int t) { return f + (t - f) * (2 * i + 1) / (2 * bands); };
    const Colour c = static_cast<Colour>(mix(Red(from), Red(to)) | mix(Green(from), Green(to)) << 8 |
                                         mix(Blue(from), Blue(to)) << 16);
    FillRect(axis == GradientAxis::X ? Rect{r.left + a, r.bottom, r.left + b, r.top}
                                     : Rect{r.left, r.bottom + a, r.right, r.bottom + b},
             c);
  }
}

void WmfCanvas::Line(Point a, Point b, const Pen &pen, Colour gap) {
  const int style = PenStyle(pen.style);
  SelectPen(style, std::max(1, Len(pen.width)), pen.colour);
  if (style != 0) {
    BkMode(kOpaque);
    BkColour(gap);
  } else {
    BkMode(kTransparent);
  }
  Record(meta::MoveTo, {Y(a.y), X(a.x)});
  Record(meta::LineTo, {Y(b.y), X(b.x)});
}

void WmfCanvas::FillEllipse(const Rect &r, Colour c) {
  if (r.IsEmpty()) return;
  SelectPen(kPsNull, 0, 0);
  SelectBrush(false, c);
  Record(meta::Ellipse, {Y(r.bottom) + 1, X(r.right) + 1, Y(r.top), X(r.left)});
}

void WmfCanvas::RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) {
  if (r.IsEmpty()) return;
  SelectPen(PenStyle(pen.style), std::max(1, Len(pen.width)), pen.colour);
  BkMode(kTransparent);
  SelectBrush(false, fill);
  Record(meta::RoundRect,
         {Len(cornerHeight), Len(cornerWidth), Y(r.bottom), X(r.right), Y(r.top), X(r.left)});
}

void WmfCanvas::Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) {
  if (utf8.empty() || r.IsEmpty()) return;
  SelectFont(font);
  TextColour(c);
  BkMode(kTransparent);
  const std::string bytes = Utf8ToCp1251(utf8);
  const int em = EmHeight(font);
  const int x = X(r.left + r.Width() / 2), y = Y(r.bottom + r.Height() / 2) + Len(em * kArialCapMilli / 2000);
  Begin(meta::ExtTextOut);
  w_.I16(Clamp16(y));
  w_.I16(Clamp16(x));
  w_.I16(static_cast<int>(bytes.size()));
  w_.U16(kEtoClipped);
  for (int v : {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}) w_.I16(Clamp16(v));
  for (char ch : bytes) w_.U8(static_cast<uint8_t>(ch));
  if (bytes.size() % 2) w_.U8(0);
  // The advances of the layout's measure, so that other fonts keep the laid-out positions.
  int sum = 0;
  std::string prefix;
  for (char ch : bytes) {
    prefix += ch;
    const int upTo = Len(m_.MeasureText(Cp1251ToUtf8(prefix), font).cx);
    w_.I16(upTo - sum);
    sum = upTo;
  }
  End();
}

std::vector<uint8_t> WmfCanvas::Finish() {
  SetClip(std::nullopt);
  for (int i = 0; i < objects_; ++i) Record(meta::DeleteObject, {i});
  Record(meta::Eof, {});
  ByteWriter h;
  h.U16(1);  // in memory
  h.U16(9);  // header words
  h.U16(0x0300);
  h.U32(static_cast<uint32_t>(9 + w_.Size() / 2));
  h.U16(static_cast<uint32_t>(objects_));
  h.U32(maxRecord_);
  h.U16(0);
  h.bytes.insert(h.bytes.end(), w_.bytes.begin(), w_.bytes.end());
  return std::move(h.bytes);
}

std::vector<uint8_t> PlaceableHeader(int left, int top, int right, int bottom, int unitsPerInch) {
  ByteWriter h;
  h.U32(kPlaceableKey);
  h.U16(0);
  h.I16(Clamp16(left));
  h.I16(Clamp16(top));
  h.I16(Clamp16(right));
  h.I16(Clamp16(bottom));
  h.U16(static_cast<uint32_t>(unitsPerInch));
  h.U32(0);
  uint16_t sum = 0;
  for (size_t i = 0; i < 20; i += 2) sum ^= ReadU16(h.bytes, i);
  h.U16(sum);
  return std::move(h.bytes);
}

}  // namespace quadrill
