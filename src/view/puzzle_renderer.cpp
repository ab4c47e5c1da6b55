// Drawing of the puzzle picture: backgrounds, margin marks, clues, cells, lines, frames,
// the cross-hair with its highlighted clue strips, and the thumbnail pane.
#include "view/puzzle_renderer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "view/margin_icons.h"
#include "view/render_pens.h"

namespace quadrill {

std::optional<HintLine> FindHintLine(const Grid *grid, int width, int height, bool hintRowsNext) {
  if (!grid || width <= 0 || height <= 0 || grid->size() < static_cast<size_t>(width) * height) return std::nullopt;
  // Every renderer looks for the hint line, so eight cells are tested at once.
  const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
  const uint8_t *g = grid->data();
  constexpr uint64_t kFlags = 0x0101010101010101ull * cell::HintFlag;
  size_t i = 0;
  for (; i + 8 <= cells; i += 8) {
    uint64_t word;
    std::memcpy(&word, g + i, sizeof word);
    if (word & kFlags) break;
  }
  for (; i < cells; ++i)
    if (g[i] & cell::HintFlag) {
      const int r = static_cast<int>(i / static_cast<size_t>(width)),
                c = static_cast<int>(i % static_cast<size_t>(width));
      return HintLine{hintRowsNext, hintRowsNext ? r : c};
    }
  return std::nullopt;
}

namespace {

int FloorDiv(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The indices, one more on each side, of the lines or strips at base + step * k (step > 0)
// that can reach within `pad` of [lo, hi): a redraw of a small rectangle looks at those only.
struct Span {
  int first, last;
};
Span Near(int base, int step, int lo, int hi, int pad) {
  return {FloorDiv(lo - pad - base, step) - 1, FloorDiv(hi + pad - base, step) + 1};
}
// The same for coordinates base - step * k, which fall as k grows.
Span NearFalling(int base, int step, int lo, int hi, int pad) {
  return {FloorDiv(base - hi - pad, step) - 1, FloorDiv(base - lo + pad, step) + 1};
}
Span Clamped(Span s, int first, int last) {
  return {std::max(s.first, first), std::min(s.last, last)};
}

}  // namespace

PuzzleRenderer::PuzzleRenderer(const RenderScene &scene)
    : scene_(scene),
      pens_(InLayoutUnits(scene.resources, scene.layout)),
      grid_(nullptr) {
  const PuzzleLayout &l = scene.layout;
  // A layout made for another size (about to be recomputed) draws no cells rather than wrong ones.
  if (l.W == scene.model.width && l.H == scene.model.height)
    grid_ = ShownGrid(scene.model, scene.solverRunning, scene.view.variantIndex);
  if (scene.solving || scene.solverRunning) hint_ = FindHintLine(grid_, l.W, l.H, scene.hintRowsNext);
}

const std::vector<int> &PuzzleRenderer::Covered(bool isRow) const {
  // Found when a clue area is first drawn: a renderer made for a changed cell needs none.
  // Bands drawn on several threads share the renderer, hence the once flag.
  std::call_once(coveredOnce_, [this] {
    const PuzzleLayout &l = scene_.layout;
    for (bool rows : {true, false}) {
      std::vector<int> &covered = rows ? coveredRows_ : coveredCols_;
      covered.assign(static_cast<size_t>(std::max(rows ? l.H : l.W, 0)), 0);
      // A pane that does not draw these clues paints their area's background whole, so that
      // every pixel of its picture is painted.
      const bool cluesDrawn = l.paneKind == pane::Whole || l.paneKind == (rows ? pane::RowClues : pane::ColumnClues);
      if (cluesDrawn)
        for (size_t i = 0; i < covered.size(); ++i) covered[i] = CoveredSlots(rows, static_cast<int>(i));
    }
  });
  return isRow ? coveredRows_ : coveredCols_;
}

Colour PuzzleRenderer::PaletteColour(int index) const {
  return scene_.model.palette[static_cast<size_t>(std::clamp(index, 0, kPaletteSize - 1))];
}

bool PuzzleRenderer::GridPenThin() const {
  return 4 * pens_.grid.width < scene_.layout.cellSize;
}

bool PuzzleRenderer::IsPeriodLine(int index) const {
  const int period = scene_.style.highlightPeriod;
  return scene_.style.highlightLines && period > 0 && index % period == 0;
}

int PuzzleRenderer::CrossInset() const {
  return std::max(0, (scene_.layout.cellSize - std::abs(scene_.layout.fontHeight)) / 2);
}

bool PuzzleRenderer::CrossHairActive() const {
  return scene_.options.showCrosshair && scene_.layout.paneKind != pane::Thumbnail &&
         (scene_.solving || scene_.solverRunning);
}

int PuzzleRenderer::LinePad() const {
  return std::max({pens_.grid.width, pens_.highlight.width, pens_.cursorGrid.width, pens_.cursorHighlight.width,
                   pens_.frame.width, pens_.pictureFrame.width}) /
             2 +
         scene_.layout.FromPixels(1);
}

std::vector<Rect> PuzzleRenderer::CrossHairRects(bool isRow, int index) const {
  const PuzzleLayout &l = scene_.layout;
  if (l.InPixels() || index < 0 || index >= (isRow ? l.H : l.W)) return {};
  const int pad = LinePad(), w = l.totalSize.cx, h = l.totalSize.cy;
  const Rect cell = isRow ? l.GridCell(index, 0) : l.GridCell(0, index);
  // The two lines along the row (column), margin to margin, and its clue strip.
  if (isRow)
    return {Rect{0, cell.top - pad, w, cell.top + pad}, Rect{0, cell.bottom - pad, w, cell.bottom + pad},
            l.RowClueStrip(index)};
  return {Rect{cell.left - pad, 0, cell.left + pad, h}, Rect{cell.right - pad, 0, cell.right + pad, h},
          l.ColClueStrip(index)};
}

// --- Entry points ------------------------------------------------------------------

void PuzzleRenderer::RedrawRect(Canvas &canvas, const Rect &rect) const {
  const Rect area = rect.Intersect(scene_.layout.Whole());
  if (area.IsEmpty()) return;
  canvas.SetClip(area);
  if (scene_.layout.InPixels())
    PaintThumbnail(canvas, area);
  else
    Paint(canvas, area);
  canvas.SetClip(std::nullopt);
}

std::vector<Rect> PuzzleRenderer::CellRects(std::span<const CellPos> cells) const {
  std::vector<Rect> rects;
  const PuzzleLayout &l = scene_.layout;
  rects.reserve(cells.size());
  // A cell's drawing stays inside its square, and the lines on its borders are redrawn clipped
  // to it, so the square alone is enough; but in a cell too small for the inset of its marks
  // the antialiased ends of a cross (the edge of a ring, a dot) reach into its neighbours, and
  // then that much around it is redrawn too, its neighbours clipped to it.
  int bleed = 0;
  if (!l.InPixels()) {
    const int pixel = l.FromPixels(1), inset = CrossInset();
    const int dot = std::max(pens_.dotPen().width / 2, 1) + pixel - l.cellSize / 2;
    bleed = std::max({0, (pens_.crossPen().width + 1) / 2 + pixel - inset, pixel - inset, dot});
    // Antialiasing touches the whole pixel that a fraction of the ink reaches.
    bleed = (bleed + pixel - 1) / pixel * pixel;
  }
  for (const CellPos &p : cells) {
    if (p.row < 0 || p.row >= l.H || p.col < 0 || p.col >= l.W) continue;
    rects.push_back(l.InPixels() ? l.ThumbnailCell(p.row, p.col) : l.GridCell(p.row, p.col).Inflate(bleed));
  }
  return rects;
}

std::vector<Rect> PuzzleRenderer::RedrawCells(Canvas &canvas, std::span<const CellPos> cells) const {
  std::vector<Rect> touched = CellRects(cells);
  for (const Rect &r : touched) RedrawRect(canvas, r);
  return touched;
}

std::vector<Rect> PuzzleRenderer::RedrawLineMargins(Canvas &canvas, bool isRow, int index) const {
  const PuzzleLayout &l = scene_.layout;
  if (l.InPixels() || index < 0 || index >= (isRow ? l.H : l.W)) return {};
  const std::vector<Rect> cells =
      isRow ? std::vector<Rect>{l.Lattice(0, l.T + 1 + index), l.Lattice(l.L + l.W + 1, l.T + 1 + index)}
            : std::vector<Rect>{l.Lattice(l.L + 1 + index, 0), l.Lattice(l.L + 1 + index, l.T + l.H + 1)};
  for (const Rect &r : cells) RedrawRect(canvas, r);
  return cells;
}

std::vector<Rect> PuzzleRenderer::HintChangeRects(const std::optional<HintLine> &before) const {
  std::vector<Rect> touched;
  if (before == hint_) return touched;
  const PuzzleLayout &l = scene_.layout;
  for (const std::optional<HintLine> &h : {before, hint_}) {
    if (!h || l.InPixels() || h->index < 0 || h->index >= (h->isRow ? l.H : l.W)) continue;
    const int i = h->index;
    if (h->isRow) {
      touched.push_back(l.Lattice(0, l.T + 1 + i));
      touched.push_back(l.Lattice(l.L + l.W + 1, l.T + 1 + i));
    } else {
      touched.push_back(l.Lattice(l.L + 1 + i, 0));
      touched.push_back(l.Lattice(l.L + 1 + i, l.T + l.H + 1));
    }
  }
  return touched;
}

std::vector<Rect> PuzzleRenderer::RedrawHintChange(Canvas &canvas, const std::optional<HintLine> &before) const {
  std::vector<Rect> touched = HintChangeRects(before);
  for (const Rect &r : touched) RedrawRect(canvas, r);
  return touched;
}

void PuzzleRenderer::DrawPrintForm(Canvas &canvas) const {
  const Rect area = scene_.layout.Whole();
  FillBackgrounds(canvas, area, false);
  canvas.SetClip(std::nullopt);
  DrawContent(canvas, true, true);
}

void PuzzleRenderer::DrawContent(Canvas &canvas, bool printing, bool gridShown) const {
  const Rect area = scene_.layout.Whole();
  const int kind = printing ? pane::Whole : scene_.layout.paneKind;
  if (kind == pane::Whole || kind == pane::RowClues) DrawClues(canvas, area, true, printing);
  if (kind == pane::Whole || kind == pane::ColumnClues) DrawClues(canvas, area, false, printing);
  if (kind == pane::Whole || kind == pane::Grid) DrawCells(canvas, area);
  DrawLines(canvas, area, printing, gridShown);
  DrawFrames(canvas, area);
}

void PuzzleRenderer::DrawGridLines(Canvas &canvas) const {
  DrawGridLinesIn(canvas, scene_.layout.Whole());
}

void PuzzleRenderer::DrawGridLinesIn(Canvas &canvas, const Rect &area) const {
  if (scene_.layout.InPixels()) return;
  DrawLines(canvas, area, false, scene_.view.showGrid);
  DrawFrames(canvas, area);
  if (CrossHairActive() && (scene_.view.crossHairRow >= 0 || scene_.view.crossHairCol >= 0)) {
    DrawCrossHair(canvas, area);
    DrawFrames(canvas, area);
  }
}

Rect PuzzleRenderer::DrawClueLine(Canvas &canvas, bool isRow, int index) const {
  const PuzzleLayout &l = scene_.layout;
  if (l.InPixels() || index < 0 || index >= (isRow ? l.H : l.W)) return {};
  const Rect strip = isRow ? l.RowClueStrip(index) : l.ColClueStrip(index);
  RedrawRect(canvas, strip);
  return strip;
}

std::vector<Rect> PuzzleRenderer::CrossHairMoveRects(int oldRow, int oldCol) const {
  std::vector<Rect> touched;
  if (scene_.layout.InPixels()) return touched;
  const int newRow = scene_.view.crossHairRow, newCol = scene_.view.crossHairCol;
  const auto add = [&](bool isRow, int index) {
    // A step to the next row shares a line with the old row: each rectangle is drawn once.
    for (const Rect &r : CrossHairRects(isRow, index))
      if (std::find(touched.begin(), touched.end(), r) == touched.end()) touched.push_back(r);
  };
  if (oldRow != newRow) {
    add(true, oldRow);
    add(true, newRow);
  }
  if (oldCol != newCol) {
    add(false, oldCol);
    add(false, newCol);
  }
  return touched;
}

std::vector<Rect> PuzzleRenderer::MoveCrossHair(Canvas &canvas, int oldRow, int oldCol) const {
  std::vector<Rect> touched = CrossHairMoveRects(oldRow, oldCol);
  for (const Rect &r : touched) RedrawRect(canvas, r);
  return touched;
}

// --- The picture ---------------------------------------------------------------------

void PuzzleRenderer::Paint(Canvas &canvas, const Rect &area) const {
  const PuzzleViewState &v = scene_.view;
  FillBackgrounds(canvas, area, true);
  if (scene_.solving || scene_.solverRunning) DrawMarginMarks(canvas, area);
  const bool crossHair = CrossHairActive();
  if (crossHair) {
    if (v.crossHairRow >= 0) FillStripBackground(canvas, true, v.crossHairRow, area);
    if (v.crossHairCol >= 0) FillStripBackground(canvas, false, v.crossHairCol, area);
  }
  const int kind = scene_.layout.paneKind;
  if (kind == pane::Whole || kind == pane::RowClues) DrawClues(canvas, area, true, false);
  if (kind == pane::Whole || kind == pane::ColumnClues) DrawClues(canvas, area, false, false);
  if (kind == pane::Whole || kind == pane::Grid) DrawCells(canvas, area);
  DrawLines(canvas, area, false, v.showGrid);
  DrawFrames(canvas, area);
  // Kept in the picture so that a partial redraw never wipes out the cross-hair.
  if (crossHair && (v.crossHairRow >= 0 || v.crossHairCol >= 0)) {
    DrawCrossHair(canvas, area);
    DrawFrames(canvas, area);
  }
}

void PuzzleRenderer::FillBackgrounds(Canvas &canvas, const Rect &area, bool withMargin) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleStyle &s = scene_.style;
  const int kind = withMargin ? l.paneKind : pane::Whole;
  // Where the cells are drawn every cell paints its own square, so the grid area is not filled twice.
  const bool cellsPaint = grid_ && (kind == pane::Whole || kind == pane::Grid);
  const Rect grid = l.GridArea();
  if (!cellsPaint && grid.Intersects(area)) canvas.FillRect(grid, PaletteColour(15));
  FillClueArea(canvas, area, true);
  FillClueArea(canvas, area, false);
  const int c = l.cellSize, w = l.totalSize.cx, h = l.totalSize.cy;
  if (withMargin) {
    const Rect outer[] = {{0, h - c, w, h}, {0, 0, w, c}, {0, c, c, h - c}, {w - c, c, w, h - c}, l.Corner()};
    if (std::any_of(std::begin(outer), std::end(outer), [&](const Rect &r) { return r.Intersects(area); }))
      canvas.FillRegion(outer, s.backgroundColor);
  } else if (l.Corner().Intersects(area)) {
    canvas.FillRect(l.Corner(), s.backgroundColor);
  }
}

int PuzzleRenderer::CoveredSlots(bool isRow, int index) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleViewState &v = scene_.view;
  if (v.clueGap && v.clueGap->inRows == isRow && v.clueGap->line == index) return 0;
  if (index >= scene_.model.LineCount(isRow)) return 0;
  const ClueLine &line = *scene_.model.Line(isRow, index);
  const int count = std::min(line.Count(), isRow ? l.L : l.T);
  int k = 0;
  while (k < count) {
    const int colour = line.clues[static_cast<size_t>(line.Count() - 1 - k)].colour;
    if (colour >= 15 || !scene_.style.invertNumbers[static_cast<size_t>(colour)]) break;
    ++k;
  }
  return k;
}

