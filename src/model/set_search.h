// SetSearch: the depth-first enumeration of solutions below the top-level logic, on
// per-cell candidate sets, with an incremental queue of lines to solve and probing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "model/puzzle_model.h"

namespace quadrill {

enum class SolveResult : int;

// Pruning switches of the search; none changes the solutions or their order.
struct SetSearchTuning {
  bool failedCache = true;  // remember states proven to hold no solution
  // Scan-order nodes without a solution after which subtrees are first asked, in a
  // free order, whether they hold any (0: from the start; -1: never).
  long oracleAfterNodes = 100;
  bool lineCache = true;  // keep the line solver's results for the cells it saw
};

// A subtree of the scan-order search, cut off to run apart from the rest: the state at
// a node (the candidate sets, pitch 80), the node's scan position and depth, the values
// of its cell still to try, and the share of the whole tree each of those values stands for.
struct SearchSubtree {
  std::vector<uint16_t> sets;
  int index = 0;
  int depth = 0;
  uint16_t values = 0;  // 0: the whole node, from its own sets
  double childShare = 1;
};

// A part of a free-order question given away: the state at a node, its cell and the
// values still to try there.
struct FreeJob {
  std::vector<uint16_t> sets;
  int pos = 0;
  uint16_t values = 0;
};

// The question "has this state any solution?", asked in a free order, while idle
// threads help with parts of it. It lives on the asking search's stack; all but `done`
// belongs to the taker and is read and written under its lock.
struct FreeQuestion {
  std::atomic<bool> done{false};  // answered or given up: the helpers stop
  const std::atomic<bool> *cancel = nullptr;  // the asking search's
  bool found = false;
  int outstanding = 0;  // parts given away and not finished
  std::vector<uint16_t> witness;  // a helper's solution
};

class SetSearch;

// Where a search hands work that idle threads may take. Hungry() is asked at every
// node, so it must be cheap. Take() receives the outermost node's untried values, which
// come after everything the giving search still does.
class SubtreeTaker {
 public:
  virtual bool Hungry() const = 0;
  virtual void Take(SearchSubtree subtree) = 0;
  // Whether, when hungry, idle threads should get scan-order subtrees (or wait for
  // parts of free-order questions).
  virtual bool WantsSubtrees() const { return true; }
  // Parts of a free-order question for idle threads (by default none help).
  virtual bool HelpsQuestions() const { return false; }
  virtual void BeginQuestion() {}
  virtual void Help(FreeQuestion &, FreeJob) {}
  // Waits for the parts given away (running the ones not taken yet on `asker`, which
  // stands at the question's state) and returns whether the state has a solution;
  // when only a helper found one, it becomes the asker's witness.
  virtual bool EndQuestion(FreeQuestion &, bool found, SetSearch &) { return found; }

 protected:
  ~SubtreeTaker() = default;
};

class SetSearch {
 public:
  // A complete grid: value index (into candidateValues) per cell, row pitch 80.
  // Returns NoSolution to skip it, Finished when kept, LimitReached to end the search.
  using SolutionSink = std::function<SolveResult(const uint16_t *sets)>;

  using Tuning = SetSearchTuning;

  // `work` is the propagated top-level working grid (working cell bytes, pitch 80);
  // `order` the scan order. Clue words come from the model's packed lines.
  SetSearch(const PuzzleModel &m, const uint8_t *work, const std::vector<uint16_t> &order, int maxDepth,
            std::stop_token stop, SolutionSink sink, Tuning tuning = {});

  // A search over the same clues and scan order for subtrees of `root`'s tree, with
  // buffers, cache and statistics of its own (for another thread), and a line cache of
  // at most `lineCacheBytes`.
  SetSearch(const SetSearch &root, std::stop_token stop, SolutionSink sink, size_t lineCacheBytes);

  // The line cache of the first constructor's search, and the one that the searches of
  // a pool share out among them.
  static constexpr size_t kLineCacheBytes = size_t{4} << 20;
  static constexpr size_t kPoolLineCacheBytes = size_t{24} << 20;
  SetSearch(const SetSearch &) = delete;
  SetSearch &operator=(const SetSearch &) = delete;

  // False when the working grid holds a value the clues cannot give (the caller then
  // searches another way).
  bool Usable() const { return usable_; }

