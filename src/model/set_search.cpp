// SetSearch: candidate sets per cell, a queue of lines whose cells changed, and
// probing at every node. Only values and subtrees without solutions are removed, and
// the branching follows the scan order and the candidate order, so the solutions come
// out in the same order as from a search on line logic alone.
#include "model/set_search.h"

#include <algorithm>
#include <cstring>

#include "model/line_solver.h"
#include "model/solver_engine.h"

namespace quadrill {

namespace {
constexpr int kPitch = work::Pitch;
inline bool Single(uint16_t s) { return (s & (s - 1)) == 0; }
constexpr size_t kCacheFirstEntries = size_t{1} << 12;
constexpr size_t kCacheMaxEntries = size_t{1} << 21;  // 16 bytes each: 32 MB at most
constexpr size_t kCacheWays = 4;
inline uint64_t Avalanche(uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return x;
}
}  // namespace

SetSearch::SetSearch(const PuzzleModel &m, const uint8_t *work, const std::vector<uint16_t> &order, int maxDepth,
                     std::stop_token stop, SolutionSink sink, Tuning tuning)
    : width_(m.width),
      height_(m.height),
      maxDepth_(maxDepth),
      tuning_(tuning),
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
  InitBuffers(kLineCacheBytes);
}

SetSearch::SetSearch(const SetSearch &root, std::stop_token stop, SolutionSink sink, size_t lineCacheBytes)
    : width_(root.width_),
      height_(root.height_),
      values_(root.values_),
      allValues_(root.allValues_),
      usable_(root.usable_),
      maxDepth_(root.maxDepth_),
      tuning_(root.tuning_),
      stop_(std::move(stop)),
      sink_(std::move(sink)),
      order_(root.order_),
      sets_(root.sets_),
      words_(root.words_),
      oracle_(root.oracle_) {
  std::copy(std::begin(root.valueBit_), std::end(root.valueBit_), std::begin(valueBit_));
  InitBuffers(lineCacheBytes);
  // What the root's search has learnt so far holds for every subtree of its tree: the
  // trial values' reach, the states without solutions and a solution.
  impact_ = root.impact_;
  cache_ = root.cache_;
  cacheUsed_ = root.cacheUsed_;
  witness_ = root.witness_;
  haveWitness_ = root.haveWitness_;
  probeSkip_ = root.probeSkip_;
  sinceSolution_ = root.sinceSolution_;
}

void SetSearch::InitBuffers(size_t lineCacheBytes) {
  queue_.assign(static_cast<size_t>(height_ + width_ + 1), 0);
  queued_.assign(static_cast<size_t>(height_ + width_), 0);
  probeStamp_.assign(static_cast<size_t>(kMaxSide) * kPitch * 16, 0);
  lineStamp_.assign(static_cast<size_t>(height_ + width_), 0);
  impact_.assign(static_cast<size_t>(kMaxSide) * kPitch * 16, 0);
  witness_.assign(sets_.size(), 0);
  // As many line cache slots as fit the budget.
  lineStride_ = 2 + 2 * static_cast<size_t>(std::max(width_, height_));
  lineSlots_ = lineCacheBytes / (lineStride_ * sizeof(uint16_t) + sizeof(uint64_t));
  lineKeys_.clear();  // made at the first line solved
  lineData_.clear();
  HashAllLines();
  trail_.reserve(4096);
  frames_.reserve(static_cast<size_t>(maxDepth_) + 1);
}

void SetSearch::Enqueue(int line) {
  if (queued_[static_cast<size_t>(line)]) return;
  queued_[static_cast<size_t>(line)] = 1;
  queue_[queueTail_] = line;
  if (++queueTail_ == queue_.size()) queueTail_ = 0;
}

void SetSearch::Assign(int pos, uint16_t set) {
  trail_.push_back(Saved{static_cast<uint16_t>(pos), sets_[static_cast<size_t>(pos)]});
  Rehash(pos, sets_[static_cast<size_t>(pos)], set);
  sets_[static_cast<size_t>(pos)] = set;
  Enqueue(pos / kPitch);
  Enqueue(height_ + pos % kPitch);
}

