// The Canvas on Qt: logical units mapped to device pixels, pixel-exact fills straight into the
// picture, texts and small shapes drawn once and copied, and band-parallel redraws.
#include "view/qt/qpainter_canvas.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/mman.h>

#include "document/qt/qt_pen_style.h"
#include "platform/qt/qt_text.h"
#include "view/puzzle_renderer.h"

namespace quadrill {

CanvasMapping CanvasMapping::ForLayout(const PuzzleLayout &layout, int deviceDpi) {
  CanvasMapping m;
  if (deviceDpi <= 0) deviceDpi = layout.dpi;
  if (layout.InPixels()) {
    // Screen pixels of the layout's dpi; the common case stays exactly 1:1.
    m.num = deviceDpi == layout.dpi ? 1 : deviceDpi;
    m.den = deviceDpi == layout.dpi ? 1 : layout.dpi;
  } else {
    m.num = deviceDpi;
    m.den = kTwipsPerInch;
  }
  m.originY = layout.totalSize.cy;
  return m;
}

QColor ToQColor(Colour c) {
  return QColor(Red(c), Green(c), Blue(c));
}

namespace {

QRgb ToRgb(Colour c) {
  return qRgb(Red(c), Green(c), Blue(c));
}

QRgb Mix(Colour from, Colour to, double t) {
  const auto ch = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
  return qRgb(ch(Red(from), Red(to)), ch(Green(from), Green(to)), ch(Blue(from), Blue(to)));
}

// Eighths of a pixel: sprites are kept per sub-pixel position at that precision.
int Eighths(double v) {
  return static_cast<int>(std::lround(v * 8));
}

// Appends the values' bytes to a cache key: keys are built in one buffer without allocating,
// since every text and cross of a redraw looks its picture up.
void AppendKey(std::string &k, std::initializer_list<long long> values) {
  for (long long v : values) k.append(reinterpret_cast<const char *>(&v), sizeof v);
}

// A row of pixels in one colour. Copies of 32 bytes become vector stores, which a plain loop
// does not get at every optimisation level.
// Short rows (the pixels of a line drawn down the picture, a cell's border) are stored one by
// one: setting up the vector costs more than they do.
inline void FillRow(QRgb *p, int n, QRgb c) {
  if (n < 8) {
    for (; n > 0; --n) *p++ = c;
    return;
  }
  const QRgb eight[8] = {c, c, c, c, c, c, c, c};
  for (; n >= 8; n -= 8, p += 8) std::memcpy(p, eight, sizeof eight);
  for (; n > 0; --n) *p++ = c;
}

// Notes where each row's ink begins and ends, so that copying skips the clear parts: a
// cross's picture is mostly clear.
QtDrawCache::Sprite Finished(QtDrawCache::Sprite s) {
  s.runs.resize(static_cast<size_t>(s.image.height()));
  for (int y = 0; y < s.image.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(s.image.constScanLine(y));
    int first = 0, end = s.image.width();
    while (first < end && qAlpha(row[first]) == 0) ++first;
    while (end > first && qAlpha(row[end - 1]) == 0) --end;
    s.runs[static_cast<size_t>(y)] = {first, end};
  }
  return s;
}

QImage TransparentImage(int w, int h) {
  QImage im(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
  im.fill(Qt::transparent);
  return im;
}

}  // namespace

QFont ToQFont(const Font &font, int pixelHeight) {
  QFont f(QString::fromStdString(font.family));
  int px = std::abs(pixelHeight);
  if (pixelHeight > 0) {
    // A positive height is the cell height (ascent + descent); find the character height giving it.
    QFont probe = f;
    probe.setPixelSize(100);
    const double cell = QFontMetricsF(probe).height();
    if (cell > 0) px = static_cast<int>(std::lround(pixelHeight * 100.0 / cell));
  }
  f.setPixelSize(std::max(px, 1));
  f.setWeight(font.weight > 0 ? static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)) : QFont::Normal);
  f.setItalic(font.italic);
  f.setUnderline(font.underline);
  return f;
}

