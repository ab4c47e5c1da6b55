// QPainterCanvas: the Canvas on Qt, drawing into a QImage (the off-screen picture) or through any
// QPainter (widgets, printers), and the text measurement on QFontMetrics.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QStaticText>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "view/canvas.h"
#include "view/puzzle_layout.h"

namespace quadrill {

class PuzzleRenderer;

// Logical units to device pixels: px = (x - originX) * num / den - deviceX and
// (originY - y) * num / den - deviceY, rounded to nearest, so that neighbouring rectangles share
// their edges exactly.
struct CanvasMapping {
  int num = kScreenDpi;
  int den = kTwipsPerInch;
  int originX = 0;
  int originY = 0;  // the logical y of the device's top edge (y grows up)
  int deviceX = 0;
  int deviceY = 0;

  // The whole picture of a layout: twips at its dpi, or pixels in the thumbnail pane. A device
  // of `deviceDpi` dots per inch (0: the layout's own dpi) counts more pixels than the layout's
  // screen pixels: a high-density screen's picture is drawn at its own resolution.
  static CanvasMapping ForLayout(const PuzzleLayout &layout, int deviceDpi = 0);

  int X(int x) const { return MulDiv(x - originX, num, den) - deviceX; }
  int Y(int y) const { return MulDiv(originY - y, num, den) - deviceY; }
  // A logical rectangle in device pixels.
  QRect Map(const Rect &r) const {
    const int x0 = X(r.left), x1 = X(r.right), y0 = Y(r.top), y1 = Y(r.bottom);
    return QRect(x0, y0, x1 - x0, y1 - y0);
  }
  bool operator==(const CanvasMapping &) const = default;
};

QColor ToQColor(Colour c);
// The Qt font for a font whose height is in device pixels (negative: character height).
QFont ToQFont(const Font &font, int pixelHeight);

// An off-screen picture the size of the layout, filled with `fill` (palette colour 15), in the
// pixels of a device of `deviceDpi` (0: the layout's dpi).
QImage MakePictureImage(const PuzzleLayout &layout, Colour fill, int deviceDpi = 0);

// What a canvas prepared for drawing into images (fonts, text and shape pictures, scaled
// icons); a view keeps one beside its off-screen picture so that every redraw reuses them.
// Entries are keyed by the mapping's scale. One cache serves one thread at a time.
struct QtDrawCache {
  struct FontEntry {
    QFont font;
    int height = 0;
  };
  struct Sprite {
    QImage image;  // premultiplied ARGB
    // Where its top-left goes relative to the anchor pixel; for texts, relative to the start
    // of the text's line (its left end and top).
    int dx = 0, dy = 0;
    int width = 0;                          // texts: the advance
    int inkTop = 0, inkBottom = 0;          // texts: the rows the ink covers, from the line's top
    std::vector<std::pair<int, int>> runs;  // per row: the columns [first, second) holding ink
  };
  void Clear() {
    fonts.clear();
    sprites.clear();
  }
  std::unordered_map<std::string, FontEntry> fonts;
  std::unordered_map<std::string, Sprite> sprites;
};

class QPainterCanvas : public Canvas {
 public:
  // Draws through an existing painter, which must outlive the canvas: shapes and text stay
  // vector graphics (printers, previews).
  QPainterCanvas(QPainter &painter, const CanvasMapping &mapping, QtDrawCache *cache = nullptr);
  // Draws into the image: plain fills go straight into its pixels and texts and small shapes
  // are drawn once and copied, so that a large picture redraws quickly.
  QPainterCanvas(QImage &image, const CanvasMapping &mapping, QtDrawCache *cache = nullptr);
  ~QPainterCanvas() override;
  QPainterCanvas(const QPainterCanvas &) = delete;
  QPainterCanvas &operator=(const QPainterCanvas &) = delete;

  void SetClip(std::optional<Rect> clip) override;
  void FillRect(const Rect &r, Colour c) override;
  void FillRegion(std::span<const Rect> rects, Colour c) override;
  void FillRects(std::span<const Rect> rects, std::span<const Colour> colours) override;
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override;
  void Line(Point a, Point b, const Pen &pen, Colour gap) override;
  void FillEllipse(const Rect &r, Colour c) override;
  void RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) override;
  void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) override;
  void DrawImage(const Rect &r, const Image &image, bool mirrorX, bool mirrorY) override;
  Size MeasureText(std::string_view utf8, const Font &font) const override;

  QRect MapRect(const Rect &r) const;
  int MapX(int x) const;
  int MapY(int y) const;
  int PenPixels(const Pen &pen) const;

 private:
  using FontEntry = QtDrawCache::FontEntry;
  using Sprite = QtDrawCache::Sprite;
  void AppendFontKey(std::string &key, const Font &font) const;
  const FontEntry &FontFor(const Font &font) const;
  const Sprite &TextSprite(const Font &font, std::string_view utf8, Colour c);
  double ScaleX(int x) const;
  double ScaleY(int y) const;
  void Fill(const QRect &r, QRgb colour);
  void Blit(const Sprite &s, int x, int y, const QRect *within = nullptr);
  void VectorText(const QRect &q, std::string_view utf8, const Font &font, Colour c);
  // Draws a shape at q (device pixels) through the sprite cache; key_ holds what names
  // everything but the position.
  void DrawShape(const QRectF &q, const std::function<void(QPainter &, const QRectF &)> &draw);

  std::unique_ptr<QPainter> own_;
  QPainter *p_;
  CanvasMapping m_;
  std::optional<QRect> clip_;
  // Drawing straight into the image's pixels: its first row and row length, and the part of it
  // drawing may touch (the image less the clip).
  uchar *bits_ = nullptr;
  qsizetype stride_ = 0;
  QRect device_;          // the image
  QRect limit_;           // the image within the clip
  std::string scaleKey_;  // the mapping's scale, which every font's key starts with
  std::string key_;       // the key being looked up, kept to reuse its memory
  std::unique_ptr<QtDrawCache> ownCache_;
  QtDrawCache *cache_;
};

// Redraws `rect` (logical units) of the picture in horizontal bands, one thread each; every band
// uses its own cache of `caches`, which grows to `threads` entries and is kept for later redraws.
void RedrawInBands(const PuzzleRenderer &renderer, QImage &image, const CanvasMapping &mapping, const Rect &rect,
                   std::vector<QtDrawCache> &caches, int threads);

// Text extents in twips at a screen's dpi, for the layout.
class QtTextMeasurer : public TextMeasurer {
 public:
  explicit QtTextMeasurer(int dpi = kScreenDpi) : dpi_(dpi) {}
  Size MeasureText(std::string_view utf8, const Font &font) const override;

 private:
  int dpi_;
};

}  // namespace quadrill
