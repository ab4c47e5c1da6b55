// SetSearch: candidate sets per cell, a queue of lines whose cells changed, and
// probing at every node. Only values and subtrees without solutions are removed, and
// the branching follows the scan order and the candidate order, so the solutions come
// out in the same order as from a search on line logic alone.
#include "model/set_search.h"

#include <algorithm>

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
  probeStamp_.assign(static_cast<size_t>(kMaxSide) * kPitch * 16, 0);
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
}

void SetSearch::Undo(size_t mark) {
  while (trail_.size() > mark) {
    const Saved s = trail_.back();
    trail_.pop_back();
    sets_[s.pos] = s.set;
  }
}

bool SetSearch::Propagate() {
  uint8_t changed[kMaxSide];
  uint16_t old[kMaxSide];
  while (queueHead_ != queueTail_) {
    const int line = queue_[queueHead_];
    if (++queueHead_ == queue_.size()) queueHead_ = 0;
    queued_[static_cast<size_t>(line)] = 0;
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
      trail_.push_back(Saved{static_cast<uint16_t>(row ? index * kPitch + p : p * kPitch + index), old[i]});
      Enqueue(row ? height_ + p : p);
    }
  }
  return true;
}

// Tries every value of every undecided cell; a value whose propagation contradicts is
// removed, until a whole round removes nothing. A value that a successful trial
// decided somewhere needs no trial of its own in the same state.
bool SetSearch::Probe(bool &removedAny) {
  for (;;) {
    bool removed = false;
    ++round_;
    for (uint16_t e : order_) {
      const int pos = e & 0x7FFF;
      if (Single(sets_[static_cast<size_t>(pos)])) continue;
      for (unsigned vs = sets_[static_cast<size_t>(pos)]; vs; vs &= vs - 1) {
        const int v = __builtin_ctz(vs);
        if (((sets_[static_cast<size_t>(pos)] >> v) & 1) == 0 ||
            probeStamp_[static_cast<size_t>(pos) * 16 + static_cast<size_t>(v)] == round_)
          continue;
        const size_t mark = trail_.size();
        ++probes_;
        Assign(pos, static_cast<uint16_t>(1u << v));
        const bool ok = Propagate();
        if (ok) {
          for (size_t i = mark; i < trail_.size(); ++i) {
            const int p = trail_[i].pos;
            const uint16_t s = sets_[static_cast<size_t>(p)];
            if (Single(s)) probeStamp_[static_cast<size_t>(p) * 16 + static_cast<size_t>(__builtin_ctz(s))] = round_;
          }
        }
        Undo(mark);
        if (!ok) {
          Assign(pos, static_cast<uint16_t>(sets_[static_cast<size_t>(pos)] & ~(1u << v)));
          ++round_;
          if (!Propagate()) return false;
          removed = removedAny = true;
          if (Single(sets_[static_cast<size_t>(pos)])) break;
        }
      }
      if (Stopped()) return true;
    }
    if (!removed) return true;
  }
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

SolveResult SetSearch::Node(int index, int depth) {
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
    Assign(pos, static_cast<uint16_t>(1u << v));
    SolveResult child = SolveResult::NoSolution;
    if (Propagate() && ProbeIfDue()) child = Node(index, depth + 1);
    Undo(mark);
    if (child != SolveResult::NoSolution) result = child;
    if (child == SolveResult::LimitReached) break;
  }
  return result;
}

SolveResult SetSearch::Run() {
  if (!usable_) return SolveResult::NoSolution;
  for (int l = 0; l < height_ + width_; ++l) Enqueue(l);
  bool removed = false;
  if (!Propagate() || !Probe(removed)) return SolveResult::NoSolution;
  return Node(0, 0);
}

}  // namespace quadrill
