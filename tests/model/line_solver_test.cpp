// Line solver against a brute-force enumeration of placements, plus fixed cases.
#include "model/line_solver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace quadrill;

namespace {

struct TestClue {
  int number;
  uint8_t colour;
};

// Every complete line (values 0..14 or 31) that the clues allow, by plain recursion.
void Enumerate(const std::vector<TestClue> &clues, int length, size_t i, int pos, std::vector<uint8_t> &line,
               std::vector<std::vector<uint8_t>> &out, std::vector<std::vector<int>> *starts,
               std::vector<int> &current) {
  if (i == clues.size()) {
    std::vector<uint8_t> full = line;
    for (int p = pos; p < length; ++p) full[static_cast<size_t>(p)] = work::Empty;
    out.push_back(full);
    if (starts) starts->push_back(current);
    return;
  }
  const bool gap = i > 0 && clues[i - 1].colour == clues[i].colour;
  for (int start = pos + (gap ? 1 : 0); start + clues[i].number <= length; ++start) {
    std::vector<uint8_t> saved = line;
    for (int p = pos; p < start; ++p) line[static_cast<size_t>(p)] = work::Empty;
    for (int p = start; p < start + clues[i].number; ++p) line[static_cast<size_t>(p)] = clues[i].colour;
    current.push_back(start);
    Enumerate(clues, length, i + 1, start + clues[i].number, line, out, starts, current);
    current.pop_back();
    line = saved;
  }
}

struct Placements {
  std::vector<std::vector<uint8_t>> lines;
  std::vector<std::vector<int>> starts;
};

Placements AllPlacements(const std::vector<TestClue> &clues, int length) {
  Placements p;
  std::vector<uint8_t> line(static_cast<size_t>(length), work::Empty);
  std::vector<int> current;
  Enumerate(clues, length, 0, 0, line, p.lines, &p.starts, current);
  return p;
}

// The placements that agree with every decided cell of a working-encoded line.
Placements Consistent(const Placements &all, const std::vector<uint8_t> &cells) {
  Placements out;
  for (size_t k = 0; k < all.lines.size(); ++k) {
    bool ok = true;
    for (size_t p = 0; p < cells.size() && ok; ++p)
      ok = cells[p] == work::Undecided || cells[p] == all.lines[k][p];
    if (ok) {
      out.lines.push_back(all.lines[k]);
      out.starts.push_back(all.starts[k]);
    }
  }
  return out;
}

std::vector<uint16_t> Pack(const std::vector<TestClue> &clues) {
  std::vector<uint16_t> w;
  for (auto c : clues) w.push_back(static_cast<uint16_t>(c.colour << 8 | c.number));
  return w;
}

struct RandomLine {
  int length;
  std::vector<TestClue> clues;
  std::vector<uint8_t> cells;  // working encoding
};

RandomLine MakeRandomLine(std::mt19937 &rng, int colours) {
  RandomLine r;
  r.length = std::uniform_int_distribution<int>(1, 15)(rng);
  const int k = std::uniform_int_distribution<int>(0, 5)(rng);
  for (int i = 0; i < k; ++i)
    r.clues.push_back({std::uniform_int_distribution<int>(1, 4)(rng),
                       static_cast<uint8_t>(std::uniform_int_distribution<int>(0, colours - 1)(rng))});
  const auto all = AllPlacements(r.clues, r.length);
  r.cells.assign(static_cast<size_t>(r.length), work::Undecided);
  const int density = std::uniform_int_distribution<int>(0, 100)(rng);
  // Mostly reveal cells of a real placement (so the line stays solvable), sometimes noise.
  const bool fromSolution = !all.lines.empty() && std::uniform_int_distribution<int>(0, 3)(rng) != 0;
  const auto &solution = fromSolution ? all.lines[std::uniform_int_distribution<size_t>(0, all.lines.size() - 1)(rng)]
                                      : std::vector<uint8_t>{};
  for (int p = 0; p < r.length; ++p) {
    if (std::uniform_int_distribution<int>(0, 99)(rng) >= density) continue;
    if (fromSolution) {
      r.cells[static_cast<size_t>(p)] = solution[static_cast<size_t>(p)];
    } else {
      const int v = std::uniform_int_distribution<int>(0, colours)(rng);
      r.cells[static_cast<size_t>(p)] = v == colours ? work::Empty : static_cast<uint8_t>(v);
    }
  }
  return r;
}

// Model encoding of a working line: undecided -> 15 (unknown), sometimes with flags on decided cells.
PuzzleModel RowModel(const RandomLine &r, std::mt19937 &rng) {
  PuzzleModel m;
  m.width = r.length;  // a one-cell line is fine for the line checks
  m.height = 2;
  m.rowLines.assign(2, {});
  m.colLines.assign(static_cast<size_t>(r.length), {});
  for (auto c : r.clues) m.rowLines[0].clues.push_back(Clue{c.number, c.colour, false});
  m.grid.assign(static_cast<size_t>(r.length) * 2, cell::Unknown);
  for (int p = 0; p < r.length; ++p) {
    uint8_t v = r.cells[static_cast<size_t>(p)] == work::Undecided ? cell::Unknown : r.cells[static_cast<size_t>(p)];
    if (v != cell::Unknown && std::uniform_int_distribution<int>(0, 4)(rng) == 0) v |= cell::GuessFlag;
    m.Cell(0, p) = v;
  }
  return m;
}

}  // namespace

