// Clue cursor movement and clue typing.
#include "view/tools/clue_cursor.h"

#include <algorithm>

namespace quadrill {

namespace {

int Slots(const PuzzleModel &m, bool inRows) {
  return inRows ? m.rowClueSlots : m.colClueSlots;
}

int Count(const PuzzleModel &m, bool inRows, int line) {
  return m.GetClueCount(inRows, line);
}

// Another line: the remembered position, lowered to that line's count.
void ToLine(ClueCursor &c, const PuzzleModel &m, int line) {
  c.line = line;
  c.pos = std::min(c.remembered, Count(m, c.inRows, line));
}

bool IsDelete(char ch) {
  return ch == 8 || ch == '.';
}

}  // namespace

bool AddKey(std::string &buffer, char key) {
  if (key >= '0' && key <= '9') {
    if (buffer.size() >= 2) return true;
    buffer += key;
    return !buffer.empty();
  }
  if (IsDelete(key)) {
    if (!buffer.empty()) buffer.pop_back();
    return !buffer.empty();
  }
  return true;
}

bool ClueSlotEditable(const PuzzleModel &m, bool inRows, int line, int pos) {
  if (line < 0 || line >= m.LineCount(inRows) || pos < 0 || pos >= Slots(m, inRows)) return false;
  return pos <= Count(m, inRows, line);
}

bool PlaceClueCursor(ClueCursor &c, const PuzzleModel &m, bool inRows, int line, int pos) {
  c.on = false;
  c.gap = false;
  if (!ClueSlotEditable(m, inRows, line, pos)) return false;
  c.inRows = inRows;
  c.line = line;
  c.pos = pos;
  c.remembered = pos;
  c.on = true;
  return true;
}

bool ClueCursorKey(ClueCursor &c, const PuzzleModel &m, ClueKey key) {
  if (!c.on) return false;
  const int lines = m.LineCount(c.inRows);
  const int count = Count(m, c.inRows, c.line);
  const int slots = Slots(m, c.inRows);
  // Along the line: away from the grid while a clue is under the cursor and the area has room.
  const auto outward = [&] {
    if (c.pos < count && c.pos < slots - 1) {
      c.remembered = ++c.pos;
      return true;
    }
    return false;
  };
  const auto inward = [&] {
    if (c.pos > 0) {
      c.remembered = --c.pos;
      return true;
    }
    return false;
  };
  const auto across = [&](int step) {
    const int next = c.line + step;
    if (next < 0 || next >= lines) return false;
    ToLine(c, m, next);
    return true;
  };
  const bool hadGap = c.gap;
  bool moved = false;
  switch (key) {
    case ClueKey::Left:
      moved = c.inRows ? outward() : across(-1);
      break;
    case ClueKey::Right:
      moved = c.inRows ? inward() : across(1);
      break;
    case ClueKey::Up:
      moved = c.inRows ? across(-1) : outward();
      break;
    case ClueKey::Down:
      moved = c.inRows ? across(1) : inward();
      break;
    case ClueKey::Tab:
      c.inRows = !c.inRows;
      c.line = 0;
      c.pos = 0;
      c.remembered = 0;
      c.gap = false;
      return true;
    case ClueKey::Home:
    case ClueKey::End: {
      c.line = key == ClueKey::Home ? 0 : lines - 1;
      const int n = Count(m, c.inRows, c.line);
      c.gap = false;
      // Past the new line's clues the cursor goes to its free slot, opened for typing.
      if (c.pos >= n) {
        c.pos = n < slots ? n : n - 1;
        c.gap = n < slots;
      }
      return true;
    }
    case ClueKey::Enter:
      if (count < slots) {
        c.gap = true;
        return true;
      }
      return false;
  }
  if (moved) c.gap = false;
  return moved || hadGap != c.gap;
}

ClueCharResult ClueCursorChar(ClueCursor &c, ClueEditHost &host, char ch) {
  ClueCharResult out;
  const bool digit = ch >= '0' && ch <= '9';
  if (!c.on || (!digit && !IsDelete(ch))) return out;
  out.handled = true;
  PuzzleModel &m = host.Model();
  if (IsDelete(ch) && c.gap) {
    c.gap = false;
    out.redraw = true;
    return out;
  }
  const int count = Count(m, c.inRows, c.line);
  std::string buffer;
  if (!c.gap && c.pos < count) {
    host.PushUndoState();
    const Clue *clue = m.GetClue(c.inRows, c.line, c.pos);
    buffer = std::to_string(clue ? clue->number : 0);
    out.redraw = true;
    if (AddKey(buffer, ch)) {
      const bool set = m.SetClue(c.inRows, c.line, c.pos, std::stoi(buffer), host.CurrentColour(), false);
      c.remembered = c.pos;
      host.MarkModified();
      c.gap = false;
      if (set && buffer.size() == 2 && host.AutoJump() && c.line + 1 < m.LineCount(c.inRows)) {
        ToLine(c, m, c.line + 1);
        out.jumped = true;
      }
    } else {
      m.DeleteClue(c.inRows, c.line, c.pos);
      if (c.pos >= Count(m, c.inRows, c.line)) c.gap = true;
      host.MarkModified();
    }
    return out;
  }
  // A gap or the free slot: a digit starts a new clue there.
  if (!AddKey(buffer, ch)) return out;
  host.PushUndoState();
  m.InsertClue(c.inRows, c.line, c.pos, ch - '0', host.CurrentColour(), false);
  c.remembered = c.pos;
  c.gap = false;
  host.MarkModified();
  out.redraw = true;
  return out;
}

}  // namespace quadrill