void SetSearch::Undo(size_t mark) {
  while (trail_.size() > mark) {
    const Saved s = trail_.back();
    trail_.pop_back();
    Rehash(s.pos, sets_[s.pos], s.set);
    sets_[s.pos] = s.set;
  }
}

void SetSearch::HashAllLines() {
  lineHash_.assign(static_cast<size_t>(height_ + width_), 0);
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c) {
      const int pos = r * kPitch + c;
      const uint64_t h = CellHash(pos, sets_[static_cast<size_t>(pos)]);
      lineHash_[static_cast<size_t>(r)] ^= h;
      lineHash_[static_cast<size_t>(height_ + c)] ^= h;
    }
}

uint64_t SetSearch::LineKey(int line) const {
  return Avalanche(lineHash_[static_cast<size_t>(line)] ^ static_cast<uint64_t>(line)) | 1;  // never a free slot's
}

int SetSearch::SolveLineCached(int line, const uint16_t *in, int length, uint16_t *out, uint8_t *changed,
                               uint16_t *old) {
  const auto &w = words_[static_cast<size_t>(line)];
  const auto solve = [&] {
    std::copy(in, in + length, out);
    return LineSolver::SolveSets(out, 1, length, w.data(), static_cast<int>(w.size()), valueBit_, changed, old);
  };
  if (lineSlots_ == 0 || w.empty() || !tuning_.lineCache) return solve();
  if (lineKeys_.empty()) {
    lineKeys_.assign(lineSlots_, 0);
    lineData_.assign(lineSlots_ * lineStride_, 0);
  }
  const uint64_t key = LineKey(line);
  const size_t slot = LineSlot(line);
  uint16_t *data = &lineData_[slot * lineStride_];
  const auto size = static_cast<size_t>(length);
  // The key only finds the slot: the line's cells are compared in full.
  if (lineKeys_[slot] == key && data[0] == line && std::equal(in, in + length, data + 2)) {
    ++lineHits_;
    if (data[1] == 0) return -1;
    int n = 0;
    for (int i = 0; i < length; ++i) {
      out[i] = data[2 + size + static_cast<size_t>(i)];
      if (out[i] != in[i]) {
        changed[n] = static_cast<uint8_t>(i);
        old[n++] = in[i];
      }
    }
    return n;
  }
  const int n = solve();
  lineKeys_[slot] = key;
  data[0] = static_cast<uint16_t>(line);
  data[1] = n >= 0 ? 1 : 0;
  std::copy(in, in + length, data + 2);
  if (n >= 0) std::copy(out, out + length, data + 2 + size);
  return n;
}

bool SetSearch::Propagate() {
  uint8_t changed[kMaxSide];
  uint16_t old[kMaxSide];
  uint16_t in[kMaxSide], out[kMaxSide];
  while (queueHead_ != queueTail_) {
    const int line = queue_[queueHead_];
    if (++queueHead_ == queue_.size()) queueHead_ = 0;
    queued_[static_cast<size_t>(line)] = 0;
    const bool row = line < height_;
    const int index = row ? line : line - height_;
    uint16_t *start = row ? &sets_[static_cast<size_t>(index * kPitch)] : &sets_[static_cast<size_t>(index)];
    const int stride = row ? 1 : kPitch;
    const int length = row ? width_ : height_;
    if (!lineKeys_.empty()) {
      // The slot is fetched while the cells are gathered.
      const size_t slot = LineSlot(line);
      __builtin_prefetch(&lineKeys_[slot]);
      __builtin_prefetch(&lineData_[slot * lineStride_]);
      __builtin_prefetch(&lineData_[slot * lineStride_] + 32);
    }
    for (int i = 0; i < length; ++i) in[i] = start[i * stride];
    const int n = SolveLineCached(line, in, length, out, changed, old);
    if (n < 0) {
      while (queueHead_ != queueTail_) {
        queued_[static_cast<size_t>(queue_[queueHead_])] = 0;
        if (++queueHead_ == queue_.size()) queueHead_ = 0;
      }
      return false;
    }
    for (int i = 0; i < n; ++i) {
      const int p = changed[i];
      start[p * stride] = out[p];
      const int pos = row ? index * kPitch + p : p * kPitch + index;
      Rehash(pos, old[i], out[p]);
      trail_.push_back(Saved{static_cast<uint16_t>(pos), old[i]});
      Enqueue(row ? height_ + p : p);
    }
  }
  return true;
}

