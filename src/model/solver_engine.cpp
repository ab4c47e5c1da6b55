// SolverEngine: line propagation to a fixed point, then depth-first guessing in shell order.
#include "model/solver_engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "model/line_solver.h"
#include "model/parallel_search.h"
#include "model/set_search.h"

namespace quadrill {

namespace {
constexpr uint16_t kRowPart = 0x8000;
constexpr auto kShareReportEvery = std::chrono::milliseconds(250);
}  // namespace

int SolverProgress::ShownPercent() const {
  if (!searching) return percent;
  const double share = std::clamp(treeShare, 0.0, 1.0);
  return std::min(100, searchFrom + static_cast<int>((100 - searchFrom) * share));
}

std::vector<uint16_t> SolverEngine::ScanOrder(int width, int height) {
  std::vector<uint16_t> order;
  if (width <= 0 || height <= 0) return order;
  order.reserve(static_cast<size_t>(width) * height);
  for (int s = 0; s < std::min(width, height); ++s) {
    for (int r = s; r < height; ++r) order.push_back(static_cast<uint16_t>(r * work::Pitch + s));
    for (int c = s + 1; c < width; ++c) order.push_back(static_cast<uint16_t>((s * work::Pitch + c) | kRowPart));
  }
  return order;
}

void SolverEngine::PrepareLine(ClueLine &line, int length) {
  line.packed.clear();
  int sum = 0;
  for (const auto &c : line.clues) {
    sum += c.number;
    line.packed.push_back(static_cast<uint16_t>((c.colour << 8) | (c.number & 0xFF)));
  }
  line.slack = length + 1 - sum;
  line.dirty = true;
}

int SolverEngine::BuildCandidateValues(PuzzleModel &m) {
  m.candidateValues.fill(0);
  m.candidateValues[0] = work::Empty;
  int count = 1;
  auto add = [&](const std::vector<ClueLine> &lines) {
    for (const auto &l : lines) {
      for (const auto &c : l.clues) {
        if (count >= 16) return;
        if (std::find(m.candidateValues.begin(), m.candidateValues.begin() + count, c.colour) ==
            m.candidateValues.begin() + count)
          m.candidateValues[static_cast<size_t>(count++)] = c.colour;
      }
    }
  };
  add(m.rowLines);
  add(m.colLines);
  m.candidateCount = count;
  return count;
}

int SolverEngine::Percent() const { return m_.knownCells * 100 / m_.width / m_.height; }

void SolverEngine::Report() {
  m_.SetProgress(Percent());
  if (progress_)
    progress_(SolverProgress{m_.progressPercent, static_cast<int>(m_.variants.size()), searching_, searchFrom_, share_});
}

void SolverEngine::ReportShare(double share, bool always) {
  // A search from the start on the pool begins its count again: the figure never goes back.
  share_ = std::max(share_, share);
  if (!progress_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!always && now < nextShareReport_) return;
  nextShareReport_ = now + kShareReportEvery;
  progress_(SolverProgress{m_.progressPercent, static_cast<int>(m_.variants.size()), true, searchFrom_, share_});
}

void SolverEngine::ShowWorkingState() {
  for (int r = 0; r < m_.height; ++r)
    for (int c = 0; c < m_.width; ++c)
      m_.Cell(r, c) = work_[static_cast<size_t>(r) * work::Pitch + c] & 0x1F;
}

SolveResult SolverEngine::Run(bool continueFromCurrent, bool setupOnly) {
  m_.ClearVariants();
  m_.progressPercent = 0;
  m_.knownCells = 0;
  m_.variantLimit = options_.variantLimit;
  if (m_.width <= 0 || m_.height <= 0 || m_.width > kMaxSide || m_.height > kMaxSide) return SolveResult::NoSolution;
  m_.GetGrid(true);

  work_.assign(static_cast<size_t>(kMaxSide) * work::Pitch, work::Undecided);
  if (!continueFromCurrent) {
    m_.rowErrors = m_.colErrors = m_.solvedPercent = 0;
    std::fill(m_.grid.begin(), m_.grid.end(), cell::Unknown);
  } else {
    for (int r = 0; r < m_.height; ++r) {
      for (int c = 0; c < m_.width; ++c) {
        uint8_t &g = m_.Cell(r, c);
        if (g != cell::Unknown) {
          work_[static_cast<size_t>(r) * work::Pitch + c] = g & 0x1F;
          ++m_.knownCells;
        }
        g = cell::Unknown;
      }
    }
  }
  if (setupOnly) {
    m_.solvingMode = true;
    return SolveResult::Finished;
  }

  for (auto &l : m_.rowLines) PrepareLine(l, m_.width);
  for (auto &l : m_.colLines) PrepareLine(l, m_.height);
  BuildCandidateValues(m_);
  m_.searchDepth = 0;
  order_ = ScanOrder(m_.width, m_.height);
  saved_.clear();

  const SolveResult result = Search(options_.rowsFirst, options_.ignoreErrors, true, 0);
  Report();

  const bool solved = !m_.variants.empty() || (m_.knownCells == m_.width * m_.height && result != SolveResult::NoSolution);
  if (solved) {
    m_.solvingMode = false;
    for (int r = 0; r < m_.height; ++r)
      for (int c = 0; c < m_.width; ++c) m_.Cell(r, c) = work_[static_cast<size_t>(r) * work::Pitch + c] & 0x0F;
    m_.ClearSnapshot();
  } else {
    m_.solvingMode = true;
    ShowWorkingState();
    LineSolver::CheckAllLines(m_, options_.autoMark, false);
  }
  for (auto *lines : {&m_.rowLines, &m_.colLines}) {
    for (auto &l : *lines) {
      l.packed.clear();
      l.packed.shrink_to_fit();
      l.slack = 0;
    }
  }
  work_.clear();
  work_.shrink_to_fit();
  saved_.clear();
  saved_.shrink_to_fit();
  return result;
}

// Passes over rows and columns until a pair of passes changes nothing; returns
// whether a contradiction was found.
bool SolverEngine::Propagate(bool rowsFirst, bool ignoreErrors, bool topLevel) {
  bool contradiction = false;
  int newCells = 0;
  bool rows = rowsFirst;
  for (;;) {
    if (rows) {
      m_.knownCells += newCells;
      newCells = 0;
      if (topLevel) Report();
    }
    auto &lines = rows ? m_.rowLines : m_.colLines;
    auto &crossing = rows ? m_.colLines : m_.rowLines;
    const int length = rows ? m_.width : m_.height;
    const int stride = rows ? 1 : work::Pitch;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (contradiction && !ignoreErrors) break;
      ClueLine &l = lines[i];
      if (!l.dirty) continue;
      uint8_t *start = rows ? &work_[i * work::Pitch] : &work_[i];
      const LineResult r = LineSolver::SolveLine(start, stride, length, l, crossing.data());
      newCells += r.newCells;
      if (!r.ok) contradiction = true;
      l.dirty = false;
    }
    const bool secondOfPair = rows != rowsFirst;
    rows = !rows;
    if (newCells == 0 && secondOfPair) break;
    if (contradiction && !ignoreErrors) break;
    if (Stopped()) break;
  }
  return contradiction;
}