void PuzzleRenderer::FillClueArea(Canvas &canvas, const Rect &area, bool isRow) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleStyle &s = scene_.style;
  const Rect whole = isRow ? l.RowClueArea() : l.ColClueArea();
  if (!whole.Intersects(area)) return;
  if (!s.numbersGradient || !scene_.options.gradientsAvailable) {
    canvas.FillRect(whole, s.numbersBackColor);
    return;
  }
  const auto gradient = [&] {
    if (isRow)
      canvas.GradientFill(whole, s.numbersGradientColor, s.numbersBackColor, GradientAxis::X);
    else
      canvas.GradientFill(whole, s.numbersBackColor, s.numbersGradientColor, GradientAxis::Y);
  };
  // Inverted clues next to the grid cover their slots, so the gradient is painted only around
  // them; runs of strips with the same cover share one fill.
  const int lines = isRow ? l.H : l.W;
  bool clipped = false;
  int first = 0;
  while (first < lines) {
    const std::vector<int> &cover = Covered(isRow);
    const int covered = cover[static_cast<size_t>(first)];
    int last = first + 1;
    while (last < lines && cover[static_cast<size_t>(last)] == covered) ++last;
    Rect part = isRow ? Union(l.RowClueStrip(first), l.RowClueStrip(last - 1))
                      : Union(l.ColClueStrip(first), l.ColClueStrip(last - 1));
    if (covered > 0) {
      if (isRow)
        part.right = l.RowClueSlot(first, covered - 1).left;
      else
        part.bottom = l.ColClueSlot(first, covered - 1).top;
    }
    part = part.Intersect(area);
    if (!part.IsEmpty()) {
      if (first == 0 && last == lines) {
        gradient();
      } else {
        canvas.SetClip(part);
        clipped = true;
        gradient();
      }
    }
    first = last;
  }
  if (clipped) canvas.SetClip(area);
}