TEST(LineSolverProperty, SolveLineMatchesBruteForce) {
  std::mt19937 rng(20261218);
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 4000; ++iter) {
      const RandomLine r = MakeRandomLine(rng, colours);
      const auto consistent = Consistent(AllPlacements(r.clues, r.length), r.cells);
      // Lay the line out as a column of a pitch-80 grid to exercise the stride.
      std::vector<uint8_t> grid(static_cast<size_t>(work::Pitch) * 16, 0x55);
      for (int p = 0; p < r.length; ++p) grid[static_cast<size_t>(p) * work::Pitch + 3] = r.cells[static_cast<size_t>(p)];
      std::vector<ClueLine> crossing(static_cast<size_t>(r.length));
      const auto words = Pack(r.clues);
      const LineResult res = LineSolver::SolveWords(&grid[3], work::Pitch, r.length, words.data(),
                                                    static_cast<int>(words.size()), crossing.data());
      SCOPED_TRACE("iteration " + std::to_string(iter) + " colours " + std::to_string(colours));
      ASSERT_EQ(res.ok, !consistent.lines.empty());
      int changed = 0;
      for (int p = 0; p < r.length; ++p) {
        const uint8_t before = r.cells[static_cast<size_t>(p)];
        const uint8_t after = grid[static_cast<size_t>(p) * work::Pitch + 3];
        if (!res.ok) {
          if (!r.clues.empty()) {
            ASSERT_EQ(after, before) << "contradiction must leave the line";
          }
          continue;
        }
        uint8_t want = before;
        if (before == work::Undecided) {
          want = consistent.lines[0][static_cast<size_t>(p)];
          for (const auto &l : consistent.lines)
            if (l[static_cast<size_t>(p)] != want) want = work::Undecided;
        }
        ASSERT_EQ(after, want) << "cell " << p;
        ASSERT_EQ(crossing[static_cast<size_t>(p)].dirty, after != before) << "cell " << p;
        changed += after != before;
      }
      if (res.ok) {
        ASSERT_EQ(res.newCells, changed);
      }
      // Neighbouring grid bytes stay untouched.
      for (size_t i = 0; i < grid.size(); ++i) {
        if (i % work::Pitch != 3 || i / work::Pitch >= static_cast<size_t>(r.length)) {
          ASSERT_EQ(grid[i], 0x55);
        }
      }
    }
  }
}

