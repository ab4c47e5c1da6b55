// EmfCanvas: a Canvas that records an enhanced metafile (EMF) of our own writing.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "view/byte_writer.h"
#include "view/canvas.h"

namespace quadrill {

inline constexpr char kEmfDescription[] = "Mosaicor Puzzle enhanced metafile ";

// Record types of the enhanced metafile that the writer uses.
namespace emr {
constexpr uint32_t Header = 1, Polygon16 = 86, SetBkMode = 18, SetTextAlign = 22, SetTextColor = 24, SetBkColor = 25,
                   MoveToEx = 27, IntersectClipRect = 30, SaveDc = 33, RestoreDc = 34, SelectObject = 37,
                   CreateBrushIndirect = 39, DeleteObject = 40, Ellipse = 42, Rectangle = 43, RoundRect = 44,
                   LineTo = 54, ExtCreateFontIndirectW = 82, ExtTextOutW = 84, ExtCreatePen = 95,
                   GradientFill = 118, Eof = 14;
}

// The device units of the metafile are twips with y growing downward: logical (x, y) lands on
// (x - originX, pageTop - y). The reference device is a page of `page` twips (szlDevice), so
// 1440 device units make an inch.
class EmfCanvas : public Canvas {
 public:
  EmfCanvas(const TextMeasurer &measurer, Size page, int pageTop, int originX = 0);

  void SetClip(std::optional<Rect> clip) override;
  void FillRect(const Rect &r, Colour c) override;
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override;
  void Line(Point a, Point b, const Pen &pen, Colour gap) override;
  void FillEllipse(const Rect &r, Colour c) override;
  void RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) override;
  void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) override;
  // The margin icons are no part of the printed form: the metafile draws no images.
  void DrawImage(const Rect &, const Image &, bool, bool) override {}
  Size MeasureText(std::string_view utf8, const Font &font) const override { return m_.MeasureText(utf8, font); }
  // A filled polygon without outline.
  void Polygon(const std::vector<Point> &points, Colour fill);

  // The whole file: header (bounds of everything drawn), the records, the end record.
  std::vector<uint8_t> Finish();

 private:
  struct DcState {
    int pen = 0, brush = 0, font = 0;  // 0: not known
    std::optional<Colour> textColour, bkColour;
    int bkMode = 0;
  };
  void Begin(uint32_t type);
  // A rectangle or ellipse record filled with the colour and drawn without an outline.
  void FilledBox(uint32_t type, const Rect &r, Colour c);
  void End();
  int MapX(int x) const { return x - originX_; }
  int MapY(int y) const { return pageTop_ - y; }
  void Touch(int x0, int y0, int x1, int y1);
  void DeviceRect(const Rect &r, int &l, int &t, int &rr, int &b) const;
  void SelectPen(const Pen &pen);
  void SelectNullPen();
  void SelectBrush(Colour c);
  void SelectNullBrush();
  void SelectFont(const Font &font);
  void Select(int &current, int handle);
  void BkMode(int mode);
  void BkColour(Colour c);
  void TextColour(Colour c);

  const TextMeasurer &m_;
  Size page_;
  int pageTop_, originX_;
  ByteWriter w_;
  size_t recordStart_ = 0;
  uint32_t records_ = 0;
  int handles_ = 0;
  std::map<std::tuple<int, int, uint32_t>, int> pens_;
  std::map<uint32_t, int> brushes_;
  std::map<std::tuple<std::string, int, int, bool, bool>, int> fonts_;
  DcState dc_;
  std::vector<DcState> saved_;
  bool clipped_ = false;
  bool anyDrawn_ = false;
  int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

}  // namespace quadrill