void PuzzleRenderer::FillStripBackground(Canvas &canvas, bool isRow, int index, const Rect &area) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleStyle &s = scene_.style;
  if (index >= (isRow ? l.H : l.W)) return;
  if (!scene_.options.useGradients || !scene_.options.gradientsAvailable) return;
  const Rect strip = isRow ? l.RowClueStrip(index) : l.ColClueStrip(index);
  if (!strip.Intersects(area)) return;
  // The second gradient colour along the strip's centre line, the clue background at its long edges.
  if (isRow) {
    const int mid = strip.bottom + strip.Height() / 2;
    canvas.GradientFill({strip.left, strip.bottom, strip.right, mid}, s.numbersBackColor, s.numbersGradientColor,
                        GradientAxis::Y);
    canvas.GradientFill({strip.left, mid, strip.right, strip.top}, s.numbersGradientColor, s.numbersBackColor,
                        GradientAxis::Y);
  } else {
    const int mid = strip.left + strip.Width() / 2;
    canvas.GradientFill({strip.left, strip.bottom, mid, strip.top}, s.numbersBackColor, s.numbersGradientColor,
                        GradientAxis::X);
    canvas.GradientFill({mid, strip.bottom, strip.right, strip.top}, s.numbersGradientColor, s.numbersBackColor,
                        GradientAxis::X);
  }
}

