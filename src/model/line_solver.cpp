// LineSolver: placement enumeration of one line on 128-bit cell masks.
//
// Bit p of a mask is cell p of the line (at most 80 cells). For clue i (reading
// order) F[i] holds the block starts from which blocks 0..i fit the cells to their
// left, found left to right with one carry-propagating addition per clue ("fill":
// step right over cells that may be empty). The same pass over the mirrored line
// gives the starts from which the blocks i..k-1 fit to the right. A start in both is
// a position of the block in some complete placement; every cell's possible values
// follow from those positions and the gaps between them. Each clue costs a constant
// number of word operations and nothing is allocated.
#include "model/line_solver.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quadrill {

namespace {

using Mask = unsigned __int128;  // any line; lines of up to 64 cells use one word
using Word = uint64_t;
constexpr int kMaxLen = kMaxSide;

template <class M>
constexpr int kBits = static_cast<int>(sizeof(M) * 8);

template <class M>
inline M Bit(int i) {
  return M{1} << i;
}
template <class M>
inline M Low(int n) {  // bits 0..n-1
  return n <= 0 ? M{0} : n >= kBits<M> ? ~M{0} : Bit<M>(n) - 1;
}
inline int LowestBit(Mask m) {
  const auto lo = static_cast<uint64_t>(m);
  return lo ? __builtin_ctzll(lo) : 64 + __builtin_ctzll(static_cast<uint64_t>(m >> 64));
}
inline int LowestBit(Word m) { return __builtin_ctzll(m); }
inline int HighestBit(Mask m) {
  const auto hi = static_cast<uint64_t>(m >> 64);
  return hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(static_cast<uint64_t>(m));
}
inline int HighestBit(Word m) { return 63 - __builtin_clzll(m); }
inline int PopCount(Mask m) {
  return __builtin_popcountll(static_cast<uint64_t>(m)) + __builtin_popcountll(static_cast<uint64_t>(m >> 64));
}

inline uint64_t Reverse64(uint64_t x) {
  x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
  x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
  x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
  return __builtin_bswap64(x);
}
// Mirrors the low `length` bits: bit p becomes bit length - 1 - p.
inline Mask Mirror(Mask m, int length) {
  const Mask r = (Mask{Reverse64(static_cast<uint64_t>(m))} << 64) | Reverse64(static_cast<uint64_t>(m >> 64));
  return r >> (128 - length);
}
inline Word Mirror(Word m, int length) { return Reverse64(m) >> (64 - length); }

// Bit b of each of blocks * 16 cell sets, as two 64-cell words.
inline void BitPlanes(const uint16_t *cells, int blocks, int b, uint64_t *out) {
  out[0] = out[1] = 0;
#if defined(__SSE2__)
  const __m128i shift = _mm_cvtsi32_si128(15 - b);
  for (int i = 0; i < blocks; ++i) {
    // Bit b to each cell's sign bit; the saturating pack keeps the signs, one byte a cell.
    const __m128i lo = _mm_sll_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(cells + 16 * i)), shift);
    const __m128i hi = _mm_sll_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i *>(cells + 16 * i + 8)), shift);
    const auto bits = static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(lo, hi))));
    out[i >> 2] |= bits << (16 * (i & 3));
  }
#else
  for (int p = 0; p < blocks * 16; ++p) out[p >> 6] |= static_cast<uint64_t>((cells[p] >> b) & 1) << (p & 63);
#endif
}

// A mask of two 64-cell words (the high one is empty for a one-word mask).
template <class M>
inline M Join(uint64_t lo, uint64_t hi);
template <>
inline Word Join<Word>(uint64_t lo, uint64_t) {
  return lo;
}
template <>
inline Mask Join<Mask>(uint64_t lo, uint64_t hi) {
  return (Mask{hi} << 64) | lo;
}

// The seeds plus every cell reached from a seed by stepping right over cells of e:
// x is in the result when some seed a <= x has all of a..x-1 in e. The carries of
// e + (seeds & e) are exactly those steps.
template <class M>
inline M Fill(M seeds, M e) {
  const M t = seeds & e;
  return seeds | ((e + t) ^ e ^ t);
}
// Starts b with all of b..b+n-1 in h.
template <class M>
inline M Runs(M h, int n) {
  M x = h;
  int have = 1;
  while (have * 2 <= n) {
    x &= x >> have;
    have *= 2;
  }
  if (have < n) x &= x >> (n - have);
  return x;
}
// Every cell of a block of n cells starting at a bit of v.
template <class M>
inline M Spread(M v, int n) {
  M x = v;
  int have = 1;
  while (have * 2 <= n) {
    x |= x << have;
    have *= 2;
  }
  if (have < n) x |= x << (n - have);
  return x;
}

