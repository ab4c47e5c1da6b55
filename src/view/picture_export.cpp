// Picture exports of the printed form through the std-only writers.
#include "view/picture_export.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "view/emf_canvas.h"
#include "view/puzzle_renderer.h"
#include "view/svg_canvas.h"
#include "view/wmf_canvas.h"

namespace quadrill {

std::optional<PictureFormat> PictureFormatFromPath(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
  const std::string_view ext = path.substr(dot + 1);
  std::string lower(ext);
  for (char &c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "emf") return PictureFormat::Emf;
  if (lower == "emf" || lower == "wmf") return PictureFormat::Wmf;
  if (lower == "bmp") return PictureFormat::Bmp;
  if (lower == "png") return PictureFormat::Png;
  if (lower == "svg") return PictureFormat::Svg;
  if (lower == "pdf") return PictureFormat::Pdf;
  return std::nullopt;
}

std::vector<Colour> BmpColourTable(const PuzzleModel &model, const PuzzleStyle &style) {
  std::vector<Colour> table(model.palette.begin(), model.palette.end());
  for (Colour c : {style.highlightLine.colour, style.frameLine.colour, style.gridLine.colour,
                   style.pictureFrameLine.colour, style.numbersBackColor, style.backgroundColor, style.textColor1,
                   style.textColor2})
    table.push_back(c & 0xFFFFFF);
  return table;
}

PuzzleLayout ExportLayout(const PrintSource &source, int zoom, const TextMeasurer &measurer) {
  PuzzleLayout layout;
  RecalcLayout(layout, LayoutInput::Of(source.model, source.style, zoom, pane::Whole), measurer);
  return layout;
}

RasterCanvas RasterPicture(const PrintSource &source, const TextMeasurer &measurer, int zoom, PuzzleLayout *layoutOut) {
  const PuzzleLayout layout = ExportLayout(source, zoom, measurer);
  const int w = std::max(1, source.resources.frame.width);  // screen pixels
  const int width = layout.ToPixels(layout.totalSize.cx - 2 * layout.cellSize) + w;
  const int height = layout.ToPixels(layout.totalSize.cy - 2 * layout.cellSize) + w;
  RasterMapping map{kScreenDpi, kTwipsPerInch, layout.cellSize, layout.totalSize.cy - layout.cellSize, w / 2, w / 2};
  RasterCanvas canvas(width, height, source.model.palette[15], measurer, map);
  DrawPrintForm(canvas, source, layout, {0, 0});
  if (layoutOut) *layoutOut = layout;
  return canvas;
}

std::vector<uint8_t> BmpPicture(const PrintSource &source, const TextMeasurer &measurer, bool gradientsAvailable,
                                int zoom) {
  const RasterCanvas canvas = RasterPicture(source, measurer, zoom);
  const bool sixteen = source.style.numbersGradient != 0 && gradientsAvailable;
  return EncodeBmp(canvas.Width(), canvas.Height(), canvas.Pixels(), BmpColourTable(source.model, source.style),
                   sixteen);
}

std::vector<uint8_t> SvgPicture(const PrintSource &source, const TextMeasurer &measurer, int zoom,
                                std::string_view title, std::string_view description) {
  const PuzzleLayout layout = ExportLayout(source, zoom, measurer);
  const int w = std::max(1, source.resources.frame.width);  // screen pixels
  const int width = layout.ToPixels(layout.totalSize.cx - 2 * layout.cellSize) + w;
  const int height = layout.ToPixels(layout.totalSize.cy - 2 * layout.cellSize) + w;
  RasterMapping map{kScreenDpi, kTwipsPerInch, layout.cellSize, layout.totalSize.cy - layout.cellSize, w / 2, w / 2};
  SvgCanvas canvas(width, height, source.model.palette[15], measurer, map);
  canvas.SetTitle(title);
  canvas.SetDescription(description);
  DrawPrintForm(canvas, source, layout, {0, 0});
  const std::string text = canvas.Finish();
  return std::vector<uint8_t>(text.begin(), text.end());
}

int MetafileUnitScale(Size total) {
  const int extent = std::max(total.cx, total.cy);
  for (int k : {1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 15, 16, 18, 20, 24, 30, 32, 36, 40, 45, 48})
    if (extent / k <= 32000) return k;
  return 60;
}

std::vector<uint8_t> PlaceableMetafile(const PrintSource &source, int zoom, const TextMeasurer &measurer) {
  const PuzzleLayout layout = ExportLayout(source, zoom, measurer);
  const int scale = MetafileUnitScale(layout.totalSize);
  WmfCanvas canvas(measurer, WmfMapping{0, layout.totalSize.cy, scale});
  // The renderer's pens are in the layout's twips; half the main frame's pen lies outside.
  PuzzleViewState view;
  const RenderScene scene{source.model, source.style, source.resources, layout, view, false, false, true, {}};
  const int half = PuzzleRenderer(scene).Pens().frame.width / 2;
  canvas.SetWindow(layout.Inner().Inflate(half));
  DrawPrintForm(canvas, source, layout, {0, 0});
  std::vector<uint8_t> bytes = PlaceableHeader(layout.cellSize / scale, layout.cellSize / scale,
                                               (layout.totalSize.cx - layout.cellSize) / scale,
                                               (layout.totalSize.cy - layout.cellSize) / scale, kTwipsPerInch / scale);
  const std::vector<uint8_t> body = canvas.Finish();
  bytes.insert(bytes.end(), body.begin(), body.end());
  return bytes;
}

std::vector<uint8_t> EnhancedMetafile(const PrintSource &source, const PrintSettings &settings, Size page,
                                      const TextMeasurer &measurer) {
  const PrintedPage laid = LayOutPage(source, settings, page, measurer);
  EmfCanvas canvas(measurer, page, page.cy);
  DrawPage(canvas, source, laid);
  return canvas.Finish();
}

}  // namespace quadrill

namespace quadrill {

std::vector<uint8_t> EnhancedMetafileAtZoom(const PrintSource &source, int zoom, const TextMeasurer &measurer) {
  const PuzzleLayout layout = ExportLayout(source, zoom, measurer);
  EmfCanvas canvas(measurer, layout.totalSize, layout.totalSize.cy);
  DrawPrintForm(canvas, source, layout, {0, 0});
  return canvas.Finish();
}

}  // namespace quadrill