PuzzleRenderer::LineSpan PuzzleRenderer::LinesMeeting(bool isRow, const Rect &area) const {
  const PuzzleLayout &l = scene_.layout;
  const int c = std::max(l.cellSize, 1);
  // A row's strip spans lattice row T + 1 + r, a column's lattice column L + 1 + c.
  const Span s = isRow ? NearFalling(l.totalSize.cy - c * (l.T + 1), c, area.bottom, area.top, c)
                       : Near(c * (l.L + 1), c, area.left, area.right, c);
  return {s.first, s.last};
}

void PuzzleRenderer::DrawMarginMarks(Canvas &canvas, const Rect &area) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleModel &m = scene_.model;
  const PuzzleStyle &s = scene_.style;
  const int c = l.cellSize;
  const int size = std::min(c - c / 3, l.FromPixels(kMarginIconPixels));
  const auto icon = [&](const Rect &cell, MarginIcon which, bool mirrorX, bool mirrorY) {
    if (!cell.Intersects(area)) return;
    const int left = cell.left + (c - size) / 2, bottom = cell.bottom + (c - size) / 2;
    canvas.DrawImage({left, bottom, left + size, bottom + size}, MarginIconImage(which), mirrorX, mirrorY);
  };
  const bool showErrors = !scene_.options.hideSolutionErrors;
  const bool numbers = scene_.options.showNumbersAtEdges && s.highlightLines && s.highlightPeriod > 0;
  for (int isRowPass = 1; isRowPass >= 0; --isRowPass) {
    const bool isRow = isRowPass == 1;
    const int count = std::min(isRow ? l.H : l.W, m.LineCount(isRow));
    const LineSpan meeting = LinesMeeting(isRow, area);
    const Span range = Clamped({meeting.first, meeting.last}, 0, count - 1);
    for (int i = range.first; i <= range.last; ++i) {
      const Rect near = isRow ? l.Lattice(0, l.T + 1 + i) : l.Lattice(l.L + 1 + i, 0);
      const Rect far = isRow ? l.Lattice(l.L + l.W + 1, l.T + 1 + i) : l.Lattice(l.L + 1 + i, l.T + l.H + 1);
      if (!near.Intersects(area) && !far.Intersects(area)) continue;
      // The solver's worker writes the marks while it runs; the picture shows none meanwhile.
      const bool error = !scene_.solverRunning && m.Line(isRow, i)->error;
      const bool hinted = hint_ && hint_->isRow == isRow && hint_->index == i;
      if (error && showErrors) {
        icon(near, MarginIcon::Error, false, false);
        icon(far, MarginIcon::Error, false, false);
      }
      if (hinted) {
        const MarginIcon arrow = isRow ? MarginIcon::RowHint : MarginIcon::ColumnHint;
        icon(near, arrow, false, false);
        icon(far, arrow, isRow, !isRow);
      }
      if (numbers && !error && !hinted && (i + 1) % s.highlightPeriod == 0) {
        const std::string text = std::to_string(i + 1);
        if (near.Intersects(area)) canvas.Text(near, text, l.viewFont, pens_.frame.colour);
        if (far.Intersects(area)) canvas.Text(far, text, l.viewFont, pens_.frame.colour);
      }
    }
  }
}

