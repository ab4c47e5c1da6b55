// Cell size, total size, hit tests, zoom rules and pane placement of the puzzle view.
#include "view/puzzle_layout.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "formats/codepage1251.h"

namespace quadrill {

Font FontFromRecord(const FontRecord &record, int height) {
  const auto &name = record.faceName;
  const size_t length = std::find(name.begin(), name.end(), '\0') - name.begin();
  Font f;
  f.family = Cp1251ToUtf8(std::string_view(name.data(), length));
  f.height = height;
  f.weight = record.weight;
  f.italic = record.italic != 0;
  f.underline = record.underline != 0;
  return f;
}

LayoutInput LayoutInput::Of(const PuzzleModel &model, const PuzzleStyle &style, int zoomPercent, int paneKind,
                            int dpi) {
  LayoutInput in;
  in.width = model.width;
  in.height = model.height;
  in.rowClueSlots = model.rowClueSlots;
  in.colClueSlots = model.colClueSlots;
  in.font = style.numbersFont;
  in.zoomPercent = zoomPercent;
  in.paneKind = paneKind;
  in.dpi = dpi;
  return in;
}

namespace {

// |2 h / 5| + the larger extent of "00": the cell holds two digits with a margin of a fifth
// of the font height on each side.
int CellSizeFor(int fontHeight, Size extent) {
  return std::abs(2 * fontHeight / 5) + std::max(extent.cx, extent.cy);
}

}  // namespace

bool RecalcLayout(PuzzleLayout &layout, const LayoutInput &in, const TextMeasurer &measurer) {
  const int dpi = in.dpi > 0 ? in.dpi : kScreenDpi;
  const int W = std::max(in.width, 1), H = std::max(in.height, 1);
  const int L = std::max(in.rowClueSlots, 0), T = std::max(in.colClueSlots, 0);
  // The record's height counts screen pixels; the measurement is made in twips either way.
  const int heightTwips = PixelsToTwips(in.font.height, dpi);
  const Size extent = measurer.MeasureText("00", FontFromRecord(in.font, heightTwips));

  int cellSize = 0, fontHeight = 0;
  Size total;
  if (in.paneKind == pane::Thumbnail) {
    fontHeight = in.font.height;
    const int measured = CellSizeFor(fontHeight, {TwipsToPixels(extent.cx, dpi), TwipsToPixels(extent.cy, dpi)});
    // Sized to fit the corner region of the other panes.
    cellSize = std::max(std::min(measured * (T + 1) / H, measured * (L + 1) / W), kMinThumbnailCell);
    total = {W * cellSize + 2, H * cellSize + 2};
  } else {
    const int zoom = std::max(in.zoomPercent, kMinZoom);
    fontHeight = MulDiv(heightTwips, zoom, 100);
    // At least one unit, so that a degenerate font cannot give an empty lattice.
    cellSize = std::max(MulDiv(CellSizeFor(heightTwips, extent), zoom, 100), 1);
    total = {cellSize * (L + W + 2), cellSize * (T + H + 2)};
  }

  const Font viewFont = FontFromRecord(in.font, fontHeight);
  const bool changed =
      viewFont != layout.viewFont || total != layout.totalSize || cellSize != layout.cellSize || dpi != layout.dpi;

  layout.paneKind = in.paneKind;
  layout.W = W;
  layout.H = H;
  layout.L = L;
  layout.T = T;
  layout.dpi = dpi;
  layout.cellSize = cellSize;
  layout.totalSize = total;
  layout.fontHeight = fontHeight;
  layout.viewFont = viewFont;
  layout.heavyFont = viewFont;
  layout.heavyFont.weight = 900;
  layout.heavyFont.italic = false;
  layout.underlinedFont = viewFont;
  layout.underlinedFont.underline = true;

  const int c = cellSize;
  switch (in.paneKind) {
    case pane::Grid:
      layout.scrollSize = {total.cx - c * (L + 1), total.cy - c * (T + 1)};
      break;
    case pane::ColumnClues:
      layout.scrollSize = {total.cx - c * (L + 1), c * (T + 1)};
      break;
    case pane::RowClues:
      layout.scrollSize = {c * (L + 1), total.cy - c * (T + 1)};
      break;
    default:
      layout.scrollSize = total;
      break;
  }
  return changed;
}

ViewHit HitTest(const PuzzleLayout &l, Point p) {
  ViewHit hit;
  const int c = l.cellSize;
  if (l.InPixels() || c <= 0 || p.x < 0 || p.x >= l.totalSize.cx || p.y <= 0 || p.y > l.totalSize.cy) return hit;
  const int col = p.x / c;
  const int row = (l.totalSize.cy - p.y) / c;  // lattice row from the top
  const bool marginCol = col == 0 || col >= l.L + l.W + 1;
  const bool marginRow = row == 0 || row >= l.T + l.H + 1;
  if (marginCol || marginRow) {
    hit.region = HitRegion::Margin;
    return hit;
  }
  const bool clueCol = col <= l.L, clueRow = row <= l.T;
  if (clueCol && clueRow) {
    hit.region = HitRegion::Corner;
  } else if (clueCol) {
    hit.region = HitRegion::RowClues;
    hit.row = hit.line = row - l.T - 1;
    hit.slot = l.L - col;
  } else if (clueRow) {
    hit.region = HitRegion::ColumnClues;
    hit.col = hit.line = col - l.L - 1;
    hit.slot = l.T - row;
  } else {
    hit.region = HitRegion::Grid;
    hit.row = row - l.T - 1;
    hit.col = col - l.L - 1;
  }
  return hit;
}

std::optional<CellPos> HitCell(const PuzzleLayout &l, Point p, bool solverRunning) {
  if (solverRunning || l.InPixels()) return std::nullopt;
  const int c = l.cellSize;
  if (p.x < c * (l.L + 1) || p.x >= l.totalSize.cx - c || p.y <= c || p.y > c * (l.H + 1)) return std::nullopt;
  return CellPos{(c * (l.H + 1) - p.y) / c, (p.x - c * (l.L + 1)) / c};
}

int ZoomIn(int zoom) {
  return zoom >= kMaxZoom ? zoom : std::min(zoom + kZoomStep, kMaxZoom);
}

int ZoomOut(int zoom) {
  return std::max(zoom - kZoomStep, kMinZoom);
}

int FitZoom(Size client, Size total) {
  if (total.cx <= 0 || total.cy <= 0) return 100;
  const int64_t zx = int64_t{client.cx} * 100 / total.cx;
  const int64_t zy = int64_t{client.cy} * 100 / total.cy;
  return static_cast<int>(std::clamp<int64_t>(std::min(zx, zy), kMinZoom, 1'000'000));
}

int FitZoomAfterSolving(Size client, Size total) {
  if (total.cx <= client.cx && total.cy <= client.cy) return 100;
  return std::min(FitZoom(client, total), 100);
}

Point PanePlacement(const PuzzleLayout &l, Size window) {
  const int picW = l.ToPixels(l.totalSize.cx), picH = l.ToPixels(l.totalSize.cy);
  const int clueW = l.ToPixels(l.cellSize * (l.L + 1)), clueH = l.ToPixels(l.cellSize * (l.T + 1));
  const auto centred = [](int picture, int win) { return picture < win ? (win - picture) / 2 : 0; };
  switch (l.paneKind) {
    case pane::Grid:
      return {-clueW, -clueH};
    case pane::ColumnClues:
      return {-clueW, clueH < window.cy ? window.cy - clueH : 0};
    case pane::RowClues:
      return {clueW < window.cx ? window.cx - clueW : 0, -clueH};
    default:
      return {centred(picW, window.cx), centred(picH, window.cy)};
  }
}

GridRect VisibleGridCells(const PuzzleLayout &l, Point scroll, Size client) {
  const int c = l.cellSize;
  if (c <= 0 || l.InPixels()) return {};
  const int x0 = PixelsToTwips(scroll.x, l.dpi), y0 = PixelsToTwips(scroll.y, l.dpi);
  const int x1 = PixelsToTwips(scroll.x + client.cx, l.dpi), y1 = PixelsToTwips(scroll.y + client.cy, l.dpi);
  GridRect r;
  r.left = std::clamp(x0 / c - 1, 0, l.W);
  r.top = std::clamp(y0 / c - 1, 0, l.H);
  r.right = std::clamp((x1 + c - 1) / c + 1, 0, l.W);
  r.bottom = std::clamp((y1 + c - 1) / c + 1, 0, l.H);
  return r;
}

}  // namespace quadrill
