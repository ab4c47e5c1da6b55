// ParallelSetSearch: SetSearch's scan-order tree spread over a bounded pool of threads,
// its solutions handed on in scan order, so that the outcome is the one search's.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "model/puzzle_model.h"
#include "model/set_search.h"

namespace quadrill {

class ParallelSetSearch {
 public:
  // Called on the thread that found a solution (one worker index per thread, 0..threads-1):
  // the grid to keep, or nothing when the solution is skipped (as a sink's NoSolution).
  using Accept = std::function<std::optional<Grid>(const uint16_t *sets, int worker)>;
  // Called on the thread that runs the search, with the accepted solutions in scan order:
  // Finished when kept, LimitReached to end the search.
  using Keep = std::function<SolveResult(Grid &&grid)>;
  // Called on the same thread every so often with the share of the tree finished.
  using Tick = std::function<void(double treeShare)>;

  // `root` is prepared (SetSearch::Prepare) and stays untouched while Run goes. `limit`:
  // Keep ends the search at the limit + 1st solution (subtrees after it are not searched).
  // The threads after the first start once the search has gone on for `startRestAfter`.
  ParallelSetSearch(const SetSearch &root, int threads, long limit, std::stop_token stop, Accept accept, Keep keep,
                    Tick tick, std::chrono::milliseconds startRestAfter = std::chrono::milliseconds(20));
  ~ParallelSetSearch();
  ParallelSetSearch(const ParallelSetSearch &) = delete;
  ParallelSetSearch &operator=(const ParallelSetSearch &) = delete;

  // The result SetSearch::Run gives after Prepare: NoSolution when no solution was kept,
  // LimitReached when Keep said so, Finished otherwise (also when stopped). False in
  // `started` when no thread could be made (then nothing was searched).
  SolveResult Run(bool &started);

  // Statistics over every thread, after Run: search nodes (both orders), subtrees
  // searched, parts of free-order questions given to other threads, and the share of
  // the tree finished.
  long Nodes() const { return nodes_; }
  long Subtrees() const { return subtrees_; }
  long Parts() const { return parts_; }
  double TreeShare() const { return share_; }

 private:
  struct Impl;
  Impl *impl_;
  int threads_ = 1;
  long nodes_ = 0;
  long subtrees_ = 0;
  long parts_ = 0;
  double share_ = 0;
};

}  // namespace quadrill