QImage MakePictureImage(const PuzzleLayout &layout, Colour fill, int deviceDpi) {
  const CanvasMapping m = CanvasMapping::ForLayout(layout, deviceDpi);
  const int w = std::max(MulDiv(layout.totalSize.cx, m.num, m.den), 1),
            h = std::max(MulDiv(layout.totalSize.cy, m.num, m.den), 1);
  const size_t bytes = size_t{4} * w * h;
  QImage image;
  // A large picture lives on huge pages where the system offers them: a cell or a line drawn
  // down the picture touches one row in every small page, and the address translations would
  // cost more than the drawing.
  constexpr size_t kHugePage = size_t{2} << 20;
  void *data = nullptr;
  if (bytes >= 4 * kHugePage &&
      posix_memalign(&data, kHugePage, (bytes + kHugePage - 1) / kHugePage * kHugePage) == 0) {
#ifdef MADV_HUGEPAGE
    madvise(data, bytes, MADV_HUGEPAGE);
#endif
    image = QImage(
        static_cast<uchar *>(data), w, h, qsizetype{4} * w, QImage::Format_RGB32, [](void *p) { std::free(p); }, data);
  } else {
    image = QImage(w, h, QImage::Format_RGB32);
  }
  image.fill(ToQColor(fill));
  return image;
}

QPainterCanvas::QPainterCanvas(QPainter &painter, const CanvasMapping &mapping, QtDrawCache *cache)
    : p_(&painter),
      m_(mapping),
      ownCache_(cache ? nullptr : std::make_unique<QtDrawCache>()),
      cache_(cache ? cache : ownCache_.get()) {
  AppendKey(scaleKey_, {m_.num, m_.den});
}

QPainterCanvas::QPainterCanvas(QImage &image, const CanvasMapping &mapping, QtDrawCache *cache)
    : own_(std::make_unique<QPainter>(&image)),
      p_(own_.get()),
      m_(mapping),
      ownCache_(cache ? nullptr : std::make_unique<QtDrawCache>()),
      cache_(cache ? cache : ownCache_.get()) {
  AppendKey(scaleKey_, {m_.num, m_.den});
  device_ = limit_ = image.rect();
  if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32_Premultiplied) {
    bits_ = image.bits();
    stride_ = image.bytesPerLine();
  }
}

QPainterCanvas::~QPainterCanvas() = default;

int QPainterCanvas::MapX(int x) const {
  return m_.X(x);
}
int QPainterCanvas::MapY(int y) const {
  return m_.Y(y);
}
double QPainterCanvas::ScaleX(int x) const {
  return double(x - m_.originX) * m_.num / m_.den - m_.deviceX;
}
double QPainterCanvas::ScaleY(int y) const {
  return double(m_.originY - y) * m_.num / m_.den - m_.deviceY;
}

QRect QPainterCanvas::MapRect(const Rect &r) const {
  const int x0 = MapX(r.left), x1 = MapX(r.right), y0 = MapY(r.top), y1 = MapY(r.bottom);
  return QRect(x0, y0, x1 - x0, y1 - y0);
}

int QPainterCanvas::PenPixels(const Pen &pen) const {
  return std::max(MulDiv(pen.width, m_.num, m_.den), 1);
}

void QPainterCanvas::SetClip(std::optional<Rect> clip) {
  clip_.reset();
  if (clip) clip_ = MapRect(*clip);
  if (clip_) {
    limit_ = device_.intersected(*clip_);
    p_->setClipRect(*clip_);
  } else {
    limit_ = device_;
    p_->setClipping(false);
  }
}

void QPainterCanvas::Fill(const QRect &r, QRgb colour) {
  if (!bits_) {
    p_->fillRect(r, QColor::fromRgb(colour));
    return;
  }
  const QRect q = r.intersected(limit_);
  if (q.isEmpty()) return;
  if (q.width() <= 4) {
    // A line down the picture: a few pixels in every row.
    uchar *row = bits_ + q.top() * stride_ + q.left() * qsizetype{4};
    for (int y = q.top(); y <= q.bottom(); ++y, row += stride_)
      for (int x = 0; x < q.width(); ++x) reinterpret_cast<QRgb *>(row)[x] = colour;
    return;
  }
  for (int y = q.top(); y <= q.bottom(); ++y)
    FillRow(reinterpret_cast<QRgb *>(bits_ + y * stride_) + q.left(), q.width(), colour);
}

void QPainterCanvas::FillRect(const Rect &r, Colour c) {
  const QRect q = MapRect(r);
  if (!q.isEmpty()) Fill(q, ToRgb(c));
}

