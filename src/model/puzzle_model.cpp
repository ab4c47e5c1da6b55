// PuzzleModel operations: clue editing, sizing, picture conversions, bookkeeping.
#include "model/puzzle_model.h"

#include <algorithm>
#include <cstring>

namespace quadrill {

const std::array<uint32_t, kPaletteSize> kDefaultPalette = {
    Rgb(0, 0, 0),       Rgb(128, 128, 128), Rgb(192, 192, 192), Rgb(181, 0, 0),
    Rgb(255, 0, 0),     Rgb(128, 128, 0),   Rgb(255, 255, 0),   Rgb(0, 128, 0),
    Rgb(0, 255, 0),     Rgb(0, 181, 181),   Rgb(0, 255, 255),   Rgb(0, 0, 181),
    Rgb(0, 0, 255),     Rgb(181, 0, 181),   Rgb(255, 0, 255),   Rgb(250, 240, 240),
};

// --- ClueLine ------------------------------------------------------------------

Clue *ClueLine::At(int n) {
  if (n < 0 || n >= Count()) return nullptr;
  return &clues[clues.size() - 1 - static_cast<size_t>(n)];
}

const Clue *ClueLine::At(int n) const {
  if (n < 0 || n >= Count()) return nullptr;
  return &clues[clues.size() - 1 - static_cast<size_t>(n)];
}

bool ClueLine::Fits(int length) const {
  long long need = 0;
  for (size_t i = 0; i < clues.size(); ++i) {
    need += clues[i].number;
    if (i > 0 && clues[i].colour == clues[i - 1].colour) ++need;
  }
  return need <= length;
}

void ClueLine::Clear() {
  clues.clear();
  dirty = false;
}

// --- PuzzleModel -----------------------------------------------------------------

PuzzleModel::PuzzleModel(bool searchByDefault)
    : rowLines(kDefaultSide),
      colLines(kDefaultSide),
      searchEnabled(searchByDefault) {}

uint8_t *PuzzleModel::GetGrid(bool allocate) {
  if (grid.empty()) {
    if (!allocate || width <= 0 || height <= 0) return nullptr;
    grid.assign(static_cast<size_t>(width) * height, cell::White);
  }
  return grid.data();
}

void PuzzleModel::StoreProgress(int percent) {
  progressPercent = std::min(percent, 100);
}

void PuzzleModel::SetProgress(int percent) {
  StoreProgress(percent);
  if (listener_.listener) listener_.listener->ProgressSet(progressPercent);
}

ClueLine *PuzzleModel::Line(bool isRow, int line) {
  auto &lines = isRow ? rowLines : colLines;
  if (line < 0 || line >= static_cast<int>(lines.size())) return nullptr;
  return &lines[static_cast<size_t>(line)];
}

const ClueLine *PuzzleModel::Line(bool isRow, int line) const {
  const auto &lines = isRow ? rowLines : colLines;
  if (line < 0 || line >= static_cast<int>(lines.size())) return nullptr;
  return &lines[static_cast<size_t>(line)];
}

int PuzzleModel::GetClueCount(bool isRow, int line) const {
  const ClueLine *l = Line(isRow, line);
  return l ? l->Count() : 0;
}

const Clue *PuzzleModel::GetClue(bool isRow, int line, int n) const {
  const ClueLine *l = Line(isRow, line);
  return l ? l->At(n) : nullptr;
}

bool PuzzleModel::SetClue(bool isRow, int line, int n, int number, uint8_t colour, bool done) {
  ClueLine *l = Line(isRow, line);
  if (!l) return false;
  Clue *c = l->At(n);
  if (!c) return false;
  const Clue old = *c;
  *c = Clue{number, colour, done};
  if (!l->Fits(LineLength(isRow))) {
    *c = old;
    return false;
  }
  FreeGrid();
  return true;
}

bool PuzzleModel::InsertClue(bool isRow, int line, int n, int number, uint8_t colour, bool done) {
  ClueLine *l = Line(isRow, line);
  if (!l || n < 0 || number == 0 || colour == 15) return false;
  // Position n from the grid side is index count - 1 - n in reading order; inserting
  // "on the grid side of clue n" puts the new clue right after it in reading order.
  const int count = l->Count();
  const size_t index = n >= count ? 0 : static_cast<size_t>(count - n);
  l->clues.insert(l->clues.begin() + static_cast<std::ptrdiff_t>(index), Clue{number, colour, done});
  if (!l->Fits(LineLength(isRow))) {
    l->clues.erase(l->clues.begin() + static_cast<std::ptrdiff_t>(index));
    return false;
  }
  FreeGrid();
  ClearVariants();
  return true;
}

bool PuzzleModel::DeleteClue(bool isRow, int line, int n) {
  ClueLine *l = Line(isRow, line);
  if (!l || n < 0 || n >= l->Count()) return false;
  l->clues.erase(l->clues.begin() + (l->Count() - 1 - n));
  FreeGrid();
  return true;
}

void PuzzleModel::SetClueAreaSizes(int rowSlots, int colSlots) {
  rowClueSlots = rowSlots;
  colClueSlots = colSlots;
  auto trim = [this](std::vector<ClueLine> &lines, int slots) {
    for (auto &l : lines) {
      while (l.Count() > std::max(slots, 0)) {
        FreeGrid();
        l.clues.pop_back();
      }
    }
  };
  trim(rowLines, rowSlots);
  trim(colLines, colSlots);
}

bool PuzzleModel::Resize(int newWidth, int newHeight) {
  if ((newWidth == width && newHeight == height) || solvingMode) return false;
  if (newWidth <= 0 || newHeight <= 0) return false;
  if (HasGrid()) {
    Grid fresh(static_cast<size_t>(newWidth) * newHeight, cell::White);
    const int w = std::min(width, newWidth), h = std::min(height, newHeight);
    for (int r = 0; r < h; ++r)
      std::memcpy(&fresh[static_cast<size_t>(r) * newWidth], &grid[static_cast<size_t>(r) * width],
                  static_cast<size_t>(w));
    grid = std::move(fresh);
    rowLines.assign(static_cast<size_t>(newHeight), ClueLine{});
    colLines.assign(static_cast<size_t>(newWidth), ClueLine{});
    width = newWidth;
    height = newHeight;
    ComputeCluesFromPicture();
    return true;
  }
  rowLines.resize(static_cast<size_t>(newHeight));
  colLines.resize(static_cast<size_t>(newWidth));
  width = newWidth;
  height = newHeight;
  for (auto &l : colLines)
    while (!l.Fits(height)) l.clues.pop_back();
  for (auto &l : rowLines)
    while (!l.Fits(width)) l.clues.pop_back();
  return true;
}

bool PuzzleModel::ComputeCluesFromPicture() {
  if (!HasGrid() || width <= 0 || height <= 0 || grid.size() != static_cast<size_t>(width) * height) return false;
  rowLines.resize(static_cast<size_t>(height));
  colLines.resize(static_cast<size_t>(width));
  // Every line is rebuilt before a clue area grows: growing through SetClueAreaSizes
  // would trim lines not yet rebuilt (a file may bring more clues than the area holds)
  // and free the grid this loop still reads. Runs compare the colour nibble only, so a
  // cell with flags still gives clues that fit their line.
  int rowMax = 0, colMax = 0;
  for (int isRow = 1; isRow >= 0; --isRow) {
    const int lines = LineCount(isRow), length = LineLength(isRow);
    for (int i = 0; i < lines; ++i) {
      ClueLine &l = *Line(isRow, i);
      l.Clear();
      int pos = 0;
      while (pos < length) {
        const uint8_t v = CellAt(isRow, i, pos) & 0x0F;
        int end = pos + 1;
        while (end < length && (CellAt(isRow, i, end) & 0x0F) == v) ++end;
        if (v != cell::White) l.clues.push_back(Clue{end - pos, v, false});
        pos = end;
      }
      int &most = isRow ? rowMax : colMax;
      most = std::max(most, l.Count());
    }
  }
  // Both areas only grow here, so no line is trimmed.
  const bool grew = rowMax > rowClueSlots || colMax > colClueSlots;
  rowClueSlots = std::max(rowClueSlots, rowMax);
  colClueSlots = std::max(colClueSlots, colMax);
  return grew;
}

void PuzzleModel::ClearPicture() { std::fill(grid.begin(), grid.end(), cell::White); }

void PuzzleModel::ToPicture() {
  for (auto &c : grid) c &= 0x0F;
}

void PuzzleModel::StripFlags() {
  for (auto &c : grid) c &= 0x1F;
}

void PuzzleModel::CancelGuesses() {
  for (auto &c : grid) c = (c & cell::GuessFlag) ? cell::Unknown : (c & 0x1F);
}

bool PuzzleModel::HasGuesses() const {
  return std::any_of(grid.begin(), grid.end(), [](uint8_t c) { return (c & cell::GuessFlag) != 0; });
}

void PuzzleModel::CrossOutUnknown() {
  GetGrid(true);
  for (auto &c : grid)
    if (c == cell::Unknown) c = cell::Cross;
}

void PuzzleModel::ClearHints() {
  for (auto &c : grid) c &= static_cast<uint8_t>(~cell::HintFlag);
}

bool PuzzleModel::FindFirstHint(int &row, int &col) const {
  for (size_t i = 0; i < grid.size(); ++i) {
    if (grid[i] & cell::HintFlag) {
      row = static_cast<int>(i / static_cast<size_t>(width));
      col = static_cast<int>(i % static_cast<size_t>(width));
      return true;
    }
  }
  return false;
}

bool PuzzleModel::IsPictureEmpty() const {
  return std::all_of(grid.begin(), grid.end(), [](uint8_t c) { return c == cell::White; });
}

bool PuzzleModel::IsComplete() const {
  return HasGrid() && std::none_of(grid.begin(), grid.end(), [](uint8_t c) { return c == cell::Unknown; });
}

void PuzzleModel::MakeBackup() {
  if (HasGrid()) backupGrid = grid;
}

// Walks every clue: rows top to bottom, then columns left to right, each head to tail.
template <typename F>
static void ForEachClue(const PuzzleModel &m, F &&f) {
  for (const auto &l : m.rowLines)
    for (const auto &c : l.clues) f(true, c);
  for (const auto &l : m.colLines)
    for (const auto &c : l.clues) f(false, c);
}

bool PuzzleModel::IsMultiColour() const {
  bool first = true, multi = false;
  uint8_t colour = 0;
  ForEachClue(*this, [&](bool, const Clue &c) {
    if (first) {
      colour = c.colour;
      first = false;
    } else if (c.colour != colour) {
      multi = true;
    }
  });
  return multi;
}

bool PuzzleModel::UsesColour(uint8_t c) const {
  bool used = false;
  ForEachClue(*this, [&](bool, const Clue &clue) { used = used || clue.colour == c; });
  return used;
}

int PuzzleModel::ColourCount() const {
  bool seen[256] = {};
  int count = 1;
  ForEachClue(*this, [&](bool, const Clue &c) {
    if (!seen[c.colour] && count < 16) {
      seen[c.colour] = true;
      ++count;
    }
  });
  return count;
}

void PuzzleModel::ClearMarks() {
  for (auto *lines : {&rowLines, &colLines}) {
    for (auto &l : *lines) {
      l.error = false;
      for (auto &c : l.clues) c.done = false;
    }
  }
}

void PuzzleModel::CheckColourSums(std::vector<ColourSumError> &out) const {
  out.clear();
  bool handled[256] = {};
  auto total = [](const std::vector<ClueLine> &lines, uint8_t colour) {
    int32_t sum = 0;
    for (const auto &l : lines)
      for (const auto &c : l.clues)
        if (c.colour == colour) sum += c.number;
    return sum;
  };
  // Colours in order of first appearance in the row clues, then in the column clues.
  ForEachClue(*this, [&](bool isRow, const Clue &c) {
    if (handled[c.colour]) return;
    handled[c.colour] = true;
    const int32_t rows = isRow ? total(rowLines, c.colour) : 0;
    const int32_t cols = total(colLines, c.colour);
    if (!isRow || rows != cols) out.insert(out.begin(), ColourSumError{c.colour, rows, cols});
  });
}

int PuzzleModel::ComputeFillPercent(bool notify) {
  if (!HasGrid()) {
    SetProgress(0);
    return 0;
  }
  knownCells = static_cast<int32_t>(std::count_if(grid.begin(), grid.end(), [](uint8_t c) { return c != 15; }));
  const unsigned percent = static_cast<unsigned>(knownCells) * 100u / static_cast<unsigned>(width) /
                           static_cast<unsigned>(height);
  if (notify)
    SetProgress(static_cast<int>(percent));
  else
    StoreProgress(static_cast<int>(percent));
  return static_cast<int>(percent);
}

void PuzzleModel::RefreshProgress() {
  if (solvingMode && width > 0 && height > 0) SetProgress(knownCells * 100 / width / height);
}

void PuzzleModel::SaveSnapshot() {
  if (!variants.empty()) {
    for (const auto &v : variants) snapshot.push_back(v);
  } else if (HasGrid()) {
    snapshot.push_back(grid);
  }
}

void PuzzleModel::LeaveSolvingMode(bool keep) {
  if (!solvingMode) return;
  solvingMode = false;
  if (keep) {
    ToPicture();
    ClearSnapshot();
  } else if (!snapshot.empty()) {
    ClearVariants();
    if (snapshot.size() == 1) {
      if (snapshot.front().size() == static_cast<size_t>(width) * height) grid = snapshot.front();
    } else {
      for (const auto &g : snapshot) variants.push_back(g);
    }
    ClearSnapshot();
  } else {
    FreeGrid();
  }
  ClearMarks();
}

}  // namespace quadrill