void PuzzleRenderer::DrawClues(Canvas &canvas, const Rect &area, bool isRow, bool printing) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleModel &m = scene_.model;
  const PuzzleViewState &v = scene_.view;
  const int slots = isRow ? l.L : l.T;
  const int lines = std::min(isRow ? l.H : l.W, m.LineCount(isRow));
  const bool focus = !printing && CrossHairActive() && scene_.options.underlineFocusedNumbers;
  const int current = isRow ? v.crossHairRow : v.crossHairCol;
  // Grouped by the rows of the picture they lie in: a row's strip, or one slot of every column.
  std::vector<std::vector<ClueItem>> groups(static_cast<size_t>(isRow ? 1 : std::max(slots, 0)));
  const LineSpan meeting = LinesMeeting(isRow, area);
  const Span range = Clamped({meeting.first, meeting.last}, 0, lines - 1);
  for (int i = range.first; i <= range.last; ++i) {
    if (!(isRow ? l.RowClueStrip(i) : l.ColClueStrip(i)).Intersects(area)) continue;
    const ClueLine &line = *m.Line(isRow, i);
    const int count = line.Count();
    const bool gapHere = !printing && v.clueGap && v.clueGap->inRows == isRow && v.clueGap->line == i;
    for (int k = 0; k < count; ++k) {
      const int slot = gapHere && k >= v.clueGap->pos ? k + 1 : k;
      if (slot >= slots) break;
      const Rect cell = isRow ? l.RowClueSlot(i, slot) : l.ColClueSlot(i, slot);
      if (!cell.Intersects(area)) continue;
      const Clue &clue = line.clues[static_cast<size_t>(count - 1 - k)];
      groups[static_cast<size_t>(isRow ? 0 : slot)].push_back(
          {cell, &clue, focus && i == current && !scene_.solverRunning && clue.done});
    }
    if (isRow) {
      DrawClueItems(canvas, groups[0]);
      groups[0].clear();
    }
  }
  if (!isRow)
    for (const std::vector<ClueItem> &g : groups) DrawClueItems(canvas, g);
}