SolveResult SolverEngine::Search(bool rowsFirst, bool ignoreErrors, bool topLevel, int start) {
  const bool contradiction = Propagate(rowsFirst, ignoreErrors, topLevel);
  if (contradiction && !ignoreErrors) return SolveResult::NoSolution;
  if (Stopped()) return SolveResult::Finished;
  const int total = m_.width * m_.height;
  if (m_.knownCells == total) {
    if (!m_.searchEnabled) return SolveResult::Finished;
    if (static_cast<int>(m_.variants.size()) >= m_.variantLimit) return SolveResult::LimitReached;
    Grid v(static_cast<size_t>(total));
    for (int r = 0; r < m_.height; ++r)
      for (int c = 0; c < m_.width; ++c)
        v[static_cast<size_t>(r) * m_.width + c] = work_[static_cast<size_t>(r) * work::Pitch + c] & 0x0F;
    m_.variants.push_front(std::move(v));
    Report();
    return SolveResult::Finished;
  }
  if (!m_.searchEnabled) return SolveResult::Finished;

  if (topLevel) {
    ShowWorkingState();
    LineSolver::CheckAllLines(m_, options_.autoMark, false);
    Report();
  }

  if (topLevel && !contradiction && !options_.referenceSearch) {
    SolveResult result = SolveResult::NoSolution;
    if (SearchSets(result)) return result;
  }

  // Save the used rows at this level's slot of the shared buffer.
  const size_t used = static_cast<size_t>(m_.height) * work::Pitch;
  const size_t slot = static_cast<size_t>(m_.searchDepth) * used;
  if (saved_.size() < slot + used) saved_.resize(slot + used);
  std::memcpy(&saved_[slot], work_.data(), used);
  const int base = ++m_.knownCells;
  SolveResult result = SolveResult::NoSolution;

  int index = std::max(start, 0);
  const int count = static_cast<int>(order_.size());
  while (index < count && work_[order_[static_cast<size_t>(index)] & ~kRowPart] != work::Undecided) ++index;
  if (index == count) {
    --m_.knownCells;
    return result;
  }
  const uint16_t entry = order_[static_cast<size_t>(index)];
  const int pos = entry & ~kRowPart;
  const int row = pos / work::Pitch, col = pos % work::Pitch;
  const bool childRowsFirst = (entry & kRowPart) == 0;  // a column part's cell: rows first

  for (int v = 0; v < m_.candidateCount; ++v) {
    work_[static_cast<size_t>(pos)] = m_.candidateValues[static_cast<size_t>(v)];
    m_.rowLines[static_cast<size_t>(row)].dirty = true;
    m_.colLines[static_cast<size_t>(col)].dirty = true;
    SolveResult child = SolveResult::NoSolution;
    if (++m_.searchDepth < kMaxSearchDepth) child = Search(childRowsFirst, false, false, index);
    --m_.searchDepth;
    if (child != SolveResult::NoSolution) result = child;
    std::memcpy(work_.data(), &saved_[slot], used);
    m_.knownCells = base;
    if (child == SolveResult::LimitReached) break;
  }
  --m_.knownCells;
  return result;
}