void QPainterCanvas::FillRects(std::span<const Rect> rects, std::span<const Colour> colours) {
  const size_t n = std::min(rects.size(), colours.size());
  if (n == 0) return;
  struct Span {
    int left, width;
    QRgb colour;
  };
  std::vector<Span> spans;
  spans.reserve(n);
  QRect rows;
  bool oneBand = bits_ != nullptr;
  for (size_t i = 0; i < n && oneBand; ++i) {
    const QRect q = MapRect(rects[i]).intersected(limit_);
    if (i == 0) rows = QRect(0, q.top(), 1, q.height());
    oneBand = q.top() == rows.top() && q.height() == rows.height();
    if (!q.isEmpty()) spans.push_back({q.left(), q.width(), ToRgb(colours[i])});
  }
  if (!oneBand) {
    for (size_t i = 0; i < n; ++i) FillRect(rects[i], colours[i]);
    return;
  }
  // Rectangles side by side: line by line across all of them, in memory order.
  for (int y = rows.top(); y <= rows.bottom(); ++y) {
    QRgb *line = reinterpret_cast<QRgb *>(bits_ + y * stride_);
    for (const Span &sp : spans) FillRow(line + sp.left, sp.width, sp.colour);
  }
}

void QPainterCanvas::FillRegion(std::span<const Rect> rects, Colour c) {
  for (const Rect &r : rects) FillRect(r, c);
}

void QPainterCanvas::GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) {
  const QRect q = MapRect(r);
  if (q.isEmpty()) return;
  if (!bits_) {
    // Logical y grows up, device y down: a Y gradient starts at the device rectangle's bottom.
    QLinearGradient g = axis == GradientAxis::X ? QLinearGradient(q.left(), 0, q.left() + q.width(), 0)
                                                : QLinearGradient(0, q.top() + q.height(), 0, q.top());
    g.setColorAt(0, ToQColor(from));
    g.setColorAt(1, ToQColor(to));
    p_->fillRect(q, g);
    return;
  }
  const QRect v = q.intersected(limit_);
  if (v.isEmpty()) return;
  if (axis == GradientAxis::X) {
    std::vector<QRgb> row(static_cast<size_t>(v.width()));
    for (int x = v.left(); x <= v.right(); ++x)
      row[static_cast<size_t>(x - v.left())] = Mix(from, to, (x + 0.5 - q.left()) / q.width());
    for (int y = v.top(); y <= v.bottom(); ++y)
      std::copy(row.begin(), row.end(), reinterpret_cast<QRgb *>(bits_ + y * stride_) + v.left());
  } else {
    for (int y = v.top(); y <= v.bottom(); ++y)
      FillRow(reinterpret_cast<QRgb *>(bits_ + y * stride_) + v.left(), v.width(),
              Mix(from, to, (q.top() + q.height() - (y + 0.5)) / q.height()));
  }
}