TEST(LineSolverProperty, CheckLineMatchesBruteForce) {
  std::mt19937 rng(7);
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 3000; ++iter) {
      const RandomLine r = MakeRandomLine(rng, colours);
      if (r.clues.empty()) continue;
      const auto all = AllPlacements(r.clues, r.length);
      for (bool strict : {false, true}) {
        std::vector<uint8_t> cells = r.cells;
        if (strict)
          for (auto &c : cells)
            if (c == work::Undecided) c = work::Empty;
        const auto consistent = Consistent(all, cells);
        PuzzleModel m = RowModel(r, rng);
        for (auto &c : m.rowLines[0].clues) c.done = true;
        int total = 5, done = 1;
        const bool pass = LineSolver::CheckLine(m, true, 0, total, done, true, strict);
        SCOPED_TRACE("iteration " + std::to_string(iter) + (strict ? " strict" : ""));
        ASSERT_EQ(pass, !consistent.lines.empty());
        ASSERT_EQ(m.rowLines[0].error, !pass);
        ASSERT_EQ(total, 5 + static_cast<int>(r.clues.size()));
        int expectDone = 0;
        for (size_t i = 0; i < r.clues.size(); ++i) {
          bool isDone = pass;
          if (pass) {
            const int start = consistent.starts[0][i];
            for (const auto &s : consistent.starts) isDone = isDone && s[i] == start;
            for (int p = start; p < start + r.clues[i].number; ++p)
              isDone = isDone && cells[static_cast<size_t>(p)] != work::Undecided;
          }
          expectDone += isDone;
          ASSERT_EQ(m.rowLines[0].clues[i].done, isDone) << "clue " << i;
        }
        ASSERT_EQ(done, 1 + expectDone);
      }
    }
  }
}

TEST(LineSolverProperty, CheckLineWithoutMarkUpdateKeepsMarks) {
  std::mt19937 rng(99);
  for (int iter = 0; iter < 500; ++iter) {
    const RandomLine r = MakeRandomLine(rng, 2);
    PuzzleModel m = RowModel(r, rng);
    for (auto &c : m.rowLines[0].clues) c.done = (iter & 1) != 0;
    int total = 0, done = 0;
    LineSolver::CheckLine(m, true, 0, total, done, false, false);
    for (auto &c : m.rowLines[0].clues) ASSERT_EQ(c.done, (iter & 1) != 0);
  }
}

namespace {

// Fixed cases in a compact notation: '.' undecided, 'x' empty, digits colours.
std::vector<uint8_t> Cells(const std::string &s) {
  std::vector<uint8_t> v;
  for (char ch : s) v.push_back(ch == '.' ? work::Undecided : ch == 'x' ? work::Empty : static_cast<uint8_t>(ch - '0'));
  return v;
}

std::string Text(const std::vector<uint8_t> &v) {
  std::string s;
  for (uint8_t c : v) s += c == work::Undecided ? '.' : c == work::Empty ? 'x' : static_cast<char>('0' + c);
  return s;
}

}  // namespace

TEST(LineSolver, FixedCases) {
  struct Case {
    std::string cells;
    std::vector<TestClue> clues;
    bool ok;
    std::string result;
  };
  const std::vector<Case> cases = {
      {".....", {{3, 0}}, true, "..0.."},
      {"....", {{2, 4}, {2, 9}}, true, "4499"},
      {"....", {{2, 4}, {2, 4}}, false, "...."},
      {"..", {{1, 4}}, true, ".."},
      {"...", {{1, 4}, {1, 9}}, true, "..."},
      {"x....", {{3, 0}}, true, "x.00."},
      {"..0..", {}, false, "..0xx"},  // crosses placed before the contradiction stay
      {".x.", {}, true, "xxx"},
      {"....", {{4, 0}}, true, "0000"},
      {"0...", {{1, 0}, {1, 0}}, true, "0x.."},
  };
  for (const auto &c : cases) {
    auto cells = Cells(c.cells);
    const auto words = Pack(c.clues);
    const LineResult r = LineSolver::SolveWords(cells.data(), 1, static_cast<int>(cells.size()), words.data(),
                                                static_cast<int>(words.size()), nullptr);
    EXPECT_EQ(r.ok, c.ok) << c.cells;
    EXPECT_EQ(Text(cells), c.result) << c.cells;
  }
}