  // Guesses the first undecided cell of the scan order, values in candidate order,
  // and so on below: every solution is handed to the sink in the order of the scan.
  SolveResult Run();

  // Run in two steps: the logic and probing at the root (false: no solution), then the
  // root's whole tree as a subtree.
  bool Prepare();
  SearchSubtree Root() const;
  // Searches a subtree exactly as Run would reach it; with a taker, hands it untried
  // values whenever it is hungry. `cancel`, when given, ends the subtree as a stop does.
  SolveResult RunSubtree(const SearchSubtree &subtree, SubtreeTaker *taker = nullptr,
                         const std::atomic<bool> *cancel = nullptr);
  // A part of a free-order question, from its own state (`onTop`: the search stands at
  // the question's state, which the part's state lies within). Returns whether it found
  // a solution, which is then the witness.
  bool RunFreeJob(const FreeJob &job, FreeQuestion &question, SubtreeTaker *taker, bool onTop);
  const std::vector<uint16_t> &Witness() const { return witness_; }
  void SetWitness(const std::vector<uint16_t> &w) {
    witness_ = w;
    haveWitness_ = true;
  }
  bool StopAsked() const { return Stopped(); }
  SubtreeTaker *Taker() const { return taker_; }
  // Asked at every few nodes while the search runs (for reports over time).
  void SetTick(std::function<void()> tick) { tick_ = std::move(tick); }

  // The share of the scan-order tree finished so far: each node splits its share evenly
  // among its cell's values; a subtree counts when it is searched or cut.
  double TreeShare() const { return covered_.load(std::memory_order_relaxed); }

  // The number of scan-order and free-order search nodes visited so far, and the
  // number of states found in the failed-state cache.
  long Nodes() const { return nodes_; }
  long FreeNodes() const { return freeNodes_; }
  long CacheHits() const { return cacheHits_; }
  long LineCacheHits() const { return lineHits_; }

 private:
  struct Saved {
    uint16_t pos;
    uint16_t set;
  };
  // A node of the scan-order search on the way to the current one.
  struct Frame {
    size_t mark;  // the trail at the node
    int index, depth, pos;
    uint16_t untried;
    double childShare;
  };
  bool Stopped() const {
    return stop_.stop_requested() || (cancel_ && cancel_->load(std::memory_order_relaxed));
  }
  void InitBuffers(size_t lineCacheBytes);
  void Cover(double share) { covered_.store(covered_.load(std::memory_order_relaxed) + share, std::memory_order_relaxed); }
  void Ticks() {
    if (tick_ && (++tickCount_ & 63) == 0) tick_();
  }
  // Hands the outermost node's untried values to the taker.
  void GiveAway();
  // The state at a node on the way, as a subtree of the values given.
  SearchSubtree SubtreeAt(const Frame &frame, uint16_t values) const;
  // Tries the values of the node's cell in `frame.untried`, in order; remembers the
  // state as failed (under its fingerprint a, b) only when `remember`.
  SolveResult Branch(Frame frame, bool remember, uint64_t a, uint64_t b);
  void Assign(int pos, uint16_t set);
  void Enqueue(int line);
  bool Propagate();
  // Each line's hash follows its cells: the XOR of a hash of each cell's position and set.
  static uint64_t CellHash(int pos, uint16_t set) {
    uint64_t x = (static_cast<uint64_t>(pos) << 16 | set) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    return x ^ (x >> 32);
  }
  void Rehash(int pos, uint16_t from, uint16_t to) {
    const uint64_t d = CellHash(pos, from) ^ CellHash(pos, to);
    lineHash_[static_cast<size_t>(pos / kMaxSide)] ^= d;
    lineHash_[static_cast<size_t>(height_ + pos % kMaxSide)] ^= d;
  }
  void HashAllLines();
  uint64_t LineKey(int line) const;
  size_t LineSlot(int line) const {
    return static_cast<size_t>((static_cast<unsigned __int128>(LineKey(line)) * lineSlots_) >> 64);
  }
  // The line cache: the set solver's result for a line's cells, kept per slot with the
  // cells it was found for. `in` is the line's cells, `out` gets them solved (the
  // changed cells at least); returns as LineSolver::SolveSets does.
  int SolveLineCached(int line, const uint16_t *in, int length, uint16_t *out, uint8_t *changed, uint16_t *old);
  bool Probe(bool &removedAny);
  // Probing where it has lately paid: a node whose probing removes nothing doubles the
  // number of nodes below that skip it, one that removes something resets it.
  bool ProbeIfDue();
  void Undo(size_t mark);
  SolveResult Node(int index, int depth, double share);
  // Failed-state cache: a fingerprint of what is left to solve, the lines that still
  // hold undecided cells, each with its decided ends reduced to the clue state they
  // leave. Two states with the same fingerprint have the same completions.
  void Fingerprint(uint64_t &a, uint64_t &b) const;
  bool KnownFailed(uint64_t a, uint64_t b) const;
  void RememberFailed(uint64_t a, uint64_t b);
  // Whether the current state has any solution, by a search in a free order; a
  // solution found is kept as the witness.
  bool AnySolution();
  // A node of the free-order search; a part of it may be given to helpers.
  bool FreeNode();
  // Gives the outermost free-order node's untried values to helpers; false when none.
  bool GiveFree();
  // The undecided cell to guess in the free order, -1 when all are decided.
  int BranchCell() const;
  // Whether the witness is a completion of the current state.
  bool WitnessFits() const;