void QPainterCanvas::Blit(const Sprite &s, int x, int y, const QRect *within) {
  const QPoint at(x + s.dx, y + s.dy);
  if (!bits_) {
    if (within) {
      p_->save();
      p_->setClipRect(*within, clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
    }
    p_->drawImage(at, s.image);
    if (within) p_->restore();
    return;
  }
  // Premultiplied source over the opaque picture, straight in its pixels.
  QRect q = QRect(at, s.image.size()).intersected(limit_);
  if (within) q = q.intersected(*within);
  for (int y = q.top(); y <= q.bottom(); ++y) {
    const auto [first, end] = s.runs[static_cast<size_t>(y - at.y())];
    const int x0 = std::max(q.left(), at.x() + first), x1 = std::min(q.right() + 1, at.x() + end);
    if (x1 <= x0) continue;
    const QRgb *src = reinterpret_cast<const QRgb *>(s.image.constScanLine(y - at.y())) + (x0 - at.x());
    QRgb *dst = reinterpret_cast<QRgb *>(bits_ + y * stride_) + x0;
    for (int i = 0; i < x1 - x0; ++i) {
      const QRgb c = src[i];
      const int a = qAlpha(c);
      if (a == 0) continue;
      if (a == 255) {
        dst[i] = c;
        continue;
      }
      const QRgb d = dst[i];
      const int k = 255 - a;
      dst[i] = qRgb(qRed(c) + (qRed(d) * k + 127) / 255, qGreen(c) + (qGreen(d) * k + 127) / 255,
                    qBlue(c) + (qBlue(d) * k + 127) / 255);
    }
  }
}

void QPainterCanvas::Line(Point a, Point b, const Pen &pen, Colour gap) {
  const int w = PenPixels(pen);
  const bool straight = a.x == b.x || a.y == b.y;
  if (straight && pen.style == pen::Solid) {
    // The pen's footprint, square ends included, as one pixel-exact fill.
    const int x0 = std::min(MapX(a.x), MapX(b.x)), x1 = std::max(MapX(a.x), MapX(b.x));
    const int y0 = std::min(MapY(a.y), MapY(b.y)), y1 = std::max(MapY(a.y), MapY(b.y));
    const int lo = w / 2, hi = w - w / 2;
    Fill(QRect(QPoint(x0 - lo, y0 - lo), QPoint(x1 + hi - 1, y1 + hi - 1)), ToRgb(pen.colour));
    return;
  }
  QPen qpen(ToQColor(pen.colour), w, QtPenStyle(pen.style));
  if (straight) {
    p_->save();
    qpen.setCapStyle(Qt::FlatCap);
    p_->setBackgroundMode(Qt::OpaqueMode);
    p_->setBackground(ToQColor(gap));
    p_->setPen(qpen);
    p_->drawLine(QPoint(MapX(a.x), MapY(a.y)), QPoint(MapX(b.x), MapY(b.y)));
    p_->restore();
    return;
  }
  qpen.setCapStyle(Qt::RoundCap);
  const QPointF fa(ScaleX(a.x), ScaleY(a.y)), fb(ScaleX(b.x), ScaleY(b.y));
  if (!own_) {
    p_->save();
    p_->setRenderHint(QPainter::Antialiasing);
    p_->setPen(qpen);
    p_->drawLine(fa, fb);
    p_->restore();
    return;
  }
  // Crosses and cross-outs repeat in every cell: one antialiased picture per sub-pixel position.
  const int pad = w / 2 + 2;
  const int ox = static_cast<int>(std::floor(std::min(fa.x(), fb.x()))) - pad;
  const int oy = static_cast<int>(std::floor(std::min(fa.y(), fb.y()))) - pad;
  const int ax = Eighths(fa.x() - ox), ay = Eighths(fa.y() - oy), bx = Eighths(fb.x() - ox), by = Eighths(fb.y() - oy);
  key_.assign(1, 'L');
  AppendKey(key_, {w, static_cast<long long>(pen.colour), static_cast<int>(pen.style), ax, ay, bx, by});
  auto it = cache_->sprites.find(key_);
  if (it == cache_->sprites.end()) {
    Sprite s;
    s.image = TransparentImage((std::max(ax, bx) + 7) / 8 + pad + 1, (std::max(ay, by) + 7) / 8 + pad + 1);
    QPainter sp(&s.image);
    sp.setRenderHint(QPainter::Antialiasing);
    sp.setPen(qpen);
    sp.drawLine(QPointF(ax / 8.0, ay / 8.0), QPointF(bx / 8.0, by / 8.0));
    sp.end();
    it = cache_->sprites.emplace(key_, Finished(std::move(s))).first;
  }
  Blit(it->second, ox, oy);
}

void QPainterCanvas::FillEllipse(const Rect &r, Colour c) {
  const QRectF q(QPointF(ScaleX(r.left), ScaleY(r.top)), QPointF(ScaleX(r.right), ScaleY(r.bottom)));
  const auto draw = [&](QPainter &p, const QRectF &at) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(c));
    p.drawEllipse(at);
  };
  if (!own_) {
    p_->save();
    draw(*p_, q);
    p_->restore();
    return;
  }
  key_.assign(1, 'E');
  AppendKey(key_, {static_cast<long long>(c)});
  DrawShape(q, draw);
}

void QPainterCanvas::RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) {
  const int w = PenPixels(pen);
  const double rx = cornerWidth * 0.5 * m_.num / m_.den, ry = cornerHeight * 0.5 * m_.num / m_.den;
  const QRectF q(QPointF(ScaleX(r.left), ScaleY(r.top)), QPointF(ScaleX(r.right), ScaleY(r.bottom)));
  const auto draw = [&](QPainter &p, const QRectF &at) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ToQColor(pen.colour), w));
    p.setBrush(ToQColor(fill));
    // The outline stays inside the rectangle.
    p.drawRoundedRect(at.adjusted(w / 2.0, w / 2.0, -w / 2.0, -w / 2.0), rx, ry);
  };
  if (!own_) {
    p_->save();
    draw(*p_, q);
    p_->restore();
    return;
  }
  key_.assign(1, 'R');
  AppendKey(key_, {static_cast<long long>(pen.colour), static_cast<long long>(fill), w, Eighths(rx), Eighths(ry)});
  DrawShape(q, draw);
}

