// PuzzleModel: the nonogram in memory (grid, clues, palette, solver storage).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace quadrill {

// Size limits. The size dialogs offer 2..80 cells and 1..40 clue slots; a colour
// picture can give a line up to 80 clues, so the model, the solver and the readers
// accept clue areas and clue counts up to 80 to reopen whatever the program made.
constexpr int kMinSide = 2;
constexpr int kMaxSide = 80;
constexpr int kDefaultSide = 15;
constexpr int kDefaultClueSlots = 5;
constexpr int kMaxDialogClueSlots = 40;
constexpr int kMaxClueSlots = 80;
constexpr int kMaxCluesPerLine = 80;
constexpr int kPaletteSize = 16;

// Cell byte. Low nibble: palette index; 15 is white (picture) or unknown (solving).
namespace cell {
constexpr uint8_t White = 15;
constexpr uint8_t Unknown = 15;
constexpr uint8_t Cross = 31;
constexpr uint8_t GuessFlag = 0x20;
constexpr uint8_t HintFlag = 0x40;
}  // namespace cell

// One number of a line.
struct Clue {
  int32_t number = 1;
  uint8_t colour = 0;
  bool done = false;
  bool operator==(const Clue &) const = default;
};

// The clues of one row or column, in reading order: clues.front() is the head
// (farthest from the grid), clues.back() the tail (next to the grid). Editing
// operations address a clue by its position n counted from the grid side.
struct ClueLine {
  bool dirty = false;
  std::vector<uint16_t> packed;  // solver scratch: colour << 8 | (number & 0xFF), head first
  bool error = false;
  int32_t slack = 0;
  std::vector<Clue> clues;

  int Count() const { return static_cast<int>(clues.size()); }
  // Clue at position n from the grid side (0 = tail); nullptr when out of range.
  Clue *At(int n);
  const Clue *At(int n) const;
  // Sum of the numbers plus one gap per neighbouring pair of equal colour <= length.
  bool Fits(int length) const;
  // Empties the clue list (and clears dirty).
  void Clear();
};

// A row-major grid of height x width cell bytes.
using Grid = std::vector<uint8_t>;

// A colour whose row-clue total differs from its column-clue total.
struct ColourSumError {
  uint8_t colour;
  int32_t rowTotal;
  int32_t colTotal;
  bool operator==(const ColourSumError &) const = default;
};

// COLORREF layout: 0x00BBGGRR.
constexpr uint32_t Rgb(int r, int g, int b) {
  return static_cast<uint32_t>(r) | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}
extern const std::array<uint32_t, kPaletteSize> kDefaultPalette;

// Hears every progress the model is given (the document, which tells the window).
class ProgressListener {
 public:
  virtual void ProgressSet(int percent) = 0;

 protected:
  ~ProgressListener() = default;
};

class PuzzleModel {
 public:
  explicit PuzzleModel(bool searchByDefault = true);

  // The grid; when there is none and allocate is set, first creates one all 15.
  uint8_t *GetGrid(bool allocate);
  // Stores min(percent, 100) in progressPercent and tells the listener.
  void SetProgress(int percent);
  // The listener is the owner's, not part of the model's value: copies start without
  // one, and assigning a model keeps the listener of the target.
  void SetProgressListener(ProgressListener *listener) { listener_.listener = listener; }

  // --- Cells and clues -------------------------------------------------------
  bool HasGrid() const { return !grid.empty(); }
  uint8_t &Cell(int row, int col) { return grid[static_cast<size_t>(row) * width + col]; }
  uint8_t Cell(int row, int col) const { return grid[static_cast<size_t>(row) * width + col]; }
  uint8_t &CellAt(bool isRow, int line, int pos) { return isRow ? Cell(line, pos) : Cell(pos, line); }
  uint8_t CellAt(bool isRow, int line, int pos) const { return isRow ? Cell(line, pos) : Cell(pos, line); }
  // The line's length: width for a row, height for a column.
  int LineLength(bool isRow) const { return isRow ? width : height; }
  int LineCount(bool isRow) const { return isRow ? height : width; }
  ClueLine *Line(bool isRow, int line);
  const ClueLine *Line(bool isRow, int line) const;

  int GetClueCount(bool isRow, int line) const;
  const Clue *GetClue(bool isRow, int line, int n) const;
  bool SetClue(bool isRow, int line, int n, int number, uint8_t colour, bool done);
  bool InsertClue(bool isRow, int line, int n, int number, uint8_t colour, bool done);
  bool DeleteClue(bool isRow, int line, int n);

  // --- Size and clue areas ---------------------------------------------------
  void SetClueAreaSizes(int rowSlots, int colSlots);
  bool Resize(int newWidth, int newHeight);
  // Rebuilds every clue from the picture; true when a clue area had to grow.
  bool ComputeCluesFromPicture();

  // --- Whole-grid operations (no-ops without a grid unless stated) -------------
  void ClearPicture();
  void ToPicture();
  void StripFlags();
  void CancelGuesses();
  bool HasGuesses() const;
  void CrossOutUnknown();
  void ClearHints();
  bool FindFirstHint(int &row, int &col) const;
  bool IsPictureEmpty() const;
  bool IsComplete() const;
  void FreeGrid() { grid.clear(); grid.shrink_to_fit(); }
  void MakeBackup();
  void FreeBackup() { backupGrid.clear(); backupGrid.shrink_to_fit(); }
  void ClearVariants() { variants.clear(); }
  void ClearSnapshot() { snapshot.clear(); }

  // --- Clue queries and marks ---------------------------------------------------
  bool IsMultiColour() const;
  bool UsesColour(uint8_t c) const;
  // 1 (empty) + the number of distinct clue colours; 2 for black and white.
  int ColourCount() const;
  void ClearMarks();
  void CheckColourSums(std::vector<ColourSumError> &out) const;

  // --- Statistics ------------------------------------------------------------
  int ComputeFillPercent(bool notify);
  void RefreshProgress();

  // --- Solving-mode bookkeeping ------------------------------------------------
  void SaveSnapshot();
  void LeaveSolvingMode(bool keep);

  int Progress() const { return progressPercent; }

  // --- Fields, in the model's order ------------------------------------------------
  std::vector<ClueLine> rowLines;
  std::vector<ClueLine> colLines;
  int32_t rowClueSlots = kDefaultClueSlots;
  int32_t colClueSlots = kDefaultClueSlots;
  Grid grid;        // empty when the puzzle has no grid
  Grid backupGrid;  // empty when there is no backup
  int32_t width = kDefaultSide;
  int32_t height = kDefaultSide;
  int32_t knownCells = 0;
  bool solvingMode = false;
  bool searchEnabled = true;
  int32_t progressPercent = 0;
  std::deque<Grid> variants;  // newest first
  std::vector<Grid> snapshot;
  int32_t rowErrors = 0;
  int32_t colErrors = 0;
  int32_t solvedPercent = 0;
  int32_t variantLimit = 100;
  int32_t candidateCount = 0;
  std::array<uint8_t, 16> candidateValues{};
  int32_t searchDepth = 0;
  std::array<uint32_t, kPaletteSize> palette = kDefaultPalette;

 private:
  struct ListenerSlot {
    ProgressListener *listener = nullptr;
    ListenerSlot() = default;
    ListenerSlot(const ListenerSlot &) noexcept {}
    ListenerSlot &operator=(const ListenerSlot &) noexcept { return *this; }
  };
  void StoreProgress(int percent);
  ListenerSlot listener_;
};

}  // namespace quadrill
