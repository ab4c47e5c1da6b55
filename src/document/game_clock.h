// GameClock: a puzzle's solving clock, which runs, pauses and takes penalties.
#pragma once

#include <cstdint>

namespace quadrill {

// Times are seconds on the caller's clock; the clock keeps when it last started and, while
// paused, the seconds it had shown.
class GameClock {
 public:
  // Runs from `now` with nothing elapsed.
  void Start(int64_t now) {
    start_ = now;
    pausedElapsed_ = 0;
    paused_ = false;
  }
  // Runs as if `elapsed` seconds had gone by at `now` (a puzzle reopened with its time).
  void RunFrom(int64_t now, int64_t elapsed) {
    Start(now);
    start_ = now - elapsed;
  }
  // Nothing elapsed and paused: a puzzle just opened in game mode waits for the first move.
  void ResetPaused(int64_t now) {
    Start(now);
    paused_ = true;
  }
  void Toggle(int64_t now);
  // Adds `seconds` to the time shown at `now`; the clock runs afterwards.
  void AddPenalty(int64_t now, int64_t seconds);
  // Drops the pause without touching the start: the time shown becomes now - start.
  void ForgetPause() { paused_ = false; }

  bool Paused() const { return paused_; }
  int64_t Elapsed(int64_t now) const { return paused_ ? pausedElapsed_ : now - start_; }
  // When the clock last started (shifted by what had elapsed before).
  int64_t StartedAt() const { return start_; }

 private:
  int64_t start_ = 0;
  int64_t pausedElapsed_ = 0;
  bool paused_ = false;
};

}  // namespace quadrill