void QPainterCanvas::DrawShape(const QRectF &q, const std::function<void(QPainter &, const QRectF &)> &draw) {
  // Shapes are cached as small pictures keyed by their style and their position within a
  // pixel (in eighths), so every further copy is a blit.
  const int ox = static_cast<int>(std::floor(q.left())) - 1, oy = static_cast<int>(std::floor(q.top())) - 1;
  const int x0 = Eighths(q.left() - ox), y0 = Eighths(q.top() - oy), x1 = Eighths(q.right() - ox),
            y1 = Eighths(q.bottom() - oy);
  key_ += '@';
  AppendKey(key_, {x0, y0, x1, y1});
  auto it = cache_->sprites.find(key_);
  if (it == cache_->sprites.end()) {
    Sprite s;
    s.image = TransparentImage(x1 / 8 + 2, y1 / 8 + 2);
    QPainter sp(&s.image);
    draw(sp, QRectF(QPointF(x0 / 8.0, y0 / 8.0), QPointF(x1 / 8.0, y1 / 8.0)));
    sp.end();
    it = cache_->sprites.emplace(key_, Finished(std::move(s))).first;
  }
  Blit(it->second, ox, oy);
}

void QPainterCanvas::AppendFontKey(std::string &key, const Font &f) const {
  key += scaleKey_;
  key += f.family;
  key += '\x1f';
  AppendKey(key, {f.height, f.weight, f.italic, f.underline});
}

const QPainterCanvas::FontEntry &QPainterCanvas::FontFor(const Font &font) const {
  std::string key;
  AppendFontKey(key, font);
  auto it = cache_->fonts.find(key);
  if (it == cache_->fonts.end()) {
    FontEntry e;
    e.font = ToQFont(font, MulDiv(font.height, m_.num, m_.den));
    e.height = QFontMetrics(e.font).height();
    it = cache_->fonts.emplace(key, std::move(e)).first;
  }
  return it->second;
}

const QtDrawCache::Sprite &QPainterCanvas::TextSprite(const Font &font, std::string_view utf8, Colour c) {
  key_.assign(1, 'T');
  AppendFontKey(key_, font);
  AppendKey(key_, {static_cast<long long>(c)});
  key_.append(utf8);
  auto it = cache_->sprites.find(key_);
  if (it != cache_->sprites.end()) return it->second;
  const FontEntry &f = FontFor(font);
  const QString text = ToQString(utf8);
  const QFontMetrics fm(f.font);
  Sprite s;
  s.width = fm.horizontalAdvance(text);
  // Room for overhangs beyond the advance and below the descent.
  const int margin = f.height / 4 + 2;
  s.image = TransparentImage(s.width + 2 * margin, f.height + 2 * margin);
  {
    QPainter sp(&s.image);
    sp.setFont(f.font);
    sp.setPen(ToQColor(c));
    sp.drawText(QPoint(margin, margin + fm.ascent()), text);
  }
  // The ink's box: the font's own glyph boxes are too coarse to centre a "+" or a digit in a
  // small cell, and a picture trimmed to it is quicker to copy.
  int x0 = s.image.width(), x1 = 0, y0 = s.image.height(), y1 = 0;
  for (int y = 0; y < s.image.height(); ++y) {
    const QRgb *row = reinterpret_cast<const QRgb *>(s.image.constScanLine(y));
    for (int x = 0; x < s.image.width(); ++x)
      if (qAlpha(row[x]) > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y + 1);
      }
  }
  if (x1 <= x0) {  // no ink at all (a space): centre the line
    x0 = y0 = margin;
    x1 = margin + 1;
    y1 = margin + f.height;
    s.image = TransparentImage(1, 1);
  } else {
    s.image = s.image.copy(x0, y0, x1 - x0, y1 - y0);
  }
  // Offsets from the start of the text's line: its left end and its top.
  s.dx = x0 - margin;
  s.dy = y0 - margin;
  s.inkTop = s.dy;
  s.inkBottom = y1 - margin;
  return cache_->sprites.emplace(key_, Finished(std::move(s))).first->second;
}