void PuzzleRenderer::DrawClueItems(Canvas &canvas, std::span<const ClueItem> items) const {
  // The squares of inverted clues first, in one call; the numbers after.
  std::vector<Rect> squares;
  std::vector<Colour> colours;
  for (const ClueItem &it : items) {
    const int colour = std::min<int>(it.clue->colour, 15);
    if (colour < 15 && scene_.style.invertNumbers[static_cast<size_t>(colour)]) {
      squares.push_back(it.cell);
      colours.push_back(PaletteColour(colour));
    }
  }
  if (!squares.empty()) canvas.FillRects(squares, colours);
  for (const ClueItem &it : items) DrawClue(canvas, it.cell, *it.clue, it.underline);
}

void PuzzleRenderer::DrawClue(Canvas &canvas, const Rect &cell, const Clue &clue, bool underline) const {
  const PuzzleLayout &l = scene_.layout;
  const int colour = std::min<int>(clue.colour, 15);
  const Colour paletteColour = PaletteColour(colour);
  const bool inverted = colour < 15 && scene_.style.invertNumbers[static_cast<size_t>(colour)];
  Colour text = paletteColour;
  Pen crossing = colour < 15 ? pens_.palettePens[static_cast<size_t>(colour)] : pens_.darkText;
  if (inverted) {
    // Over its square, filled by DrawClueItems.
    crossing = IsDark(paletteColour) ? pens_.lightText : pens_.darkText;
    text = crossing.colour;
  }
  canvas.Text(cell, std::to_string(clue.number), underline ? l.underlinedFont : l.viewFont, text);
  if (!scene_.solverRunning && clue.done && !underline) {
    const int d = CrossInset();
    const Rect in{cell.left + d, cell.bottom + d, cell.right - d, cell.top - d};
    canvas.Line({in.left, in.top}, {in.right, in.bottom}, crossing, text);
    canvas.Line({in.left, in.bottom}, {in.right, in.top}, crossing, text);
  }
}

void PuzzleRenderer::DrawCells(Canvas &canvas, const Rect &area) const {
  if (!grid_) return;
  const PuzzleLayout &l = scene_.layout;
  const Rect g = l.GridArea().Intersect(area);
  if (g.IsEmpty()) return;
  const int c = l.cellSize, gridLeft = c * (l.L + 1), gridTop = c * (l.H + 1);
  const int c0 = (g.left - gridLeft) / c, c1 = std::min(l.W - 1, (g.right - 1 - gridLeft) / c);
  const int r0 = (gridTop - g.top) / c, r1 = std::min(l.H - 1, (gridTop - g.bottom - 1) / c);
  std::vector<Rect> squares;
  std::vector<Colour> colours;
  for (int r = r0; r <= r1; ++r) {
    // The squares of a row first, in one call; the marks and crosses inside them after.
    squares.clear();
    colours.clear();
    for (int col = c0; col <= c1; ++col) {
      const int low = (*grid_)[static_cast<size_t>(r) * l.W + col] & 0x1F;
      squares.push_back(l.GridCell(r, col));
      colours.push_back(PaletteColour(low < 15 ? low : 15));
    }
    canvas.FillRects(squares, colours);
    for (int col = c0; col <= c1; ++col)
      DrawCellMarks(canvas, l.GridCell(r, col), (*grid_)[static_cast<size_t>(r) * l.W + col]);
  }
}