// The placements of one line's clues over its cells, on masks of type M (at least
// as many bits as the line has cells).
template <class M>
struct PlacementsOf {
  int length = 0;
  int count = 0;
  M all = 0;
  M empty = 0;      // cells that may be empty
  M undecided = 0;  // cells not decided yet
  uint8_t len[kMaxCluesPerLine];
  uint8_t colour[kMaxCluesPerLine];
  uint8_t slot[kMaxCluesPerLine];
  int slotCount = 0;
  uint8_t slotColour[16];
  unsigned present = 0;  // LoadSets: every value bit some cell holds
  M hold[16];                  // cells that may hold the slot's colour
  M valid[kMaxCluesPerLine];  // starts of clue i in some complete placement

  // Loads cells and clue words; false when a clue cannot be represented.
  bool Load(const uint8_t *cells, int stride, int lengthIn, const uint16_t *packed, int countIn, uint8_t colourMask) {
    length = lengthIn;
    count = countIn;
    if (length < 1 || length > kMaxLen || count > kMaxCluesPerLine) return false;
    all = Low<M>(length);
    slotCount = 0;
    for (int i = 0; i < count; ++i) {
      len[i] = static_cast<uint8_t>(packed[i] & 0xFF);
      colour[i] = static_cast<uint8_t>((packed[i] >> 8) & colourMask);
      if (len[i] == 0) return false;
      int k = 0;
      while (k < slotCount && slotColour[k] != colour[i]) ++k;
      if (k == slotCount) {
        if (slotCount == 16) return false;
        slotColour[slotCount++] = colour[i];
      }
      slot[i] = static_cast<uint8_t>(k);
    }
    // Built 64 cells at a time in plain words (a 128-bit shift per cell costs more),
    // with one word per colour value so that no cell loops over the clue colours.
    uint64_t e[2] = {0, 0}, u[2] = {0, 0}, byColour[2][16] = {};
    for (int w = 0; w * 64 < length; ++w) {
      const int end = std::min(length, w * 64 + 64);
      uint64_t b = 1, ew = 0, uw = 0;
      for (int p = w * 64; p < end; ++p, b <<= 1) {
        const uint8_t c = cells[p * stride];
        ew |= (c & 0xF0) ? b : 0;
        uw |= (c & 0x80) ? b : 0;
        byColour[w][c & 15] |= c < 16 ? b : 0;
      }
      e[w] = ew;
      u[w] = uw;
    }
    empty = Join<M>(e[0], e[1]);
    undecided = Join<M>(u[0], u[1]);
    for (int k = 0; k < slotCount; ++k) {
      const uint8_t c = slotColour[k];
      hold[k] = undecided | (c < 16 ? Join<M>(byColour[0][c], byColour[1][c]) : M{0});
    }
    return true;
  }

  // Loads candidate sets (bit 0 empty, bit valueBit[c] colour c) and clue words;
  // false when a clue cannot be represented or its colour has no value bit.
  bool LoadSets(const uint16_t *cells, int stride, int lengthIn, const uint16_t *packed, int countIn,
                const uint8_t *valueBit) {
    length = lengthIn;
    count = countIn;
    if (length < 1 || length > kMaxLen || count > kMaxCluesPerLine) return false;
    all = Low<M>(length);
    slotCount = 0;
    for (int i = 0; i < count; ++i) {
      len[i] = static_cast<uint8_t>(packed[i] & 0xFF);
      colour[i] = static_cast<uint8_t>((packed[i] >> 8) & 0xFF);
      if (len[i] == 0 || colour[i] >= 16 || valueBit[colour[i]] >= 16) return false;
      int k = 0;
      while (k < slotCount && slotColour[k] != colour[i]) ++k;
      if (k == slotCount) slotColour[slotCount++] = colour[i];
      slot[i] = static_cast<uint8_t>(k);
    }
    // The cells are copied into a buffer of whole 16-cell blocks; then one bit plane
    // per value wanted (empty and the clue colours) is read off 16 cells at a time.
    // Any other value shows in `present`.
    uint16_t buf[kMaxLen + 16];
    unsigned any = 0;
    for (int p = 0; p < length; ++p) any |= buf[p] = cells[p * stride];
    const int blocks = (length + 15) / 16;
    for (int p = length; p < blocks * 16; ++p) buf[p] = 0;
    present = any;
    uint64_t e[2], h[16][2];
    BitPlanes(buf, blocks, 0, e);
    for (int k = 0; k < slotCount; ++k) BitPlanes(buf, blocks, valueBit[slotColour[k]], h[k]);
    empty = Join<M>(e[0], e[1]);
    undecided = all;
    for (int k = 0; k < slotCount; ++k) hold[k] = Join<M>(h[k][0], h[k][1]);
    return true;
  }

