// WmfCanvas: a Canvas that records a Windows metafile, written with the placeable header.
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

// Record functions of the Windows metafile that the writer uses.
namespace meta {
constexpr uint16_t Eof = 0x0000, SaveDc = 0x001E, SetBkMode = 0x0102, SetBkColor = 0x0201, SetTextColor = 0x0209,
                   SetWindowOrg = 0x020B, SetWindowExt = 0x020C, LineTo = 0x0213, MoveTo = 0x0214,
                   RestoreDc = 0x0127, SelectObject = 0x012D, SetTextAlign = 0x012E, DeleteObject = 0x01F0,
                   CreatePenIndirect = 0x02FA, CreateFontIndirect = 0x02FB, CreateBrushIndirect = 0x02FC,
                   Polygon = 0x0324, IntersectClipRect = 0x0416, Ellipse = 0x0418, Rectangle = 0x041B,
                   RoundRect = 0x061C, ExtTextOut = 0x0A32;
}
inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// Logical (x, y) lands on ((x - originX) / scale, (originY - y) / scale): twips (or `scale`
// twips) with y growing downward from originY.
struct WmfMapping {
  int originX = 0;
  int originY = 0;
  int scale = 1;
};

class WmfCanvas : public Canvas {
 public:
  WmfCanvas(const TextMeasurer &measurer, const WmfMapping &mapping);

  // The window the picture spans, in logical units (y up).
  void SetWindow(const Rect &logical);
  void SetClip(std::optional<Rect> clip) override;
  void FillRect(const Rect &r, Colour c) override;
  // This metafile has no gradient record: the gradient is drawn as bands of one screen pixel
  // (15 twips), at most 256 of them.
  void GradientFill(const Rect &r, Colour from, Colour to, GradientAxis axis) override;
  void Line(Point a, Point b, const Pen &pen, Colour gap) override;
  void FillEllipse(const Rect &r, Colour c) override;
  void RoundRect(const Rect &r, int cornerWidth, int cornerHeight, const Pen &pen, Colour fill) override;
  void Text(const Rect &r, std::string_view utf8, const Font &font, Colour c) override;
  // The printed form draws no images; neither does the metafile.
  void DrawImage(const Rect &, const Image &, bool, bool) override {}
  Size MeasureText(std::string_view utf8, const Font &font) const override { return m_.MeasureText(utf8, font); }
  void Polygon(const std::vector<Point> &points, Colour fill);

  // The metafile (its 18-byte header, the records and the end record) without the placeable header.
  std::vector<uint8_t> Finish();

 private:
  struct DcState {
    int pen = -1, brush = -1, font = -1;
    std::optional<Colour> textColour, bkColour;
    int bkMode = 0;
  };
  void Record(uint16_t function, std::initializer_list<int> params);
  void Begin(uint16_t function);
  void End();
  int X(int x) const { return (x - map_.originX) / map_.scale; }
  int Y(int y) const { return (map_.originY - y) / map_.scale; }
  int Len(int d) const { return d / map_.scale; }
  int NewObject();
  void SelectPen(int style, int width, Colour c);
  void SelectBrush(bool hollow, Colour c);
  void SelectFont(const Font &font);
  void Select(int &current, int index);
  void BkMode(int mode);
  void BkColour(Colour c);
  void TextColour(Colour c);

  const TextMeasurer &m_;
  WmfMapping map_;
  ByteWriter w_;
  size_t recordStart_ = 0;
  uint32_t maxRecord_ = 3;
  int objects_ = 0;
  std::map<std::tuple<int, int, uint32_t>, int> pens_;
  std::map<std::pair<bool, uint32_t>, int> brushes_;
  std::map<std::tuple<std::string, int, int, bool, bool>, int> fonts_;
  DcState dc_;
  std::vector<DcState> saved_;
  bool clipped_ = false;
};

// The 22-byte placeable header: key, handle 0, bounding box, units per inch, reserved 0 and
// the XOR of the ten words before the checksum.
std::vector<uint8_t> PlaceableHeader(int left, int top, int right, int bottom, int unitsPerInch);

}  // namespace quadrill
