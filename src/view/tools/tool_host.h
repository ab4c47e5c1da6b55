// ToolHost: what the grid tools need from the view and the document that show the puzzle.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/status_panes.h"
#include "model/puzzle_model.h"

namespace quadrill {

// Cursor shapes the tools ask for; the Qt side maps each to an image. None shows the arrow.
enum class ToolCursor {
  None,
  Pencil,  // no key held
  Home,    // fill the row
  End,     // fill the column
  Left,
  Right,
  Up,
  Down,
  HintRow,     // row hint tool
  HintColumn,  // column hint tool
  // The picture tools.
  PictureCross,   // line, shapes, selection and crop
  PicturePencil,  // the pencil
  Fill,
  Picker,         // the colour picker
  Move,           // four-way arrows: dragging the floating selection
};

// The options and document state a tool reads at the moment it acts.
struct ToolOptions {
  bool solveMode = true;
  bool solverRunning = false;
  bool guessMode = false;
  bool autoMarking = false;       // "Пометка чисел" set to automatic
  bool pencilRectangles = false;  // "Рисовать карандашом прямоугольники"
};

class ToolHost {
 public:
  virtual ~ToolHost() = default;

  virtual PuzzleModel &Model() = 0;
  virtual ToolOptions Options() const = 0;

  // --- Drawing: the off-screen picture is redrawn by cells; Repaint copies it to the window.
  virtual void RedrawCell(int row, int col) = 0;
  // A cell of the measuring rectangle: its own colour under a hatch in colour 15 - colour.
  virtual void RedrawCellHatched(int row, int col) = 0;
  virtual void RedrawGridLines() = 0;
  virtual void RedrawAll() = 0;
  virtual void Repaint() = 0;
  // After a committed move: every pane of the document, bars and title.
  virtual void UpdateViews() = 0;
  // Picture tools change the clues and maybe the clue areas.
  virtual void RefreshSizeBar() = 0;
  virtual void MoveCrossHair(int row, int col) = 0;
  // The keyboard goes to the view the move was made in.
  virtual void TakeFocus() {}

  // --- Status panes the tools and the input routing fill (cell position, shape size, clue
  // value): the values fill the pane's format; Clear empties the pane.
  virtual void SetStatusPane(StatusPane pane, int a, int b, int c, int d) = 0;
  virtual void ClearStatusPane(StatusPane pane) = 0;

  // --- Mouse capture and cursor.
  virtual void CaptureMouse() = 0;
  virtual void ReleaseMouse() = 0;
  virtual void SetCursor(ToolCursor cursor) = 0;

  // --- Tooltip near the mouse.
  virtual void ShowTooltip(std::string_view text) = 0;
  virtual void HideTooltip() = 0;

  // --- Document.
  // Called once per move, right before its first change of the grid.
  virtual void PushUndoState() = 0;
  virtual void MarkModified() = 0;
  virtual void ResumeTimerIfPaused() = 0;
  // After a finished move in solve mode; true when the puzzle was found solved.
  virtual bool CheckCompletion() = 0;
  // The palette colour the next stroke paints with.
  virtual uint8_t CurrentColour() = 0;
  // Hints: the warning dialog when the option asks for it (true: go on), then the time penalty.
  virtual bool ConfirmHint() = 0;
  virtual void AddHintPenalty() = 0;
  virtual void ShowMessage(std::string_view caption, std::string_view text) = 0;

  // --- Picture editing.
  // The palette bar's current colour becomes this one (the colour picker).
  virtual void SelectPaletteColour(int /*colour*/) {}
  // The selection tool lifts the rectangle (inclusive, top <= bottom, left <= right) off the
  // picture as the floating selection.
  virtual void LiftSelection(int /*top*/, int /*left*/, int /*bottom*/, int /*right*/) {}
  // The crop tool's question; true to crop.
  virtual bool ConfirmCrop() { return false; }
};

}  // namespace quadrill