  // Starts from which clues 0..i fit to their left, for every i, over the cells given
  // by e and h (the line itself or its mirror, with the clues then taken last first).
  void Forward(M e, const M *h, bool mirrored, M *starts) const {
    M seeds = Bit<M>(0);
    for (int j = 0; j < count; ++j) {
      const int i = mirrored ? count - 1 - j : j;
      if (j > 0) {
        const int prev = mirrored ? i + 1 : i - 1;
        seeds = starts[j - 1] << len[prev];
        if (colour[prev] == colour[i]) seeds = (seeds & e) << 1;
      }
      starts[j] = Runs(h[slot[i]], len[i]) & Fill(seeds, e);
    }
  }

  // Fills valid; returns whether the line has a placement.
  bool Run() {
    M left[kMaxCluesPerLine], right[kMaxCluesPerLine];
    Forward(empty, hold, false, left);
    // The last block must leave only cells that may be empty after it; most
    // contradictions show here, before the mirrored pass.
    const M fixedCells = all & ~empty;
    if (fixedCells != 0) {
      const int after = HighestBit(fixedCells) + 1 - len[count - 1];
      if ((left[count - 1] & ~Low<M>(after)) == 0) return false;
    } else if (left[count - 1] == 0) {
      return false;
    }
    M mirroredHold[16];
    for (int k = 0; k < slotCount; ++k) mirroredHold[k] = Mirror(hold[k], length);
    Forward(Mirror(empty, length), mirroredHold, true, right);
    for (int i = 0; i < count; ++i) {
      // A mirrored start r of a block of n cells is the start length - r - n here.
      valid[i] = left[i] & (Mirror(right[count - 1 - i], length) >> (len[i] - 1));
      if (valid[i] == 0) return false;  // then no clue has a complete placement
    }
    return true;
  }

  // Cells that are empty in some complete placement.
  M EmptyCells() const {
    M m = Low<M>(HighestBit(valid[0]));  // before the first block
    const int afterLast = LowestBit(valid[count - 1]) + len[count - 1];
    m |= all & ~Low<M>(afterLast);  // after the last block
    const M mirroredEmpty = Mirror(empty, length);
    for (int i = 1; i < count; ++i) {
      // Between blocks i-1 and i: reachable over empty cells from the end of a
      // position of i-1 and, leftwards, from the start of a position of i.
      const M fromLeft = Fill(valid[i - 1] << len[i - 1], empty) & empty;
      const M fromRight = Mirror(Fill(Mirror(valid[i], length) << 1, mirroredEmpty) & mirroredEmpty, length);
      m |= fromLeft & fromRight;
    }
    return m;
  }
};