void QPainterCanvas::Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) {
  if (utf8.empty()) return;
  const QRect q = MapRect(r);
  if (q.isEmpty()) return;
  const Sprite &s = TextSprite(font, utf8, c);
  // Centred by advance across and by ink down, so that digits sit in the middle of the cell
  // whatever the font's ascent and descent.
  const int x = q.left() + (q.width() - s.width) / 2;
  const int y = q.top() + (q.height() - (s.inkBottom - s.inkTop)) / 2 - s.inkTop;
  const bool overflows = s.width > q.width() || s.inkBottom - s.inkTop > q.height();
  if (own_) {
    Blit(s, x, y, overflows ? &q : nullptr);
    return;
  }
  if (overflows) {
    p_->save();
    p_->setClipRect(q, clip_ ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  const FontEntry &f = FontFor(font);
  p_->setFont(f.font);
  p_->setPen(ToQColor(c));
  p_->drawText(QPoint(x, y + QFontMetrics(f.font).ascent()), ToQString(utf8));
  if (overflows) p_->restore();
}

void QPainterCanvas::DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) {
  const QRect q = MapRect(r);
  if (q.isEmpty() || image.width <= 0 || image.height <= 0 ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height)
    return;
  key_.assign(1, 'I');
  AppendKey(key_, {reinterpret_cast<long long>(&image), q.width(), q.height(), mirrorX, mirrorY});
  auto it = cache_->sprites.find(key_);
  if (it == cache_->sprites.end()) {
    QImage im(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) im.setPixel(x, y, image.pixels[static_cast<size_t>(y * image.width + x)]);
    Sprite s;
    s.image = im.mirrored(mirrorX, mirrorY)
                  .scaled(q.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    it = cache_->sprites.emplace(key_, Finished(std::move(s))).first;
  }
  Blit(it->second, q.left(), q.top());
}

Size QPainterCanvas::MeasureText(std::string_view utf8, const Font &font) const {
  const FontEntry &f = FontFor(font);
  const QFontMetrics fm(f.font);
  const int w = fm.horizontalAdvance(ToQString(utf8));
  return {MulDiv(w, m_.den, m_.num), MulDiv(f.height, m_.den, m_.num)};
}

void RedrawInBands(const PuzzleRenderer &renderer, QImage &image, const CanvasMapping &m, const Rect &rect,
                   std::vector<QtDrawCache> &caches, int threads) {
  const int top = std::max(MulDiv(m.originY - rect.top, m.num, m.den) - m.deviceY, 0);
  const int bottom = std::min(MulDiv(m.originY - rect.bottom, m.num, m.den) - m.deviceY, image.height());
  if (bottom <= top) return;
  // Bands of fewer than 64 rows are not worth a thread.
  const int n = std::clamp(std::min(threads, (bottom - top) / 64), 1, 64);
  if (caches.size() < static_cast<size_t>(n)) caches.resize(static_cast<size_t>(n));
  if (n == 1) {
    QPainterCanvas canvas(image, m, &caches[0]);
    renderer.RedrawRect(canvas, rect);
    return;
  }
  uchar *bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  // A band's rectangle reaches one device pixel (in logical units, rounded up) into its
  // neighbours; the band's own image keeps the drawing inside it, and what a rounding leaves
  // to a neighbour the neighbour draws.
  const int slack = (m.den + m.num - 1) / m.num + 1;
  const auto logicalY = [&](int row) { return m.originY - static_cast<int>(int64_t{row + m.deviceY} * m.den / m.num); };
  std::vector<std::thread> workers;
  for (int i = 0; i < n; ++i) {
    const int y0 = top + (bottom - top) * i / n, y1 = top + (bottom - top) * (i + 1) / n;
    workers.emplace_back([&, i, y0, y1] {
      // Each band is an image of its own over the same pixels, with its own painter.
      QImage band(bits + y0 * stride, image.width(), y1 - y0, stride, image.format());
      CanvasMapping bm = m;
      bm.deviceY += y0;
      const Rect part{rect.left, std::max(rect.bottom, logicalY(y1) - slack), rect.right,
                      std::min(rect.top, logicalY(y0) + slack)};
      QPainterCanvas canvas(band, bm, &caches[static_cast<size_t>(i)]);
      renderer.RedrawRect(canvas, part);
    });
  }
  for (std::thread &t : workers) t.join();
}

Size QtTextMeasurer::MeasureText(std::string_view utf8, const Font &font) const {
  const QFont f = ToQFont(font, MulDiv(font.height, dpi_, kTwipsPerInch));
  const QFontMetrics fm(f);
  const int w = fm.horizontalAdvance(ToQString(utf8));
  return {PixelsToTwips(w, dpi_), PixelsToTwips(fm.height(), dpi_)};
}

}  // namespace quadrill