void PuzzleRenderer::DrawCellMarks(Canvas &canvas, const Rect &cell, uint8_t value) const {
  const int low = value & 0x1F;
  if (low < 15) {
    if (value & (cell::HintFlag | cell::GuessFlag)) {
      const Colour text = (IsDark(PaletteColour(low)) ? pens_.lightText : pens_.darkText).colour;
      canvas.Text(cell, (value & cell::HintFlag) ? "+" : "?", scene_.layout.heavyFont, text);
    }
    return;
  }
  if (low != cell::Cross) return;
  const int d = CrossInset();
  const Rect in{cell.left + d, cell.bottom + d, cell.right - d, cell.top - d};
  if (value & cell::HintFlag) {
    canvas.RoundRect(in, in.Width() / 6, in.Height() / 6, pens_.ringPen(), pens_.pictureBrush);
  } else if (value & cell::GuessFlag) {
    const Point centre = cell.Centre();
    const int r = std::max(pens_.dotPen().width / 2, 1);
    canvas.FillEllipse({centre.x - r, centre.y - r, centre.x + r, centre.y + r}, pens_.dotPen().colour);
  } else {
    canvas.Line({in.left, in.top}, {in.right, in.bottom}, pens_.crossPen(), PaletteColour(15));
    canvas.Line({in.left, in.bottom}, {in.right, in.top}, pens_.crossPen(), PaletteColour(15));
  }
}

void PuzzleRenderer::LineIn(Canvas &canvas, const Rect &area, Point a, Point b, const Pen &pen, Colour gap) const {
  const int pad = pen.width / 2 + scene_.layout.FromPixels(1);
  const Rect box{std::min(a.x, b.x) - pad, std::min(a.y, b.y) - pad, std::max(a.x, b.x) + pad,
                 std::max(a.y, b.y) + pad};
  if (box.Intersects(area)) canvas.Line(a, b, pen, gap);
}

void PuzzleRenderer::DrawLines(Canvas &canvas, const Rect &area, bool printing, bool gridShown) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleStyle &s = scene_.style;
  const int c = l.cellSize, w = l.totalSize.cx, h = l.totalSize.cy;
  const int kind = printing ? pane::Whole : l.paneKind;
  const bool coverGrid = gridShown && (GridPenThin() || printing);
  const int farX = coverGrid ? w - c : c * (l.L + 1);
  const int farY = coverGrid ? c : c * (l.H + 1);
  const Colour cellBack = PaletteColour(15);
  if (c <= 0) return;
  // Only the lines that can meet the area are looked at; LineIn decides.
  const int pad = LinePad();
  const Span clueRows = Clamped(Near(c * (l.H + 1), c, area.bottom, area.top, pad), 1, l.T - 1);
  const Span clueCols = Clamped(Near(c, c, area.left, area.right, pad), 1, l.L - 1);
  const Span rows = Clamped(NearFalling(c * (l.H + 1), c, area.bottom, area.top, pad), 1, l.H - 1);
  const Span cols = Clamped(Near(c * (l.L + 1), c, area.left, area.right, pad), 1, l.W - 1);

  if (kind == pane::Whole || kind == pane::ColumnClues)
    for (int m = clueRows.first; m <= clueRows.last; ++m)
      LineIn(canvas, area, {c * (l.L + 1), c * (l.H + 1 + m)}, {w - c, c * (l.H + 1 + m)}, pens_.grid,
             s.numbersBackColor);
  if (kind == pane::Whole || kind == pane::RowClues)
    for (int m = clueCols.first; m <= clueCols.last; ++m)
      LineIn(canvas, area, {c * (1 + m), c}, {c * (1 + m), c * (l.H + 1)}, pens_.grid, s.numbersBackColor);

  // Period lines go over the ordinary ones, so they are drawn in a second pass.
  for (int pass = 0; pass < 2; ++pass) {
    const bool period = pass == 1;
    if (period && !s.highlightLines) break;
    const Pen &pen = period ? pens_.highlight : pens_.grid;
    if (kind != pane::ColumnClues)
      for (int i = rows.first; i <= rows.last; ++i)
        if (IsPeriodLine(i) == period)
          LineIn(canvas, area, {c, c * (l.H + 1 - i)}, {farX, c * (l.H + 1 - i)}, pen, cellBack);
    if (kind != pane::RowClues)
      for (int j = cols.first; j <= cols.last; ++j)
        if (IsPeriodLine(j) == period)
          LineIn(canvas, area, {c * (l.L + 1 + j), farY}, {c * (l.L + 1 + j), h - c}, pen, cellBack);
  }
}