TEST(LineSolver, SolveLineReadsPackedWordsAndMarksCrossingLines) {
  ClueLine line;
  line.clues = {Clue{4, 0, false}};
  line.packed = {4};
  std::vector<ClueLine> crossing(5);
  auto cells = Cells(".....");
  const LineResult r = LineSolver::SolveLine(cells.data(), 1, 5, line, crossing.data());
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.newCells, 3);
  EXPECT_EQ(Text(cells), ".000.");
  EXPECT_FALSE(crossing[0].dirty);
  EXPECT_TRUE(crossing[2].dirty);
  // A line whose clue list is empty turns undecided cells into crosses.
  ClueLine none;
  auto blank = Cells("..");
  EXPECT_TRUE(LineSolver::SolveLine(blank.data(), 1, 2, none, nullptr).ok);
  EXPECT_EQ(Text(blank), "xx");
}

namespace {

PuzzleModel Row5(const std::vector<Clue> &clues, const std::vector<uint8_t> &row) {
  PuzzleModel m;
  m.Resize(static_cast<int>(row.size()), 2);
  m.rowLines[0].clues = clues;
  m.GetGrid(true);
  for (size_t i = 0; i < row.size(); ++i) m.Cell(0, static_cast<int>(i)) = row[i];
  m.solvingMode = true;
  return m;
}

}  // namespace

TEST(LineSolver, CheckLineDoneMarks) {
  int total = 0, done = 0;
  PuzzleModel a = Row5({{3, 0, false}}, {0, 0, 0, 15, 15});
  EXPECT_TRUE(LineSolver::CheckLine(a, true, 0, total, done, true, false));
  EXPECT_TRUE(a.rowLines[0].clues[0].done);
  PuzzleModel b = Row5({{3, 0, false}}, {0, 0, 15, 15, 15});
  EXPECT_TRUE(LineSolver::CheckLine(b, true, 0, total, done, true, false));
  EXPECT_FALSE(b.rowLines[0].clues[0].done);
  PuzzleModel c = Row5({{2, 0, false}}, {0, 15, 15});
  EXPECT_FALSE(LineSolver::CheckLine(c, true, 0, total, done, true, true));
  EXPECT_TRUE(c.rowLines[0].error);
  EXPECT_TRUE(LineSolver::CheckLine(c, true, 0, total, done, true, false));
  EXPECT_EQ(total, 4);
  EXPECT_EQ(done, 1);
  // A line without clues passes on crosses and unknowns only and adds nothing.
  PuzzleModel d = Row5({}, {31 | cell::GuessFlag, 15, 31});
  EXPECT_TRUE(LineSolver::CheckLine(d, true, 0, total, done, true, false));
  d.Cell(0, 1) = 2;
  EXPECT_FALSE(LineSolver::CheckLine(d, true, 0, total, done, true, false));
  EXPECT_EQ(total, 4);
}

TEST(LineSolver, HintLine) {
  PuzzleModel m = Row5({{3, 0, false}}, {15, 15, 15, 15, 15});
  m.Cell(1, 4) = 0 | cell::HintFlag;  // an earlier hint elsewhere
  EXPECT_EQ(LineSolver::HintLine(m, true, 0, false), 1);
  EXPECT_EQ(m.Cell(0, 2), 0 | cell::HintFlag);
  EXPECT_EQ(m.Cell(1, 4), 0) << "earlier highlights are cleared before the first new cell";
  // Nothing new: returns 0 and leaves highlights in place.
  EXPECT_EQ(LineSolver::HintLine(m, true, 0, false), 0);
  EXPECT_EQ(m.Cell(0, 2), 0 | cell::HintFlag);
  // Guess mode writes both flags; a guessed cell counts as decided.
  PuzzleModel g = Row5({{3, 0, false}}, {31 | cell::GuessFlag, 15, 15, 15, 15});
  EXPECT_EQ(LineSolver::HintLine(g, true, 0, true), 2);
  EXPECT_EQ(g.Cell(0, 2), 0 | cell::HintFlag | cell::GuessFlag);
  EXPECT_EQ(g.Cell(0, 3), 0 | cell::HintFlag | cell::GuessFlag);
  // Contradictions.
  PuzzleModel bad = Row5({{3, 0, false}}, {0, 31, 0, 15, 15});
  EXPECT_EQ(LineSolver::HintLine(bad, true, 0, false), -1);
  PuzzleModel empty = Row5({}, {15, 4, 15});
  EXPECT_EQ(LineSolver::HintLine(empty, true, 0, false), -1);
  PuzzleModel crosses = Row5({}, {15, 31, 15});
  EXPECT_EQ(LineSolver::HintLine(crosses, true, 0, false), 2);
  EXPECT_EQ(crosses.Cell(0, 0), 31 | cell::HintFlag);
}