bool SolverEngine::SearchSets(SolveResult &result) {
  const int total = m_.width * m_.height;
  int undecided = 0;
  for (int r = 0; r < m_.height; ++r)
    for (int c = 0; c < m_.width; ++c) undecided += work_[static_cast<size_t>(r) * work::Pitch + c] == work::Undecided;
  // Each guess decides a cell, so only with this many undecided cells can the line-logic
  // search reach its depth limit and miss a solution that this search finds.
  const bool checkDepth = undecided >= kMaxSearchDepth;
  const int top = m_.knownCells;
  // The variants a search from the start passes over: the ones a first try already kept.
  size_t keptBefore = 0;
  const auto keep = [&](Grid &&v) {
    if (keptBefore > 0) {
      --keptBefore;
      return SolveResult::Finished;
    }
    if (static_cast<int>(m_.variants.size()) >= m_.variantLimit) return SolveResult::LimitReached;
    m_.variants.push_front(std::move(v));
    m_.knownCells = total;
    Report();
    m_.knownCells = top;
    return SolveResult::Finished;
  };
  LineLogicScratch scratch{&m_.rowLines, &m_.colLines, {}};
  SetSearch search(m_, work_.data(), order_, kMaxSearchDepth, stop_, [&](const uint16_t *values) {
    if (checkDepth && LineLogicDepth(values, scratch) >= kMaxSearchDepth) return SolveResult::NoSolution;
    return keep(SolutionGrid(values));
  });
  if (!search.Usable()) return false;
  searching_ = true;
  searchFrom_ = Percent();
  share_ = 0;
  nextShareReport_ = std::chrono::steady_clock::now() + kShareReportEvery;
  search.SetTick([&] { ReportShare(search.TreeShare(), false); });
  const int threads = std::clamp(options_.threads, 1, kMaxSearchThreads);
  if (threads == 1) {
    result = search.Run();
  } else if (!search.Prepare()) {
    result = SolveResult::NoSolution;
  } else {
    // A short search stays on this thread. One that goes on longer is searched again
    // from the start on the pool, which passes over the variants this first try kept.
    std::atomic<bool> overtime{false};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(options_.aloneMs, 0));
    search.SetTick([&] {
      ReportShare(search.TreeShare(), false);
      if (std::chrono::steady_clock::now() >= until) overtime.store(true, std::memory_order_relaxed);
    });
    result = search.RunSubtree(search.Root(), nullptr, &overtime);
    search.SetTick([&] { ReportShare(search.TreeShare(), false); });
    if (overtime.load(std::memory_order_relaxed) && !Stopped()) {
      keptBefore = m_.variants.size();
      // Each pool thread checks the depth on lines of its own.
      std::vector<std::vector<ClueLine>> lines(static_cast<size_t>(2 * threads));
      std::vector<LineLogicScratch> scratches(static_cast<size_t>(threads));
      if (checkDepth) {
        for (int t = 0; t < threads; ++t) {
          lines[static_cast<size_t>(2 * t)] = m_.rowLines;
          lines[static_cast<size_t>(2 * t + 1)] = m_.colLines;
          scratches[static_cast<size_t>(t)] = {&lines[static_cast<size_t>(2 * t)], &lines[static_cast<size_t>(2 * t + 1)], {}};
        }
      }
      ParallelSetSearch parallel(
          search, threads, m_.variantLimit, stop_,
          [&](const uint16_t *values, int worker) -> std::optional<Grid> {
            if (checkDepth && LineLogicDepth(values, scratches[static_cast<size_t>(worker)]) >= kMaxSearchDepth)
              return std::nullopt;
            return SolutionGrid(values);
          },
          keep, [&](double share) { ReportShare(share, true); }, std::chrono::milliseconds(0));
      bool started = false;
      result = parallel.Run(started);
      if (!started) result = search.RunSubtree(search.Root());
    }
  }
  searching_ = false;
  share_ = 0;
  return true;
}