// A line without clues: every undecided cell becomes empty, from the end backwards,
// until a coloured cell proves a contradiction.
LineResult SolveEmptyLine(uint8_t *line, int stride, int length, ClueLine *crossing) {
  LineResult r;
  for (int pos = length - 1; pos >= 0; --pos) {
    uint8_t &c = line[pos * stride];
    if (c & 0x80) {
      c = work::Empty;
      ++r.newCells;
      if (crossing) crossing[pos].dirty = true;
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

template <class M>
LineResult SolveWordsOn(uint8_t *cells, int stride, int length, const uint16_t *packed, int count, ClueLine *crossing) {
  PlacementsOf<M> p;
  if (!p.Load(cells, stride, length, packed, count, 0xFF) || !p.Run()) return LineResult{0, false};

  const M emptyCells = p.EmptyCells();
  M covered = 0, coveredTwice = 0, cover[16] = {};
  for (int i = 0; i < count; ++i) cover[p.slot[i]] |= Spread(p.valid[i], p.len[i]);
  for (int k = 0; k < p.slotCount; ++k) {
    coveredTwice |= covered & cover[k];
    covered |= cover[k];
  }
  LineResult r;
  const auto decide = [&](M cellsToSet, uint8_t value) {
    for (M m = cellsToSet; m; m &= m - 1) {
      const int pos = LowestBit(m);
      cells[pos * stride] = value;
      ++r.newCells;
      if (crossing) crossing[pos].dirty = true;
    }
  };
  decide(p.undecided & emptyCells & ~covered, work::Empty);
  const M single = p.undecided & ~emptyCells & ~coveredTwice;
  for (int k = 0; k < p.slotCount; ++k) decide(single & cover[k], p.slotColour[k]);
  return r;
}

template <class M>
int SolveSetsOn(uint16_t *cells, int stride, int length, const uint16_t *packed, int count, const uint8_t *valueBit,
                uint8_t *changedPos, uint16_t *oldSets) {
  int changed = 0;
  PlacementsOf<M> p;
  if (!p.LoadSets(cells, stride, length, packed, count, valueBit) || !p.Run()) return -1;
  // Per value bit, the cells where the value survives.
  M keep[16];
  keep[0] = p.EmptyCells();
  unsigned used = 1;
  for (int k = 0; k < p.slotCount; ++k) {
    keep[valueBit[p.slotColour[k]]] = 0;
    used |= 1u << valueBit[p.slotColour[k]];
  }
  for (int i = 0; i < count; ++i) keep[valueBit[p.colour[i]]] |= Spread(p.valid[i], p.len[i]);
  // Cells losing a value: those holding a value that is not kept there (a value of no
  // clue of this line is never kept).
  M lose = p.empty & ~keep[0];
  for (int k = 0; k < p.slotCount; ++k) lose |= p.hold[k] & ~keep[valueBit[p.slotColour[k]]];
  const unsigned foreign = p.present & ~used;
  if (foreign)
    for (int pos = 0; pos < length; ++pos)
      if (cells[pos * stride] & foreign) lose |= Bit<M>(pos);
  for (M m = lose; m; m &= m - 1) {
    const int pos = LowestBit(m);
    uint16_t &c = cells[pos * stride];
    uint16_t next = 0;
    for (unsigned v = c & used; v; v &= v - 1) {
      const int b = __builtin_ctz(v);
      if ((keep[b] >> pos) & 1) next = static_cast<uint16_t>(next | (1u << b));
    }
    changedPos[changed] = static_cast<uint8_t>(pos);
    oldSets[changed++] = c;
    c = next;
  }
  return changed;
}

}  // namespace

LineResult LineSolver::SolveWords(uint8_t *cells, int stride, int length, const uint16_t *packed, int count,
                                  ClueLine *crossing) {
  if (count == 0) return SolveEmptyLine(cells, stride, length, crossing);
  return length <= kBits<Word> ? SolveWordsOn<Word>(cells, stride, length, packed, count, crossing)
                               : SolveWordsOn<Mask>(cells, stride, length, packed, count, crossing);
}

LineResult LineSolver::SolveLine(uint8_t *cells, int stride, int length, const ClueLine &line, ClueLine *crossing) {
  if (line.clues.empty() || line.packed.empty()) return SolveEmptyLine(cells, stride, length, crossing);
  return SolveWords(cells, stride, length, line.packed.data(), static_cast<int>(line.packed.size()), crossing);
}

int LineSolver::SolveSets(uint16_t *cells, int stride, int length, const uint16_t *packed, int count,
                          const uint8_t *valueBit, uint8_t *changedPos, uint16_t *oldSets) {
  int changed = 0;
  if (count == 0) {
    for (int pos = 0; pos < length; ++pos)
      if ((cells[pos * stride] & 1) == 0) return -1;
    for (int pos = 0; pos < length; ++pos) {
      uint16_t &c = cells[pos * stride];
      if (c != 1) {
        changedPos[changed] = static_cast<uint8_t>(pos);
        oldSets[changed++] = c;
        c = 1;
      }
    }
    return changed;
  }
  return length <= kBits<Word> ? SolveSetsOn<Word>(cells, stride, length, packed, count, valueBit, changedPos, oldSets)
                               : SolveSetsOn<Mask>(cells, stride, length, packed, count, valueBit, changedPos, oldSets);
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
  if (!SolveWords(copy, 1, length, packed, k, nullptr).ok) return -1;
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
  PlacementsOf<Mask> p;
  const bool pass = p.Load(copy, 1, length, packed, k, 0x1F) && p.Run();
  l->error = !pass;
  if (!pass) {
    if (updateMarks)
      for (auto &c : l->clues) c.done = false;
    return false;
  }
  // A clue is done when it has one possible position and that position is decided.
  for (int i = 0; i < k; ++i) {
    const bool done = PopCount(p.valid[i]) == 1 && (Spread(p.valid[i], p.len[i]) & p.undecided) == 0;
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