TEST(LineSolver, CheckAllLinesCountsErrorsAndProgress) {
  PuzzleModel m;
  m.Resize(2, 2);
  m.rowLines[0].clues = {{1, 0, false}};
  m.rowLines[1].clues = {{2, 0, false}};
  m.colLines[0].clues = {{2, 0, false}};
  m.colLines[1].clues = {{1, 0, false}};
  m.solvedPercent = 77;
  EXPECT_TRUE(LineSolver::CheckAllLines(m, true, false)) << "no grid: nothing to check";
  EXPECT_EQ(m.solvedPercent, 77);
  m.GetGrid(true);
  m.Cell(0, 0) = 0;
  m.Cell(0, 1) = 0;  // row 0 now has two blocks' worth of cells for clue 1
  EXPECT_FALSE(LineSolver::CheckAllLines(m, true, false));
  EXPECT_EQ(m.rowErrors, 1);
  EXPECT_EQ(m.colErrors, 0);
  // Only column 1's clue has a single, fully decided position (its top cell).
  EXPECT_EQ(m.solvedPercent, 25);
  m.Cell(0, 1) = 31;
  m.Cell(1, 0) = 0;
  m.Cell(1, 1) = 0;
  EXPECT_TRUE(LineSolver::CheckAllLines(m, true, true));
  EXPECT_EQ(m.solvedPercent, 100);
  // A model without clues leaves solvedPercent alone.
  PuzzleModel none;
  none.GetGrid(true);
  none.solvedPercent = 42;
  EXPECT_TRUE(LineSolver::CheckAllLines(none, true, false));
  EXPECT_EQ(none.solvedPercent, 42);
}

namespace {

// Per cell, the value bits (bit 0 empty, bit v colour v - 1) that some placement of the
// clues agreeing with every cell's set gives the cell; empty when no placement agrees.
// Plain recursion that gives up on a branch as soon as a cell disagrees.
struct SetSupport {
  const std::vector<TestClue> *clues;
  const std::vector<uint16_t> *sets;
  int length;
  std::vector<uint16_t> support, current;
  bool any = false;

