// LineSolver: placement enumeration over (clue, slack) states.
//
// A state (i, s) puts clue i (0-based, reading order) so that exactly s - 1 spare
// cells lie before it. The state is usable when it is reachable from the line's end
// with valid blocks and gaps to its right (R) and the clues before it can be placed
// (F). Both tables are filled in O(clues x slack) with run-length arrays and
// "first feasible state at or after" links, so no state scans its gap candidates.
// The decisions equal taking, over all placements consistent with the decided cells,
// the cells that have one value in every placement.
#include "model/line_solver.h"

#include <algorithm>
#include <cstring>

namespace quadrill {

namespace {

constexpr int kMaxLen = kMaxSide;
constexpr int kMaxStates = kMaxLen + 2;  // slack s runs 1..s0 with s0 <= length + 1
constexpr uint8_t kNone = 0xFF;

inline bool MayBeEmpty(uint8_t c) { return (c & 0xF0) != 0; }
inline bool MayHold(uint8_t c, uint8_t colour) { return (c & 0x80) != 0 || c == colour; }

// Everything one enumeration needs, on the stack.
struct Enumeration {
  int length = 0;
  int count = 0;
  int s0 = 0;
  uint8_t cells[kMaxLen + 1];        // 1-based
  uint8_t emptyRun[kMaxLen + 1];     // cells that may be empty ending at pos
  uint8_t len[kMaxCluesPerLine];     // block lengths
  uint8_t colour[kMaxCluesPerLine];  // block colours
  uint8_t slot[kMaxCluesPerLine];    // index of the block's colour among the line's colours
  int prefix[kMaxCluesPerLine + 1];  // sum of the lengths of the blocks before
  int slotCount = 0;
  uint8_t slotColour[16];
  uint8_t holdRun[16][kMaxLen + 1];             // cells that may hold the slot's colour ending at pos
  uint8_t firstFeasible[kMaxCluesPerLine][kMaxStates + 1];  // smallest s' >= s with F, or kNone
  uint8_t reached[kMaxStates + 1];
  int topFirst = kNone;  // first feasible state of the last block among its candidates
  int topLow = 0;

  bool Feasible(int i, int s) const { return firstFeasible[i][s] == s; }
  int End(int i, int s) const { return s - 1 + prefix[i + 1]; }

  // Loads the line and its clue words; false when the clues cannot fit at all.
  bool Load(const uint8_t *line, int stride, int lengthIn, const uint16_t *packed, int countIn, uint8_t colourMask) {
    length = lengthIn;
    count = countIn;
    if (length < 0 || length > kMaxLen || count > kMaxCluesPerLine) return false;
    emptyRun[0] = 0;
    for (int pos = 1; pos <= length; ++pos) {
      const uint8_t c = line[(pos - 1) * stride];
      cells[pos] = c;
      emptyRun[pos] = MayBeEmpty(c) ? static_cast<uint8_t>(emptyRun[pos - 1] + 1) : 0;
    }
    prefix[0] = 0;
    slotCount = 0;
    for (int i = 0; i < count; ++i) {
      len[i] = static_cast<uint8_t>(packed[i] & 0xFF);
      colour[i] = static_cast<uint8_t>((packed[i] >> 8) & colourMask);
      prefix[i + 1] = prefix[i] + len[i];
      int k = 0;
      while (k < slotCount && slotColour[k] != colour[i]) ++k;
      if (k == slotCount) {
        if (slotCount == 16) return false;
        slotColour[slotCount++] = colour[i];
      }
      slot[i] = static_cast<uint8_t>(k);
    }
    s0 = length + 1 - prefix[count];
    if (s0 < 1) return false;
    for (int k = 0; k < slotCount; ++k) {
      uint8_t *run = holdRun[k];
      const uint8_t c = slotColour[k];
      run[0] = 0;
      for (int pos = 1; pos <= length; ++pos)
        run[pos] = MayHold(cells[pos], c) ? static_cast<uint8_t>(run[pos - 1] + 1) : 0;
    }
    return true;
  }

