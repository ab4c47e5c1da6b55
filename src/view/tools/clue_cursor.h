// The clue cursor of clue-editing mode: where it stands, how the keys move it, and how typed
// digits become clues through SetClue, InsertClue and DeleteClue.
#pragma once

#include <cstdint>
#include <string>

#include "model/puzzle_model.h"

namespace quadrill {

struct ClueCursor {
  bool on = false;
  bool inRows = true;  // the row-clue area, else the column-clue area
  int line = 0;        // the row or column whose clues are edited
  int pos = 0;         // counted from the grid; the line's count is the free slot after the last clue
  int remembered = 0;  // the position carried to another line
  bool gap = false;    // an empty slot is open at `pos` for a new clue
};

// What the clue editing needs from the view and the document.
class ClueEditHost {
 public:
  virtual ~ClueEditHost() = default;
  virtual PuzzleModel &Model() = 0;
  // Before every change: an undo state, and a displayed solver variant becomes the grid.
  virtual void PushUndoState() = 0;
  virtual void MarkModified() = 0;
  // The palette colour new and changed clues take.
  virtual uint8_t CurrentColour() = 0;
  // The option "Автопереход на следующую ячейку".
  virtual bool AutoJump() const = 0;
};

// The number buffer of a clue being typed: at most two digits; Backspace (8) and "." (46) take the
// last one away. False when the buffer ends up empty (the clue is to go).
bool AddKey(std::string &buffer, char key);

// Whether slot `pos` of a line is one the cursor may stand on: an existing clue, or the free slot
// after the farthest one while the clue area has room for it.
bool ClueSlotEditable(const PuzzleModel &model, bool inRows, int line, int pos);

// Puts the cursor on a slot; false (cursor off) when the slot is not editable.
bool PlaceClueCursor(ClueCursor &cursor, const PuzzleModel &model, bool inRows, int line, int pos);

enum class ClueKey { Left, Right, Up, Down, Tab, Home, End, Enter };

// The cursor keys. True when the cursor moved or its gap changed (the caller redraws and scrolls).
bool ClueCursorKey(ClueCursor &cursor, const PuzzleModel &model, ClueKey key);

struct ClueCharResult {
  bool handled = false;  // the character was a digit, Backspace or "."
  bool redraw = false;   // the clues or the gap changed
  bool jumped = false;   // autojump moved the cursor to the next line
};

// A typed character while the cursor is on.
ClueCharResult ClueCursorChar(ClueCursor &cursor, ClueEditHost &host, char ch);

}  // namespace quadrill