void PuzzleRenderer::DrawFrames(Canvas &canvas, const Rect &area) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleStyle &s = scene_.style;
  const Rect in = l.Inner();
  const Pen &frame = pens_.frame;
  LineIn(canvas, area, {in.left, in.top}, {in.right, in.top}, frame, s.backgroundColor);
  LineIn(canvas, area, {in.left, in.bottom}, {in.right, in.bottom}, frame, s.backgroundColor);
  LineIn(canvas, area, {in.left, in.bottom}, {in.left, in.top}, frame, s.backgroundColor);
  LineIn(canvas, area, {in.right, in.bottom}, {in.right, in.top}, frame, s.backgroundColor);
  const int c = l.cellSize;
  LineIn(canvas, area, {c * (l.L + 1), in.bottom}, {c * (l.L + 1), in.top}, pens_.pictureFrame, s.numbersBackColor);
  LineIn(canvas, area, {in.left, c * (l.H + 1)}, {in.right, c * (l.H + 1)}, pens_.pictureFrame, s.numbersBackColor);
}

void PuzzleRenderer::DrawCrossHair(Canvas &canvas, const Rect &area) const {
  const PuzzleLayout &l = scene_.layout;
  const PuzzleViewState &v = scene_.view;
  const int c = l.cellSize, w = l.totalSize.cx, h = l.totalSize.cy;
  const bool across = GridPenThin() && v.showGrid && !scene_.options.crosshairOnNumbersOnly;
  const int farX = across ? w - c : c * (l.L + 1);
  const int farY = across ? c : c * (l.H + 1);
  const Colour gap = PaletteColour(15);
  if (v.crossHairRow >= 0 && v.crossHairRow < l.H)
    for (int i = v.crossHairRow; i <= v.crossHairRow + 1; ++i) {
      const Pen &pen = IsPeriodLine(i) ? pens_.cursorHighlight : pens_.cursorGrid;
      LineIn(canvas, area, {0, c * (l.H + 1 - i)}, {farX, c * (l.H + 1 - i)}, pen, gap);
    }
  if (v.crossHairCol >= 0 && v.crossHairCol < l.W)
    for (int j = v.crossHairCol; j <= v.crossHairCol + 1; ++j) {
      const Pen &pen = IsPeriodLine(j) ? pens_.cursorHighlight : pens_.cursorGrid;
      LineIn(canvas, area, {c * (l.L + 1 + j), farY}, {c * (l.L + 1 + j), h}, pen, gap);
    }
}

void PuzzleRenderer::PaintThumbnail(Canvas &canvas, const Rect &area) const {
  const PuzzleLayout &l = scene_.layout;
  const int w = l.totalSize.cx, h = l.totalSize.cy;
  const Colour frame = pens_.grid.colour;
  canvas.FillRect({0, h - 1, w, h}, frame);
  canvas.FillRect({0, 0, w, 1}, frame);
  canvas.FillRect({0, 1, 1, h - 1}, frame);
  canvas.FillRect({w - 1, 1, w, h - 1}, frame);
  if (!grid_) {
    canvas.FillRect({1, 1, w - 1, h - 1}, PaletteColour(15));
  } else {
    for (int r = 0; r < l.H; ++r)
      for (int c = 0; c < l.W; ++c) {
        const Rect cell = l.ThumbnailCell(r, c);
        if (cell.Intersects(area))
          canvas.FillRect(cell, PaletteColour((*grid_)[static_cast<size_t>(r) * l.W + c] & 0x0F));
      }
  }
  const GridRect &v = scene_.view.visibleGridRect;
  if (!v.IsEmpty()) {
    const Rect tl = l.ThumbnailCell(v.top, v.left), br = l.ThumbnailCell(v.bottom - 1, v.right - 1);
    const Rect o{tl.left, br.bottom, br.right, tl.top};
    const Colour cursor = pens_.cursorGrid.colour;
    canvas.FillRect({o.left, o.top - 1, o.right, o.top}, cursor);
    canvas.FillRect({o.left, o.bottom, o.right, o.bottom + 1}, cursor);
    canvas.FillRect({o.left, o.bottom + 1, o.left + 1, o.top - 1}, cursor);
    canvas.FillRect({o.right - 1, o.bottom + 1, o.right, o.top - 1}, cursor);
  }
}

}  // namespace quadrill