  int width_ = 0, height_ = 0;
  int values_ = 0;  // number of candidate values
  uint16_t allValues_ = 0;
  uint8_t valueBit_[16] = {};
  bool usable_ = true;
  int maxDepth_;
  Tuning tuning_;
  std::stop_token stop_;
  SolutionSink sink_;
  const std::vector<uint16_t> &order_;

  std::vector<uint16_t> sets_;                 // 80 x 80 candidate sets, row pitch 80
  std::vector<std::vector<uint16_t>> words_;  // clue words: rows, then columns
  std::vector<uint64_t> lineHash_;  // per line, rows then columns
  std::vector<uint64_t> lineKeys_;  // per slot: the key of the cells kept, 0 when free
  std::vector<uint16_t> lineData_;  // per slot: line, whether it has a placement, cells in, cells out
  size_t lineSlots_ = 0, lineStride_ = 0;
  long lineHits_ = 0;
  std::vector<Saved> trail_;
  std::vector<int> queue_;  // ring of lines to solve, each at most once
  std::vector<uint8_t> queued_;
  size_t queueHead_ = 0, queueTail_ = 0;
  std::vector<uint16_t> impact_;
  std::vector<uint32_t> probeStamp_;  // per cell and value: the round it was seen to hold
  uint32_t round_ = 1;
  std::vector<uint32_t> lineStamp_;  // per line: the probing round it changed in
  uint32_t lineRound_ = 0;
  int probeSkip_ = 0, probeCountdown_ = 0;
  long nodes_ = 0;
  long probes_ = 0;
  // Subtrees cut by the depth limit or refused by the sink: a subtree with a cut
  // inside may hold solutions and is not remembered as failed.
  long cuts_ = 0;
  struct CacheEntry {
    uint64_t a = 0, b = 0;
  };
  std::vector<CacheEntry> cache_;  // grows by doubling up to kCacheMaxEntries
  size_t cacheUsed_ = 0;
  uint32_t cacheVictim_ = 0;
  std::vector<uint16_t> witness_;  // a solution, as singleton sets
  bool haveWitness_ = false;
  bool oracle_ = false;
  long sinceSolution_ = 0;  // scan-order nodes since the last solution
  long freeNodes_ = 0;
  long cacheHits_ = 0;
  std::vector<Frame> frames_;
  // The free-order nodes on the way, for helpers to take untried values from.
  struct FreeFrame {
    size_t mark;
    int pos;
    uint16_t untried;
  };
  std::vector<FreeFrame> freeFrames_;
  FreeQuestion *question_ = nullptr;
  long freeGiven_ = 0;        // free-order parts given away
  bool foundWitness_ = false;  // this search reached a solution in the free order
  SubtreeTaker *taker_ = nullptr;
  const std::atomic<bool> *cancel_ = nullptr;
  std::function<void()> tick_;
  unsigned tickCount_ = 0;
  std::atomic<double> covered_{0};
};

}  // namespace quadrill