  void Place(size_t i, int pos) {
    const auto &c = *clues;
    const auto &s = *sets;
    if (i == c.size()) {
      for (int p = pos; p < length; ++p)
        if ((s[static_cast<size_t>(p)] & 1) == 0) return;
      any = true;
      for (int p = 0; p < length; ++p)
        support[static_cast<size_t>(p)] |= p < pos ? current[static_cast<size_t>(p)] : uint16_t{1};
      return;
    }
    const auto bit = static_cast<uint16_t>(1u << (c[i].colour + 1));
    const int from = pos + (i > 0 && c[i - 1].colour == c[i].colour ? 1 : 0);
    for (int p = pos; p < from && p < length; ++p)
      if ((s[static_cast<size_t>(p)] & 1) == 0) return;
    for (int start = from; start + c[i].number <= length; ++start) {
      if (start > from && (s[static_cast<size_t>(start - 1)] & 1) == 0) return;  // the gap cannot grow
      bool fits = true;
      for (int p = start; p < start + c[i].number && fits; ++p) fits = (s[static_cast<size_t>(p)] & bit) != 0;
      if (!fits) continue;
      for (int p = pos; p < start; ++p) current[static_cast<size_t>(p)] = 1;
      for (int p = start; p < start + c[i].number; ++p) current[static_cast<size_t>(p)] = bit;
      Place(i + 1, start + c[i].number);
    }
  }
};

std::vector<uint16_t> Support(const std::vector<TestClue> &clues, const std::vector<uint16_t> &sets, bool &any) {
  SetSupport s{&clues, &sets, static_cast<int>(sets.size()), std::vector<uint16_t>(sets.size(), 0),
               std::vector<uint16_t>(sets.size(), 0)};
  s.Place(0, 0);
  any = s.any;
  return s.support;
}

// A random line of 1..80 cells: short lines with up to six clues of any length, long
// ones with clues that leave little slack (so that the placements stay few), around
// the 64-cell word boundary too. The cells' sets come from a placement, widened at
// random; some lines get noise or a value of no clue of theirs.
struct RandomSetLine {
  std::vector<TestClue> clues;
  std::vector<uint16_t> sets;
};

RandomSetLine MakeRandomSetLine(std::mt19937 &rng, int colours) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  RandomSetLine r;
  const int kind = pick(0, 3);
  const int length = kind == 0 ? pick(1, 15) : kind == 1 ? pick(60, 68) : pick(16, 80);
  const int k = kind == 0 ? pick(0, 6) : pick(1, 8);
  const int slack = kind == 0 ? length : pick(0, 12);
  int used = 0;
  for (int i = 0; i < k; ++i) {
    const auto colour = static_cast<uint8_t>(pick(0, colours - 1));
    const int gap = i > 0 && r.clues.back().colour == colour ? 1 : 0;
    const int room = length - slack - used - gap;
    if (room < 1) break;
    const int n = kind == 0 ? pick(1, std::min(4, room)) : pick(1, std::max(1, std::min(room, 2 * (length - slack) / k)));
    r.clues.push_back({n, colour});
    used += n + gap;
  }
  if (used > length) r.clues.clear();
  // A placement: the slack spread at random over the gaps.
  std::vector<uint16_t> solution(static_cast<size_t>(length), 1);
  int pos = 0;
  int spare = length - used;
  for (size_t i = 0; i < r.clues.size(); ++i) {
    const int skip = pick(0, spare);
    spare -= skip;
    pos += skip + (i > 0 && r.clues[i - 1].colour == r.clues[i].colour ? 1 : 0);
    for (int p = pos; p < pos + r.clues[i].number; ++p)
      solution[static_cast<size_t>(p)] = static_cast<uint16_t>(1u << (r.clues[i].colour + 1));
    pos += r.clues[i].number;
  }
  const uint16_t all = static_cast<uint16_t>((1u << (colours + 2)) - 1);  // one value beyond the clues' colours
  const int widen = pick(0, 100);
  const bool noise = pick(0, 4) == 0;
  r.sets.resize(static_cast<size_t>(length));
  for (int p = 0; p < length; ++p) {
    uint16_t s = solution[static_cast<size_t>(p)];
    if (noise && pick(0, 9) == 0) s = static_cast<uint16_t>(1u << pick(0, colours + 1));
    if (pick(0, 99) < widen) s = static_cast<uint16_t>(s | (all & static_cast<uint16_t>(pick(0, 0xFFFF))));
    r.sets[static_cast<size_t>(p)] = s;
  }
  return r;
}

}  // namespace