// Tries every value of every undecided cell; a value whose propagation contradicts is
// removed. The next round tries only the cells on the lines those removals changed,
// until a round removes nothing. A value that a successful trial decided somewhere
// needs no trial of its own in the same state.
bool SetSearch::Probe(bool &removedAny) {
  bool all = true;
  size_t from = trail_.size();
  for (;;) {
    bool removed = false;
    ++round_;
    ++lineRound_;
    const size_t end = trail_.size();
    for (size_t i = from; i < end; ++i) {
      const int p = trail_[i].pos;
      lineStamp_[static_cast<size_t>(p / kPitch)] = lineRound_;
      lineStamp_[static_cast<size_t>(height_ + p % kPitch)] = lineRound_;
    }
    from = end;
    for (uint16_t e : order_) {
      const int pos = e & 0x7FFF;
      if (Single(sets_[static_cast<size_t>(pos)])) continue;
      if (!all && lineStamp_[static_cast<size_t>(pos / kPitch)] != lineRound_ &&
          lineStamp_[static_cast<size_t>(height_ + pos % kPitch)] != lineRound_)
        continue;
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
          impact_[static_cast<size_t>(pos) * 16 + static_cast<size_t>(v)] = static_cast<uint16_t>(std::min<size_t>(trail_.size() - mark, 65535));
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
    all = false;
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

void SetSearch::Fingerprint(uint64_t &a, uint64_t &b) const {
  uint64_t ha = 0x9E3779B97F4A7C15ull, hb = 0x2545F4914F6CDD1Dull;
  const auto mix = [&](uint64_t x) {
    ha = (ha ^ x) * 0x100000001B3ull;
    ha ^= ha >> 31;
    hb = (hb + x) * 0xD6E8FEB86659FD93ull;
    hb ^= hb >> 29;
  };
  for (int line = 0; line < height_ + width_; ++line) {
    const bool row = line < height_;
    const int len = row ? width_ : height_;
    const int stride = row ? 1 : kPitch;
    const uint16_t *c = row ? &sets_[static_cast<size_t>(line * kPitch)] : &sets_[static_cast<size_t>(line - height_)];
    int p = 0;
    while (p < len && Single(c[p * stride])) ++p;
    if (p == len) continue;
    int q = len - 1;
    while (Single(c[q * stride])) --q;
    // A decided end leaves the rest of the line only the number of blocks it holds
    // and the length of the block it ends in.
    const auto ends = [&](int from, int to, int step) {
      int blocks = 0, run = 0, cur = 0;
      for (int x = from; x != to; x += step) {
        const int v = __builtin_ctz(c[x * stride]);
        if (v == 0) run = 0;
        else if (run > 0 && v == cur) ++run;
        else {
          ++blocks;
          run = 1;
          cur = v;
        }
      }
      return static_cast<uint64_t>(blocks) << 8 | static_cast<uint64_t>(run);
    };
    mix(static_cast<uint64_t>(line) | static_cast<uint64_t>(p) << 8 | static_cast<uint64_t>(q) << 16 |
        ends(0, p, 1) << 24 | ends(len - 1, q, -1) << 40);
    uint64_t w = 0;
    int k = 0;
    for (int x = p; x <= q; ++x) {
      w = w << 16 | c[x * stride];
      if (++k == 4) {
        mix(w);
        w = 0;
        k = 0;
      }
    }
    if (k) mix(w | uint64_t{1} << 63);
  }
  a = Avalanche(ha);
  b = Avalanche(hb) | 1;  // never the empty entry
}

bool SetSearch::KnownFailed(uint64_t a, uint64_t b) const {
  if (cache_.empty() || !tuning_.failedCache) return false;
  const size_t base = static_cast<size_t>(a) & (cache_.size() - 1) & ~(kCacheWays - 1);
  for (size_t i = 0; i < kCacheWays; ++i)
    if (cache_[base + i].a == a && cache_[base + i].b == b) return true;
  return false;
}

void SetSearch::RememberFailed(uint64_t a, uint64_t b) {
  if (!tuning_.failedCache) return;
  if (cache_.empty()) cache_.resize(kCacheFirstEntries);
  if (cacheUsed_ * 2 > cache_.size() && cache_.size() < kCacheMaxEntries) {
    std::vector<CacheEntry> old(cache_.size() * 2);
    old.swap(cache_);
    cacheUsed_ = 0;
    for (const auto &e : old)
      if (e.b) RememberFailed(e.a, e.b);
  }
  const size_t base = static_cast<size_t>(a) & (cache_.size() - 1) & ~(kCacheWays - 1);
  for (size_t i = 0; i < kCacheWays; ++i) {
    if (cache_[base + i].b == 0) {
      cache_[base + i] = CacheEntry{a, b};
      ++cacheUsed_;
      return;
    }
  }
  // A full bucket: replace one entry in turn.
  cache_[base + (cacheVictim_++ % kCacheWays)] = CacheEntry{a, b};
}

int SetSearch::BranchCell() const {
  // The cell whose weakest trial value decided most, then the one whose trial values
  // decided most in all: whichever value is taken, the subtree shrinks.
  int pos = -1;
  double best = -1;
  for (uint16_t e : order_) {
    const int q = e & 0x7FFF;
    const uint16_t set = sets_[static_cast<size_t>(q)];
    if (Single(set)) continue;
    double least = 65536, sum = 0;
    for (unsigned vs = set; vs; vs &= vs - 1) {
      const double x = impact_[static_cast<size_t>(q) * 16 + static_cast<size_t>(__builtin_ctz(vs))];
      least = std::min(least, x);
      sum += x;
    }
    const double score = least * 65536 * 16 + sum;
    if (score > best) {
      best = score;
      pos = q;
    }
  }
  return pos;
}

bool SetSearch::WitnessFits() const {
  if (!haveWitness_) return false;
  for (int r = 0; r < height_; ++r)
    for (int c = 0; c < width_; ++c)
      if ((sets_[static_cast<size_t>(r * kPitch + c)] & witness_[static_cast<size_t>(r * kPitch + c)]) == 0) return false;
  return true;
}

bool SetSearch::AnySolution() {
  if (!taker_ || !taker_->HelpsQuestions()) return FreeNode();
  FreeQuestion q;
  q.cancel = cancel_;
  question_ = &q;
  taker_->BeginQuestion();
  foundWitness_ = false;
  const bool own = FreeNode() && foundWitness_;
  question_ = nullptr;
  return taker_->EndQuestion(q, own, *this) || Stopped();
}

bool SetSearch::RunFreeJob(const FreeJob &job, FreeQuestion &question, SubtreeTaker *taker, bool onTop) {
  SubtreeTaker *const savedTaker = taker_;
  const std::atomic<bool> *const savedCancel = cancel_;
  const size_t mark = trail_.size();
  if (onTop) {
    // Within the current state: only the cells the part has narrowed change.
    for (int r = 0; r < height_; ++r)
      for (int c = 0; c < width_; ++c) {
        const auto p = static_cast<size_t>(r * kPitch + c);
        if (sets_[p] == job.sets[p]) continue;
        trail_.push_back(Saved{static_cast<uint16_t>(p), sets_[p]});
        Rehash(static_cast<int>(p), sets_[p], job.sets[p]);
        sets_[p] = job.sets[p];
      }
  } else {
    std::copy(job.sets.begin(), job.sets.end(), sets_.begin());
    HashAllLines();
    trail_.clear();
    frames_.clear();
  }
  taker_ = taker;
  cancel_ = question.cancel;
  question_ = &question;
  foundWitness_ = false;
  bool found = false;
  for (unsigned vs = job.values; vs && !found; vs &= vs - 1) {
    const size_t m = trail_.size();
    Assign(job.pos, static_cast<uint16_t>(1u << __builtin_ctz(vs)));
    found = Propagate() && ProbeIfDue() && FreeNode() && foundWitness_;
    Undo(m);
  }
  Undo(onTop ? mark : 0);
  question_ = nullptr;
  taker_ = savedTaker;
  cancel_ = savedCancel;
  return found;
}

bool SetSearch::GiveFree() {
  for (FreeFrame &f : freeFrames_) {
    if (!f.untried) continue;
    FreeJob job;
    job.sets = sets_;
    for (size_t i = trail_.size(); i-- > f.mark;) job.sets[trail_[i].pos] = trail_[i].set;
    job.pos = f.pos;
    job.values = f.untried;
    f.untried = 0;
    ++freeGiven_;
    taker_->Help(*question_, std::move(job));
    return true;
  }
  return false;
}

bool SetSearch::FreeNode() {
  ++freeNodes_;
  Ticks();
  if (Stopped()) return true;  // the caller stops as well
  if (question_ && question_->done.load(std::memory_order_relaxed)) return true;  // answered elsewhere
  if (taker_ && taker_->Hungry() && !(question_ && GiveFree()) && taker_->WantsSubtrees()) GiveAway();
  const int pos = BranchCell();
  if (pos < 0) {
    std::copy(sets_.begin(), sets_.end(), witness_.begin());
    haveWitness_ = true;
    foundWitness_ = true;
    return true;
  }
  uint64_t keyA = 0, keyB = 0;
  Fingerprint(keyA, keyB);
  if (KnownFailed(keyA, keyB)) {
    ++cacheHits_;
    return false;
  }
  // The values that decided least in their trial first: they leave the most room.
  int values[16];
  int count = 0;
  for (unsigned vs = sets_[static_cast<size_t>(pos)]; vs; vs &= vs - 1) values[count++] = __builtin_ctz(vs);
  const uint16_t *impact = &impact_[static_cast<size_t>(pos) * 16];
  std::stable_sort(values, values + count, [impact](int x, int y) { return impact[x] < impact[y]; });
  const long givenBefore = freeGiven_;
  const size_t f = freeFrames_.size();
  freeFrames_.push_back(FreeFrame{trail_.size(), pos, sets_[static_cast<size_t>(pos)]});
  bool found = false;
  for (int k = 0; k < count && !found; ++k) {
    const auto bit = static_cast<uint16_t>(1u << values[k]);
    if ((freeFrames_[f].untried & bit) == 0) continue;  // given away
    freeFrames_[f].untried = static_cast<uint16_t>(freeFrames_[f].untried & ~bit);
    const size_t mark = trail_.size();
    Assign(pos, bit);
    found = Propagate() && ProbeIfDue() && FreeNode();
    Undo(mark);
  }
  freeFrames_.pop_back();
  if (found) return true;
  // A node that gave a part away has not searched all of its subtree.
  if (freeGiven_ == givenBefore) RememberFailed(keyA, keyB);
  return false;
}

SolveResult SetSearch::Node(int index, int depth, double share) {
  ++nodes_;
  Ticks();
  if (Stopped()) return SolveResult::Finished;
  if (taker_ && taker_->Hungry() && taker_->WantsSubtrees()) GiveAway();
  const int count = static_cast<int>(order_.size());
  while (index < count && Single(sets_[order_[static_cast<size_t>(index)] & 0x7FFF])) ++index;
  if (index == count) {
    const SolveResult r = sink_(sets_.data());
    if (r == SolveResult::NoSolution) ++cuts_;
    else sinceSolution_ = 0;
    Cover(share);
    return r;
  }
  if (depth + 1 >= maxDepth_) {
    ++cuts_;
    Cover(share);
    return SolveResult::NoSolution;
  }
  uint64_t keyA = 0, keyB = 0;
  Fingerprint(keyA, keyB);
  if (KnownFailed(keyA, keyB)) {
    ++cacheHits_;
    Cover(share);
    return SolveResult::NoSolution;
  }
  // After a long stretch without solutions every subtree is first asked, in a free
  // order, whether it holds any; only those that do are entered in scan order.
  if (!oracle_ && tuning_.oracleAfterNodes >= 0 && sinceSolution_++ >= tuning_.oracleAfterNodes) oracle_ = true;
  const int pos = order_[static_cast<size_t>(index)] & 0x7FFF;
  const uint16_t set = sets_[static_cast<size_t>(pos)];
  return Branch(Frame{trail_.size(), index, depth, pos, set, share / __builtin_popcount(set)}, true, keyA, keyB);
}

SolveResult SetSearch::Branch(Frame frame, bool remember, uint64_t a, uint64_t b) {
  const long cutsBefore = cuts_;
  const size_t f = frames_.size();
  frames_.push_back(frame);
  SolveResult result = SolveResult::NoSolution;
  while (frames_[f].untried) {
    uint16_t &untried = frames_[f].untried;
    const int v = __builtin_ctz(untried);
    untried = static_cast<uint16_t>(untried & (untried - 1));
    Assign(frame.pos, static_cast<uint16_t>(1u << v));
    SolveResult child = SolveResult::NoSolution;
    if (Propagate() && ProbeIfDue() && (!oracle_ || WitnessFits() || AnySolution()))
      child = Node(frame.index, frame.depth + 1, frame.childShare);
    else
      Cover(frame.childShare);
    Undo(frame.mark);
    if (child != SolveResult::NoSolution) result = child;
    if (child == SolveResult::LimitReached) break;
  }
  frames_.pop_back();
  if (remember && result == SolveResult::NoSolution && cuts_ == cutsBefore && !Stopped()) RememberFailed(a, b);
  return result;
}

SearchSubtree SetSearch::SubtreeAt(const Frame &f, uint16_t values) const {
  SearchSubtree t;
  t.sets = sets_;
  for (size_t i = trail_.size(); i-- > f.mark;) t.sets[trail_[i].pos] = trail_[i].set;
  t.index = f.index;
  t.depth = f.depth;
  t.values = values;
  t.childShare = f.childShare;
  return t;
}

void SetSearch::GiveAway() {
  for (Frame &f : frames_) {
    if (!f.untried) continue;
    SearchSubtree t = SubtreeAt(f, f.untried);
    f.untried = 0;
    // The nodes on the way no longer search their whole subtrees: none may be
    // remembered as failed.
    ++cuts_;
    taker_->Take(std::move(t));
    return;
  }
}

bool SetSearch::Prepare() {
  if (!usable_) return false;
  for (int l = 0; l < height_ + width_; ++l) Enqueue(l);
  bool removed = false;
  if (Propagate() && Probe(removed)) return true;
  Cover(1.0);  // the whole tree is settled
  return false;
}

SearchSubtree SetSearch::Root() const {
  SearchSubtree t;
  t.sets = sets_;
  return t;
}

SolveResult SetSearch::RunSubtree(const SearchSubtree &subtree, SubtreeTaker *taker, const std::atomic<bool> *cancel) {
  taker_ = taker;
  cancel_ = cancel;
  std::copy(subtree.sets.begin(), subtree.sets.end(), sets_.begin());
  HashAllLines();
  trail_.clear();
  frames_.clear();
  freeFrames_.clear();
  SolveResult r;
  if (subtree.values == 0) {
    r = Node(subtree.index, subtree.depth, subtree.childShare);
  } else {
    const int pos = order_[static_cast<size_t>(subtree.index)] & 0x7FFF;
    r = Branch(Frame{0, subtree.index, subtree.depth, pos, subtree.values, subtree.childShare}, false, 0, 0);
  }
  taker_ = nullptr;
  cancel_ = nullptr;
  return r;
}

SolveResult SetSearch::Run() {
  if (!Prepare()) return SolveResult::NoSolution;
  return Node(0, 0, 1.0);
}

}  // namespace quadrill