  // Fills F row by row (with its "first feasible at or after" links); returns
  // whether the whole line has a placement.
  bool Run() {
    for (int i = 0; i < count; ++i) {
      uint8_t *row = firstFeasible[i];
      const uint8_t *hold = holdRun[slot[i]];
      const int n = len[i], endOffset = prefix[i + 1] - 1;
      if (i == 0) {
        for (int s = 1; s <= s0; ++s) {
          const bool ok = hold[s + endOffset] >= n && emptyRun[s - 1] >= s - 1;
          row[s] = ok ? static_cast<uint8_t>(s) : kNone;
        }
      } else {
        const uint8_t *prev = firstFeasible[i - 1];
        const int t0 = colour[i - 1] == colour[i] ? 1 : 0, gapOffset = prefix[i] - 1;
        for (int s = 1; s <= s0; ++s) {
          const int tmax = std::min(s - 1, static_cast<int>(emptyRun[s + gapOffset]));
          const bool ok = hold[s + endOffset] >= n && t0 <= tmax && prev[s - tmax] <= s - t0;
          row[s] = ok ? static_cast<uint8_t>(s) : kNone;
        }
      }
      row[s0 + 1] = kNone;
      for (int s = s0; s >= 1; --s)
        if (row[s] == kNone) row[s] = row[s + 1];
    }
    const int tmax = std::min(s0 - 1, static_cast<int>(emptyRun[length]));
    topLow = s0 - tmax;
    topFirst = firstFeasible[count - 1][topLow];
    return topFirst <= s0;
  }

