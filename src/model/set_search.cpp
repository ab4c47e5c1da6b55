// SetSearch: candidate sets per cell, a queue of lines whose cells changed, and
// probing at every node. Only values and subtrees without solutions are removed, and
// the branching follows the scan order and the candidate order, so the solutions come
// out in the same order as from a search on line logic alone.
#include "model/set_search.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "model/line_solver.h"
#include "model/solver_engine.h"

namespace quadrill {

namespace {
constexpr int kPitch = work::Pitch;
inline bool Single(uint16_t s) { return (s & (s - 1)) == 0; }
}  // namespace

SetSearch::SetSearch(const PuzzleModel &m, const uint8_t *work, const std::vector<uint16_t> &order, int maxDepth,
                     std::stop_token stop, SolutionSink sink)
    : width_(m.width),
      height_(m.height),
      maxDepth_(maxDepth),
      stop_(std::move(stop)),
      sink_(std::move(sink)),
      order_(order) {
  values_ = m.candidateCount;
  allValues_ = static_cast<uint16_t>((1u << values_) - 1);
  for (auto &b : valueBit_) b = 0xFF;
  for (int v = 1; v < values_; ++v) valueBit_[m.candidateValues[static_cast<size_t>(v)] & 0x0F] = static_cast<uint8_t>(v);
  sets_.assign(static_cast<size_t>(kMaxSide) * kPitch, 1);
  for (int r = 0; r < height_; ++r) {
    for (int c = 0; c < width_; ++c) {
      const uint8_t b = work[r * kPitch + c];
      uint16_t &s = sets_[static_cast<size_t>(r * kPitch + c)];
      if (b & 0x80) s = allValues_;
      else if (b == work::Empty) s = 1;
      else if (b < 16 && valueBit_[b] < 16) s = static_cast<uint16_t>(1u << valueBit_[b]);
      else usable_ = false;
    }
  }
  words_.reserve(static_cast<size_t>(height_ + width_));
  for (const auto &l : m.rowLines) words_.push_back(l.clues.empty() ? std::vector<uint16_t>{} : l.packed);
  for (const auto &l : m.colLines) words_.push_back(l.clues.empty() ? std::vector<uint16_t>{} : l.packed);
  queue_.assign(static_cast<size_t>(height_ + width_ + 1), 0);
  queued_.assign(static_cast<size_t>(height_ + width_), 0);
  trials_.assign(static_cast<size_t>(kMaxSide) * kPitch * 16, Trial{});
  lineChanged_.assign(static_cast<size_t>(height_ + width_), 0);
  union_.assign(static_cast<size_t>(kMaxSide) * kPitch, 0);
  unionCount_.assign(static_cast<size_t>(kMaxSide) * kPitch, 0);
  seenInUnion_.assign(static_cast<size_t>(kMaxSide) * kPitch, 0);
  seenInTrial_.assign(static_cast<size_t>(kMaxSide) * kPitch, 0);
  touchedCells_.reserve(static_cast<size_t>(kMaxSide) * kPitch);
  trail_.reserve(4096);
}

void SetSearch::Enqueue(int line) {
  if (queued_[static_cast<size_t>(line)]) return;
  queued_[static_cast<size_t>(line)] = 1;
  queue_[queueTail_] = line;
  if (++queueTail_ == queue_.size()) queueTail_ = 0;
}

void SetSearch::Assign(int pos, uint16_t set) {
  trail_.push_back(Saved{static_cast<uint16_t>(pos), sets_[static_cast<size_t>(pos)]});
  sets_[static_cast<size_t>(pos)] = set;
  Enqueue(pos / kPitch);
  Enqueue(height_ + pos % kPitch);
  Touch(pos);
}

void SetSearch::Touch(int pos) {
  if (probing_) return;
  lineChanged_[static_cast<size_t>(pos / kPitch)] = ++epoch_;
  lineChanged_[static_cast<size_t>(height_ + pos % kPitch)] = ++epoch_;
}

void SetSearch::Undo(size_t mark) {
  while (trail_.size() > mark) {
    const Saved s = trail_.back();
    trail_.pop_back();
    sets_[s.pos] = s.set;
    Touch(s.pos);
  }
}

bool SetSearch::Propagate() {
  uint8_t changed[kMaxSide];
  uint16_t old[kMaxSide];
  while (queueHead_ != queueTail_) {
    const int line = queue_[queueHead_];
    if (++queueHead_ == queue_.size()) queueHead_ = 0;
    queued_[static_cast<size_t>(line)] = 0;
    if (probing_) solved_[static_cast<size_t>(line) >> 6] |= uint64_t{1} << (line & 63);
    const bool row = line < height_;
    const int index = row ? line : line - height_;
    uint16_t *start = row ? &sets_[static_cast<size_t>(index * kPitch)] : &sets_[static_cast<size_t>(index)];
    const auto &w = words_[static_cast<size_t>(line)];
    const int n = LineSolver::SolveSets(start, row ? 1 : kPitch, row ? width_ : height_, w.data(),
                                        static_cast<int>(w.size()), valueBit_, changed, old);
    if (n < 0) {
      while (queueHead_ != queueTail_) {
        queued_[static_cast<size_t>(queue_[queueHead_])] = 0;
        if (++queueHead_ == queue_.size()) queueHead_ = 0;
      }
      return false;
    }
    for (int i = 0; i < n; ++i) {
      const int p = changed[i];
      const int cellPos = row ? index * kPitch + p : p * kPitch + index;
      trail_.push_back(Saved{static_cast<uint16_t>(cellPos), old[i]});
      Enqueue(row ? height_ + p : p);
      Touch(cellPos);
    }
  }
  return true;
}

// Tries every value of every undecided cell. A value whose propagation contradicts is
// removed; whatever all the surviving values agree on (each cell's union of their
// outcomes) is kept. Rounds repeat until one changes nothing. A trial that succeeded
// stays valid while none of the lines it solved has changed since (the same line steps
// would run on the same cells), so a cell whose trials all hold is not tried again.
bool SetSearch::Probe(bool &removedAny) {
  for (;;) {
    bool changed = false;
    for (uint16_t e : order_) {
      const int pos = e & 0x7FFF;
      const uint16_t base = sets_[static_cast<size_t>(pos)];
      if (Single(base)) continue;
      bool due = false;
      for (unsigned vs = base; vs && !due; vs &= vs - 1)
        due = !StillHolds(static_cast<size_t>(pos) * 16 + static_cast<size_t>(__builtin_ctz(vs)));
      if (!due) continue;
      ++unionStamp_;
      touchedCells_.clear();
      int succeeded = 0;
      for (unsigned vs = base; vs; vs &= vs - 1) {
        const int v = __builtin_ctz(vs);
        if (((sets_[static_cast<size_t>(pos)] >> v) & 1) == 0) continue;
        const size_t key = static_cast<size_t>(pos) * 16 + static_cast<size_t>(v);
        const size_t mark = trail_.size();
        ++probes_;
        probing_ = true;
        solved_[0] = solved_[1] = solved_[2] = 0;
        Assign(pos, static_cast<uint16_t>(1u << v));
        const bool ok = Propagate();
        if (ok) {
          ++succeeded;
          ++trialStamp_;
          for (size_t i = mark; i < trail_.size(); ++i) {
            const size_t p = trail_[i].pos;
            if (seenInTrial_[p] == trialStamp_) continue;
            seenInTrial_[p] = trialStamp_;
            if (seenInUnion_[p] != unionStamp_) {
              seenInUnion_[p] = unionStamp_;
              union_[p] = 0;
              unionCount_[p] = 0;
              touchedCells_.push_back(static_cast<uint16_t>(p));
            }
            union_[p] = static_cast<uint16_t>(union_[p] | sets_[p]);
            ++unionCount_[p];
          }
          Trial &t = trials_[key];
          t.epoch = epoch_;
          t.changes = static_cast<uint32_t>(trail_.size() - mark);
          t.lines[0] = solved_[0];
          t.lines[1] = solved_[1];
          t.lines[2] = solved_[2];
        }
        Undo(mark);
        probing_ = false;
        if (!ok) {
          trials_[key].epoch = 0;
          Assign(pos, static_cast<uint16_t>(sets_[static_cast<size_t>(pos)] & ~(1u << v)));
          if (!Propagate()) return false;
          changed = removedAny = true;
        }
      }
      if (succeeded >= 2) {
        for (uint16_t p : touchedCells_) {
          if (unionCount_[p] != succeeded) continue;
          const uint16_t next = static_cast<uint16_t>(sets_[p] & union_[p]);
          if (next == sets_[p]) continue;
          if (next == 0) return false;
          Assign(p, next);
          changed = removedAny = true;
        }
        if (!Propagate()) return false;
      }
      if (Stopped()) return true;
    }
    if (!changed) return true;
  }
}

bool SetSearch::StillHolds(size_t key) const {
  const Trial &t = trials_[key];
  if (t.epoch == 0) return false;
  for (int w = 0; w < 3; ++w)
    for (uint64_t bits = t.lines[w]; bits; bits &= bits - 1)
      if (lineChanged_[static_cast<size_t>(w * 64 + __builtin_ctzll(bits))] > t.epoch) return false;
  return true;
}

bool SetSearch::ProbeIfDue() {
  if (probeCountdown_ > 0) {
    --probeCountdown_;
    return true;
  }
  bool removed = false;
  if (!Probe(removed)) {
    probeSkip_ = 0;
    return false;
  }
  probeSkip_ = removed ? 0 : std::min(2 * probeSkip_ + 1, 255);
  probeCountdown_ = probeSkip_;
  return true;
}

SolveResult SetSearch::Node(int index, int depth, const uint8_t *witness) {
  ++nodes_;
  if (Stopped()) return SolveResult::Finished;
  const int count = static_cast<int>(order_.size());
  while (index < count && Single(sets_[order_[static_cast<size_t>(index)] & 0x7FFF])) ++index;
  if (index == count) return sink_(sets_.data());
  if (depth + 1 >= maxDepth_) return SolveResult::NoSolution;
  const int pos = order_[static_cast<size_t>(index)] & 0x7FFF;
  SolveResult result = SolveResult::NoSolution;
  for (unsigned vs = sets_[static_cast<size_t>(pos)]; vs; vs &= vs - 1) {
    const int v = __builtin_ctz(vs);
    const size_t mark = trail_.size();
    const size_t witnesses = witnesses_.size();
    Assign(pos, static_cast<uint16_t>(1u << v));
    SolveResult child = SolveResult::NoSolution;
    if (Propagate() && ProbeIfDue()) {
      // The child is searched in scan order only once some solution is known in it.
      const uint8_t *childWitness = witness && witness[pos] == v ? witness : nullptr;
      if (!childWitness) {
        const Found f = FindAny();
        if (f == Found::Stopped) child = SolveResult::Finished;
        if (f == Found::Yes) childWitness = witnesses_.back().data();
      }
      if (childWitness) child = Node(index, depth + 1, childWitness);
    }
    Undo(mark);
    witnesses_.resize(witnesses);
    if (child != SolveResult::NoSolution) result = child;
    if (child == SolveResult::LimitReached || Stopped()) break;
  }
  return result;
}

// Looks for any solution below the current state, branching where the trials of the
// last probing decided most in every value; a solution found goes on the witness stack.
SetSearch::Found SetSearch::FindAny() {
  if (Stopped()) return Found::Stopped;
  bool removed = false;
  if (!Probe(removed)) return Found::None;
  if (Stopped()) return Found::Stopped;
  ++freeNodes_;
  if (std::getenv("QSTATS") && freeNodes_ % 100 == 0) std::fprintf(stderr, "free %ld nodes %ld probes %ld trail %zu\n", freeNodes_, nodes_, probes_, trail_.size());
  int best = -1;
  uint32_t bestScore = 0;
  for (int r = 0; r < height_; ++r) {
    for (int c = 0; c < width_; ++c) {
      const int pos = r * kPitch + c;
      const uint16_t set = sets_[static_cast<size_t>(pos)];
      if (Single(set)) continue;
      uint32_t score = ~0u;
      for (unsigned vs = set; vs; vs &= vs - 1) {
        const Trial &t = trials_[static_cast<size_t>(pos) * 16 + static_cast<size_t>(__builtin_ctz(vs))];
        score = std::min(score, t.changes);
      }
      if (best < 0 || score > bestScore) {
        best = pos;
        bestScore = score;
      }
    }
  }
  if (best < 0) {
    std::vector<uint8_t> w(static_cast<size_t>(height_) * kPitch, 0);
    for (size_t i = 0; i < w.size(); ++i) w[i] = static_cast<uint8_t>(__builtin_ctz(sets_[i] | 0x10000u));
    witnesses_.push_back(std::move(w));
    return Found::Yes;
  }
  // The value whose trial decided more first.
  int values[16], n = 0;
  for (unsigned vs = sets_[static_cast<size_t>(best)]; vs; vs &= vs - 1) values[n++] = __builtin_ctz(vs);
  std::stable_sort(values, values + n, [&](int a, int b) {
    return trials_[static_cast<size_t>(best) * 16 + static_cast<size_t>(a)].changes >
           trials_[static_cast<size_t>(best) * 16 + static_cast<size_t>(b)].changes;
  });
  for (int i = 0; i < n; ++i) {
    const size_t mark = trail_.size();
    Assign(best, static_cast<uint16_t>(1u << values[i]));
    Found f = Found::None;
    if (Propagate()) f = FindAny();
    Undo(mark);
    if (f != Found::None) return f;
  }
  return Found::None;
}

SolveResult SetSearch::Run() {
  if (!usable_) return SolveResult::NoSolution;
  for (int l = 0; l < height_ + width_; ++l) Enqueue(l);
  bool removed = false;
  if (!Propagate() || !Probe(removed)) return SolveResult::NoSolution;
  const Found f = FindAny();
  if (f == Found::None) return SolveResult::NoSolution;
  if (f == Found::Stopped) return SolveResult::Finished;
  const SolveResult r = Node(0, 0, witnesses_.back().data());
  if (std::getenv("QSTATS")) std::fprintf(stderr, "nodes %ld free %ld probes %ld\n", nodes_, freeNodes_, probes_);
  return r;
}

}  // namespace quadrill
