// Drawing resources from a style, the style pages' rules, and the document's style operations.
#include "document/puzzle_doc_style.h"

#include <charconv>

#include "common/strings.h"
#include "common/format_text.h"
#include "document/puzzle_doc.h"
#include "document/style_blob.h"

namespace quadrill {

DrawingResources DescribeDrawingResources(const PuzzleStyle &s, const std::array<uint32_t, kPaletteSize> &palette) {
  DrawingResources d;
  auto from = [](const LineStyle &l, uint32_t colour) { return Pen{l.style, l.width, colour}; };
  d.grid = from(s.gridLine, s.gridLine.colour);
  d.highlight = from(s.highlightLine, s.highlightLine.colour);
  d.pictureFrame = from(s.pictureFrameLine, s.pictureFrameLine.colour);
  d.frame = from(s.frameLine, s.frameLine.colour);
  d.cursorGrid = from(s.gridLine, s.cursorColor);
  d.cursorHighlight = from(s.highlightLine, s.cursorColor);
  const bool secondIsDark = Luminance(s.textColor2) < Luminance(s.textColor1);
  const int32_t width = s.highlightLine.width;
  d.darkText = {pen::Solid, width, secondIsDark ? s.textColor2 : s.textColor1};
  d.lightText = {pen::Solid, width, secondIsDark ? s.textColor1 : s.textColor2};
  for (size_t i = 0; i < d.palettePens.size(); ++i) d.palettePens[i] = {pen::Solid, width, palette[i]};
  d.crossPens = {{{pen::Solid, 3, s.crossColor}, {pen::Solid, 1, s.crossColor}, {pen::Solid, 1, s.crossColor}}};
  d.pictureBrush = palette[15];
  return d;
}

std::string StyleTreeItemName(const std::array<uint32_t, kPaletteSize> &palette, int treePosition) {
  if (treePosition < 0 || treePosition >= static_cast<int>(kStyleTreeOrder.size())) return {};
  const int entry = kStyleTreeOrder[static_cast<size_t>(treePosition)];
  if (palette[static_cast<size_t>(entry)] == kDefaultPalette[static_cast<size_t>(entry)])
    return std::string(ColourName(entry));
  return FormatText("%s %ld", {Str(StrId::ColourItem), treePosition + 1});
}

bool CanResetPaletteEntry(const std::array<uint32_t, kPaletteSize> &palette, int entry) {
  return entry >= 0 && entry < 15 && palette[static_cast<size_t>(entry)] != kDefaultPalette[static_cast<size_t>(entry)];
}

bool CanLoadStandardPalette(const std::array<uint32_t, kPaletteSize> &palette) {
  for (int e = 0; e < 15; ++e)
    if (CanResetPaletteEntry(palette, e)) return true;
  return false;
}

void ApplyHighlightPeriodText(PuzzleStyle &style, std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  int n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (error == std::errc() && end == text.data() + text.size() && n >= 2 && n <= 15) {
    style.highlightLines = 1;
    style.highlightPeriod = n;
  } else {
    style.highlightLines = 0;
  }
}

std::string HighlightPeriodText(const PuzzleStyle &style) {
  return style.highlightLines ? std::to_string(style.highlightPeriod) : std::string();
}

}  // namespace quadrill
// --- The document's style operations ---------------------------------------------------------

namespace quadrill {

void CPuzzleDoc::setDefaultStyle() {
  style = PuzzleStyle{};
  style.palette = model_.palette;
}

bool CPuzzleDoc::loadDefaultStyle() {
  std::vector<uint8_t> blob;
  if (!s_.env.LoadDefaultStyleBlob(blob) || !DecodeDefaultStyle(blob, model_.ColourCount() == 2, style, model_.palette)) return false;
  style.palette = model_.palette;
  styleIsDefault = true;
  return true;
}

bool CPuzzleDoc::saveDefaultStyle() {
  styleIsDefault = true;
  // The blob holds only what the next document can read back.
  PuzzleStyle valid = style;
  MakeStyleValid(valid);
  return s_.env.SaveDefaultStyleBlob(EncodeDefaultStyle(valid, model_.palette));
}

void CPuzzleDoc::buildDrawingResources() {
  resources_ = DescribeDrawingResources(style, model_.palette);
  hasResources_ = true;
}

void CPuzzleDoc::releaseDrawingResources() {
  hasResources_ = false;
}

void CPuzzleDoc::beginStyleDialog() {
  releaseDrawingResources();
  styleUnapplied_ = false;
}

void CPuzzleDoc::styleChanged() {
  style.palette = model_.palette;
  setModified();
  styleIsDefault = false;
  styleUnapplied_ = true;
}

bool CPuzzleDoc::applyStyleChanges() {
  if (!styleUnapplied_) return false;
  buildDrawingResources();
  updateAllViews();
  releaseDrawingResources();
  styleUnapplied_ = false;
  return true;
}

void CPuzzleDoc::endStyleDialog() {
  buildDrawingResources();
  updateAllViews();
  if (model_.solvingMode)
    for (DocView *v : views_) v->SplitPanesFollow();
  styleUnapplied_ = false;
}

void CPuzzleDoc::applyDefaultStyleItem() {
  setModified();
  if (!loadDefaultStyle()) setDefaultStyle();
  buildDrawingResources();
  updateAllViews();
  releaseDrawingResources();
  styleUnapplied_ = false;
}

bool CPuzzleDoc::configureDefaultStyleItem() {
  return s_.ui.AskConfigureDefaultStyle(plainTitle());
}

void CloseDefaultStyleDialog(CPuzzleDoc &scratch, uint32_t cellColour) {
  scratch.model().palette[0] = cellColour;
  scratch.style.monoCellColor = cellColour;
  scratch.saveDefaultStyle();
}

bool CPuzzleDoc::copyStyleToDefaultItem() {
  if (!s_.ui.AskCopyStyleToDefault(plainTitle())) return false;
  saveDefaultStyle();
  return s_.ui.AskOpenDefaultStyle(plainTitle());
}

}  // namespace quadrill