  // Walks the states reachable from the line's end, last block first, and calls
  // visit(i, s, gap) for each one that is also feasible; gap is the longest run of
  // empty cells a placement through it leaves just before block i.
  template <typename Visit>
  void WalkValid(uint8_t *memo, Visit &&visit) {
    uint8_t lowest[kMaxStates + 2];  // per highest predecessor: the lowest one
    std::memset(reached, 0, sizeof(reached));
    for (int s = topLow; s <= s0; ++s) reached[s] = 1;
    for (int i = count - 1; i >= 0; --i) {
      uint8_t *memoRow = memo ? memo + static_cast<size_t>(i) * kMemoColumns : nullptr;
      const uint8_t *row = firstFeasible[i];
      const uint8_t *hold = holdRun[slot[i]];
      const int n = len[i], endOffset = prefix[i + 1] - 1;
      if (i == 0) {
        for (int s = 1; s <= s0; ++s) {
          if (memoRow) memoRow[s - 1] = reached[s] ? (row[s] == s ? 2 : 1) : 0;
          if (reached[s] && row[s] == s) visit(0, s, s - 1);
        }
        break;
      }
      const uint8_t *prev = firstFeasible[i - 1];
      const int t0 = colour[i - 1] == colour[i] ? 1 : 0, gapOffset = prefix[i] - 1;
      std::memset(lowest, kNone, static_cast<size_t>(s0) + 2);
      for (int s = 1; s <= s0; ++s) {
        if (!reached[s]) {
          if (memoRow) memoRow[s - 1] = 0;
          continue;
        }
        const bool feasible = row[s] == s;
        if (memoRow) memoRow[s - 1] = feasible ? 2 : 1;
        if (hold[s + endOffset] < n) continue;
        const int tmax = std::min(s - 1, static_cast<int>(emptyRun[s + gapOffset]));
        if (t0 > tmax) continue;
        const int low = s - tmax;
        if (feasible) visit(i, s, s - prev[low]);
        lowest[s - t0] = static_cast<uint8_t>(low);
      }
      // Predecessor s' is reached when some interval [low, high] holds it.
      int m = kNone;
      for (int sp = s0; sp >= 1; --sp) {
        m = std::min(m, static_cast<int>(lowest[sp]));
        reached[sp] = m <= sp;
      }
    }
  }
};

// Decides the undecided cells from the usable states. Returns the new cells and
// writes them back through line/stride.
int Decide(Enumeration &e, uint8_t *line, int stride, ClueLine *crossing, uint8_t *memo) {
  // For each cell position, the longest block of a slot's colour and the longest run
  // of empty cells that some placement ends there; swept from the right they give
  // what each cell can be.
  uint8_t gapEnd[kMaxLen + 2];
  uint8_t coverEnd[16][kMaxLen + 2];
  std::memset(gapEnd, 0, static_cast<size_t>(e.length) + 1);
  for (int k = 0; k < e.slotCount; ++k) std::memset(coverEnd[k], 0, static_cast<size_t>(e.length) + 1);

  e.WalkValid(memo, [&](int i, int s, int gap) {
    const int end = e.End(i, s);
    uint8_t &c = coverEnd[e.slot[i]][end];
    if (e.len[i] > c) c = e.len[i];
    uint8_t &g = gapEnd[end - e.len[i]];
    if (gap > g) g = static_cast<uint8_t>(gap);
  });
  const int trailing = e.s0 - e.topFirst;
  if (trailing > gapEnd[e.length]) gapEnd[e.length] = static_cast<uint8_t>(trailing);

  int cover[16] = {};
  int empty = 0, newCells = 0;
  for (int pos = e.length; pos >= 1; --pos) {
    empty = std::max(empty - 1, static_cast<int>(gapEnd[pos]));
    int colours = 0, only = 0;
    for (int k = 0; k < e.slotCount; ++k) {
      cover[k] = std::max(cover[k] - 1, static_cast<int>(coverEnd[k][pos]));
      if (cover[k] > 0) {
        ++colours;
        only = k;
      }
    }
    if (!(e.cells[pos] & 0x80)) continue;
    uint8_t value;
    if (colours == 0 && empty > 0)
      value = work::Empty;
    else if (colours == 1 && empty == 0)
      value = e.slotColour[only];
    else
      continue;
    line[(pos - 1) * stride] = value;
    ++newCells;
    if (crossing) crossing[pos - 1].dirty = true;
  }
  return newCells;
}

// A line without clues: every undecided cell becomes empty, from the end backwards,
// until a coloured cell proves a contradiction.
LineResult SolveEmptyLine(uint8_t *line, int stride, int length, ClueLine *crossing) {
  LineResult r;
  for (int pos = length; pos >= 1; --pos) {
    uint8_t &c = line[(pos - 1) * stride];
    if (c & 0x80) {
      c = work::Empty;
      ++r.newCells;
      if (crossing) crossing[pos - 1].dirty = true;
    } else if (c != work::Empty) {
      r.ok = false;
      return r;
    }
  }
  return r;
}

// Builds the clue words of a model line, head first.
int PackClues(const ClueLine &l, uint16_t *out) {
  const int k = std::min(l.Count(), kMaxCluesPerLine);
  for (int i = 0; i < k; ++i)
    out[i] = static_cast<uint16_t>((l.clues[static_cast<size_t>(i)].colour << 8) |
                                   (l.clues[static_cast<size_t>(i)].number & 0xFF));
  return k;
}

// Copies a model line into working form; exactly 15 becomes `unknownAs`.
void CopyLine(const PuzzleModel &m, bool isRow, int line, uint8_t *out, uint8_t unknownAs) {
  const int length = m.LineLength(isRow);
  for (int pos = 0; pos < length; ++pos) {
    const uint8_t c = m.HasGrid() ? m.CellAt(isRow, line, pos) : cell::Unknown;
    out[pos] = c == cell::Unknown ? unknownAs : static_cast<uint8_t>(c & 0x1F);
  }
}

}  // namespace

LineResult LineSolver::SolveWords(uint8_t *cells, int stride, int length, const uint16_t *packed, int count,
                                  ClueLine *crossing, uint8_t *memo) {
  if (count == 0) return SolveEmptyLine(cells, stride, length, crossing);
  Enumeration e;
  if (!e.Load(cells, stride, length, packed, count, 0xFF) || !e.Run()) return LineResult{0, false};
  return LineResult{Decide(e, cells, stride, crossing, memo), true};
}

LineResult LineSolver::SolveLine(uint8_t *cells, int stride, int length, const ClueLine &line, ClueLine *crossing,
                                 uint8_t *memo) {
  if (line.clues.empty() || line.packed.empty()) return SolveEmptyLine(cells, stride, length, crossing);
  return SolveWords(cells, stride, length, line.packed.data(), static_cast<int>(line.packed.size()), crossing, memo);
}

int LineSolver::HintLine(PuzzleModel &m, bool isRow, int line, bool guessMode) {
  const ClueLine *l = m.Line(isRow, line);
  if (!l || !m.HasGrid()) return 0;
  const int length = m.LineLength(isRow);
  if (l->clues.empty()) {
    for (int pos = 0; pos < length; ++pos) {
      const uint8_t v = m.CellAt(isRow, line, pos) & 0x1F;
      if (v != cell::Unknown && v != cell::Cross) return -1;
    }
  }
  uint8_t copy[kMaxLen];
  CopyLine(m, isRow, line, copy, work::Undecided);
  uint16_t packed[kMaxCluesPerLine];
  const int k = PackClues(*l, packed);
  if (!SolveWords(copy, 1, length, packed, k, nullptr, nullptr).ok) return -1;
  int count = 0;
  for (int pos = 0; pos < length; ++pos) {
    uint8_t &c = m.CellAt(isRow, line, pos);
    if (c != cell::Unknown || copy[pos] == work::Undecided) continue;
    if (count == 0) m.ClearHints();
    c = static_cast<uint8_t>(copy[pos] | (guessMode ? cell::HintFlag | cell::GuessFlag : cell::HintFlag));
    ++count;
  }
  return count;
}

bool LineSolver::CheckLine(PuzzleModel &m, bool isRow, int line, int &totalClues, int &doneClues, bool updateMarks,
                           bool strict) {
  ClueLine *l = m.Line(isRow, line);
  if (!l) return true;
  const int length = m.LineLength(isRow);
  uint8_t copy[kMaxLen];
  CopyLine(m, isRow, line, copy, strict ? work::Empty : work::Undecided);
  if (l->clues.empty()) {
    bool pass = true;
    for (int pos = 0; pos < length; ++pos) pass = pass && (copy[pos] == work::Undecided || copy[pos] == work::Empty);
    l->error = !pass;
    return pass;
  }
  totalClues += l->Count();
  uint16_t packed[kMaxCluesPerLine];
  const int k = PackClues(*l, packed);
  Enumeration e;
  const bool pass = e.Load(copy, 1, length, packed, k, 0x1F) && e.Run();
  l->error = !pass;
  if (!pass) {
    if (updateMarks)
      for (auto &c : l->clues) c.done = false;
    return false;
  }
  // Undecided cells before each position, to tell whether a block covers one.
  uint8_t undecided[kMaxLen + 1];
  undecided[0] = 0;
  for (int pos = 1; pos <= length; ++pos)
    undecided[pos] = static_cast<uint8_t>(undecided[pos - 1] + ((e.cells[pos] & 0x80) ? 1 : 0));
  int positions[kMaxCluesPerLine] = {};
  bool coversUndecided[kMaxCluesPerLine] = {};
  e.WalkValid(nullptr, [&](int i, int s, int) {
    ++positions[i];
    const int end = e.End(i, s);
    if (undecided[end] != undecided[end - e.len[i]]) coversUndecided[i] = true;
  });
  for (int i = 0; i < k; ++i) {
    const bool done = positions[i] == 1 && !coversUndecided[i];
    if (done) ++doneClues;
    if (updateMarks) l->clues[static_cast<size_t>(i)].done = done;
  }
  return true;
}

bool LineSolver::CheckAllLines(PuzzleModel &m, bool updateMarks, bool strict) {
  m.rowErrors = m.colErrors = 0;
  if (!m.HasGrid()) return true;
  int total = 0, done = 0;
  for (int r = 0; r < m.height; ++r)
    if (!CheckLine(m, true, r, total, done, updateMarks, strict)) ++m.rowErrors;
  for (int c = 0; c < m.width; ++c)
    if (!CheckLine(m, false, c, total, done, updateMarks, strict)) ++m.colErrors;
  if (total != 0) m.solvedPercent = done * 100 / total;
  return m.rowErrors == 0 && m.colErrors == 0;
}

}  // namespace quadrill
