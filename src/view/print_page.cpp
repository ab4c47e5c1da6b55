// The printed page: header text, zoom, placement, and the drawing of header and puzzle.
#include "view/print_page.h"

#include <algorithm>

#include "view/offset_canvas.h"
#include "view/puzzle_renderer.h"

namespace quadrill {

std::string PrintHeaderText(const PrintSettings &s) {
  std::string text;
  if (s.printFileName && !s.fileNameText.empty()) text += s.fileNameText + " ";
  if (s.printSize) text += "(" + s.sizeText + ") ";
  if (s.printDate) text += s.dateText;
  if (s.printComment) {
    if (!text.empty()) text += "\n";
    text += s.commentText;
  }
  if (!text.empty()) text += "\n";
  return text;
}

Font PrintHeaderFont() {
  return Font{"Arial", -MulDiv(7, kTwipsPerInch, 72), 0, false, false};
}

int PrintZoom(Size page, int header, Size total, int cell, bool scaleToPage) {
  if (total.cx <= 0 || total.cy + header <= 0) return 100;
  const int zx = static_cast<int>(int64_t{page.cx} * 100 / total.cx);
  const int zy = static_cast<int>(int64_t{page.cy} * 100 / (header + total.cy));
  int z = 100;
  if (scaleToPage) {
    z = std::min(zx, zy);
  } else {
    const bool fitsX = total.cx - 2 * cell <= page.cx;
    const bool fitsY = total.cy - 2 * cell + header <= page.cy;
    z = std::min(fitsX ? 100 : zx, fitsY ? 100 : zy);
  }
  return std::max(z, 1);
}

Point PlacementOffset(int placement, Size page, Size total, int header) {
  const int column = std::clamp(placement, 0, 8) / 3, row = std::clamp(placement, 0, 8) % 3;
  const int freeX = page.cx - total.cx, freeY = page.cy - total.cy - header;
  return {column == 0 ? 0 : column == 1 ? freeX / 2 : freeX, row == 0 ? 0 : row == 1 ? freeY / 2 : freeY};
}

std::vector<std::string> WrapText(std::string_view text, const Font &font, int width, const TextMeasurer &measurer) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view paragraph = text.substr(start, end - start);
    std::string line;
    size_t at = 0;
    bool any = false;
    while (at <= paragraph.size()) {
      size_t space = paragraph.find(' ', at);
      if (space == std::string_view::npos) space = paragraph.size();
      const std::string word(paragraph.substr(at, space - at));
      const std::string tried = line.empty() && !any ? word : line + " " + word;
      if (any && measurer.MeasureText(tried, font).cx > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = tried;
      }
      any = true;
      at = space + 1;
    }
    // Trailing spaces of the header ("name ") do not count.
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::string SuggestedExportName(const std::string &title, bool inMainWindow) {
  if (!inMainWindow) return title;
  size_t cut = title.find('.');
  if (cut == std::string::npos) cut = title.find('{');
  return cut == std::string::npos ? title : title.substr(0, cut);
}

bool IsEnhancedMetafilePath(std::string_view path) {
  const size_t slash = path.find_last_of('/');
  const size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return false;
  return path.substr(dot + 1) == "emf";
}

PrintedPage LayOutPage(const PrintSource &source, const PrintSettings &settings, Size page,
                       const TextMeasurer &measurer) {
  PrintedPage out;
  const Font font = PrintHeaderFont();
  const std::string header = PrintHeaderText(settings);
  int headerWidth = 0;
  if (!header.empty()) {
    out.headerLines = WrapText(header, font, page.cx, measurer);
    const int lineHeight = measurer.MeasureText("0", font).cy;
    out.header = lineHeight * static_cast<int>(out.headerLines.size());
    for (const std::string &line : out.headerLines)
      headerWidth = std::max(headerWidth, measurer.MeasureText(line, font).cx);
  }
  PuzzleLayout at100;
  RecalcLayout(at100, LayoutInput::Of(source.model, source.style, 100, pane::Whole), measurer);
  out.zoom = PrintZoom(page, out.header, at100.totalSize, at100.cellSize, settings.scaleToPage);
  RecalcLayout(out.layout, LayoutInput::Of(source.model, source.style, out.zoom, pane::Whole), measurer);
  const Size total = out.layout.totalSize;
  out.offset = PlacementOffset(settings.placement, page, total, out.header);
  const int blockTop = page.cy - out.offset.y;
  out.puzzle = {out.offset.x, blockTop - out.header - total.cy, out.offset.x + total.cx, blockTop - out.header};
  if (out.header > 0) {
    out.headerRect = headerWidth < total.cx ? Rect{out.offset.x, blockTop - out.header, out.offset.x + total.cx, blockTop}
                                            : Rect{0, blockTop - out.header, page.cx, blockTop};
  }
  return out;
}

void DrawPage(Canvas &canvas, const PrintSource &source, const PrintedPage &page) {
  if (!page.headerLines.empty()) {
    const Font font = PrintHeaderFont();
    const int lineHeight = page.header / static_cast<int>(page.headerLines.size());
    int top = page.headerRect.top;
    canvas.SetClip(std::nullopt);
    for (const std::string &line : page.headerLines) {
      if (!line.empty()) canvas.Text({page.headerRect.left, top - lineHeight, page.headerRect.right, top}, line, font, 0);
      top -= lineHeight;
    }
  }
  DrawPrintForm(canvas, source, page.layout, {page.puzzle.left, page.puzzle.bottom});
}

void DrawPrintForm(Canvas &canvas, const PrintSource &source, const PuzzleLayout &layout, Point origin) {
  PuzzleViewState view;
  view.zoomPercent = 100;
  view.showGrid = source.showGrid;
  view.variantIndex = source.variantIndex;
  RenderOptions options;
  options.showCrosshair = false;
  const RenderScene scene{source.model, source.style, source.resources, layout, view,
                          source.model.solvingMode, false, true, options};
  const PuzzleRenderer renderer(scene);
  OffsetCanvas moved(canvas, origin);
  renderer.DrawPrintForm(moved);
}

}  // namespace quadrill