Grid SolverEngine::SolutionGrid(const uint16_t *values) const {
  Grid v(static_cast<size_t>(m_.width) * static_cast<size_t>(m_.height));
  for (int r = 0; r < m_.height; ++r)
    for (int c = 0; c < m_.width; ++c)
      v[static_cast<size_t>(r) * m_.width + c] = static_cast<uint8_t>(
          m_.candidateValues[static_cast<size_t>(__builtin_ctz(values[static_cast<size_t>(r) * work::Pitch + c]))] &
          0x0F);
  return v;
}

int SolverEngine::LineLogicDepth(const uint16_t *values, LineLogicScratch &s) const {
  const size_t used = static_cast<size_t>(m_.height) * work::Pitch;
  std::vector<uint8_t> &grid = s.grid;
  std::vector<ClueLine> &rows = *s.rows;
  std::vector<ClueLine> &cols = *s.cols;
  grid.assign(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(used));
  for (auto &l : rows) l.dirty = false;
  for (auto &l : cols) l.dirty = false;
  int depth = 0;
  size_t index = 0;
  for (;;) {
    while (index < order_.size() && grid[order_[index] & ~kRowPart] != work::Undecided) ++index;
    if (index == order_.size()) return depth;
    if (++depth >= kMaxSearchDepth) return depth;
    const int pos = order_[index] & ~kRowPart;
    grid[static_cast<size_t>(pos)] =
        m_.candidateValues[static_cast<size_t>(__builtin_ctz(values[static_cast<size_t>(pos)]))];
    rows[static_cast<size_t>(pos / work::Pitch)].dirty = true;
    cols[static_cast<size_t>(pos % work::Pitch)].dirty = true;
    for (bool again = true; again;) {
      again = false;
      for (size_t i = 0; i < rows.size(); ++i) {
        ClueLine &l = rows[i];
        if (!l.dirty) continue;
        l.dirty = false;
        again = true;
        LineSolver::SolveLine(&grid[i * work::Pitch], 1, m_.width, l, cols.data());
      }
      for (size_t i = 0; i < cols.size(); ++i) {
        ClueLine &l = cols[i];
        if (!l.dirty) continue;
        l.dirty = false;
        again = true;
        LineSolver::SolveLine(&grid[i], work::Pitch, m_.height, l, rows.data());
      }
    }
  }
}

bool FindStepHint(PuzzleModel &m, bool rowsFirst, bool guessMode, bool autoMark, bool &hintedRow, int &hintedLine) {
  bool dir = rowsFirst;
  for (int pass = 0; pass < 2; ++pass, dir = !dir) {
    for (int i = 0; i < m.LineCount(dir); ++i) {
      int total = 0, done = 0;
      if (LineSolver::CheckLine(m, dir, i, total, done, autoMark, false) &&
          LineSolver::HintLine(m, dir, i, guessMode) > 0) {
        hintedRow = dir;
        hintedLine = i;
        return true;
      }
    }
  }
  return false;
}

}  // namespace quadrill