TEST(LineSolverProperty, SolveSetsMatchesBruteForceOnShortAndLongLines) {
  std::mt19937 rng(20270103);
  uint8_t valueBit[16];
  for (int c = 0; c < 16; ++c) valueBit[c] = static_cast<uint8_t>(c + 1 < 16 ? c + 1 : 0xFF);
  int contradictions = 0, changedLines = 0, longLines = 0;
  for (int colours : {1, 2, 3}) {
    for (int iter = 0; iter < 3000; ++iter) {
      const RandomSetLine r = MakeRandomSetLine(rng, colours);
      const int length = static_cast<int>(r.sets.size());
      bool any = false;
      const auto want = Support(r.clues, r.sets, any);
      // Laid out as a column of a pitch-80 grid, to exercise the stride.
      std::vector<uint16_t> grid(static_cast<size_t>(work::Pitch) * work::Pitch, 0x5555);
      for (int p = 0; p < length; ++p) grid[static_cast<size_t>(p) * work::Pitch + 7] = r.sets[static_cast<size_t>(p)];
      const auto words = Pack(r.clues);
      uint8_t changedPos[kMaxSide];
      uint16_t oldSets[kMaxSide];
      const int n = LineSolver::SolveSets(&grid[7], work::Pitch, length, words.data(), static_cast<int>(words.size()),
                                          valueBit, changedPos, oldSets);
      SCOPED_TRACE("colours " + std::to_string(colours) + " iteration " + std::to_string(iter) + " length " +
                   std::to_string(length));
      longLines += length > 64;
      ASSERT_EQ(n >= 0, any);
      std::vector<bool> listed(static_cast<size_t>(length), false);
      for (int i = 0; i < std::max(n, 0); ++i) {
        ASSERT_LT(changedPos[i], length);
        ASSERT_FALSE(listed[changedPos[i]]) << "a cell listed twice";
        listed[changedPos[i]] = true;
        ASSERT_EQ(oldSets[i], r.sets[changedPos[i]]);
      }
      for (int p = 0; p < length; ++p) {
        const uint16_t have = grid[static_cast<size_t>(p) * work::Pitch + 7];
        const uint16_t before = r.sets[static_cast<size_t>(p)];
        ASSERT_EQ(have, any ? static_cast<uint16_t>(before & want[static_cast<size_t>(p)]) : before) << "cell " << p;
        ASSERT_EQ(listed[static_cast<size_t>(p)], have != before) << "cell " << p;
      }
      for (size_t i = 0; i < grid.size(); ++i) {
        if (i % work::Pitch != 7 || i / work::Pitch >= static_cast<size_t>(length)) {
          ASSERT_EQ(grid[i], 0x5555);
        }
      }
      contradictions += !any;
      changedLines += n > 0;
    }
  }
  EXPECT_GT(contradictions, 300);
  EXPECT_GT(changedLines, 1000);
  EXPECT_GT(longLines, 1000);
}

// The byte-cell solver on lines past the 64-cell word: the same cells as the set solver
// decides from singleton and full sets.
TEST(LineSolverProperty, SolveWordsMatchesBruteForceOnLongLines) {
  std::mt19937 rng(20270104);
  int decided = 0;
  for (int colours : {1, 2}) {
    for (int iter = 0; iter < 2000; ++iter) {
      RandomSetLine r = MakeRandomSetLine(rng, colours);
      const int length = static_cast<int>(r.sets.size());
      std::vector<uint8_t> cells(static_cast<size_t>(length));
      const uint16_t full = static_cast<uint16_t>((1u << (colours + 1)) - 1);
      for (int p = 0; p < length; ++p) {
        uint16_t &s = r.sets[static_cast<size_t>(p)];
        s &= full;
        if (s == 0 || (s & (s - 1)) != 0) s = full;
        cells[static_cast<size_t>(p)] =
            s == full ? work::Undecided : s == 1 ? work::Empty : static_cast<uint8_t>(__builtin_ctz(s) - 1);
      }
      bool any = false;
      const auto want = Support(r.clues, r.sets, any);
      const auto words = Pack(r.clues);
      const LineResult res = LineSolver::SolveWords(cells.data(), 1, length, words.data(), static_cast<int>(words.size()), nullptr);
      SCOPED_TRACE("colours " + std::to_string(colours) + " iteration " + std::to_string(iter));
      ASSERT_EQ(res.ok, any);
      if (!any) continue;
      for (int p = 0; p < length; ++p) {
        const uint16_t s = want[static_cast<size_t>(p)];
        const uint8_t expect = (s & (s - 1)) != 0 ? r.sets[static_cast<size_t>(p)] == full ? work::Undecided : cells[static_cast<size_t>(p)]
                               : s == 1                ? work::Empty
                                                       : static_cast<uint8_t>(__builtin_ctz(s) - 1);
        ASSERT_EQ(cells[static_cast<size_t>(p)], expect) << "cell " << p;
        decided += r.sets[static_cast<size_t>(p)] == full && expect != work::Undecided;
      }
    }
  }
  EXPECT_GT(decided, 1000);
}
