// GameClock's pause and penalty rules.
#include "document/game_clock.h"

namespace quadrill {

void GameClock::Toggle(int64_t now) {
  if (paused_) {
    start_ = now - pausedElapsed_;
    paused_ = false;
  } else {
    pausedElapsed_ = now - start_;
    paused_ = true;
  }
}

void GameClock::AddPenalty(int64_t now, int64_t seconds) {
  const int64_t elapsed = Elapsed(now) + seconds;
  pausedElapsed_ = elapsed;
  start_ = now - elapsed;
  paused_ = false;
}

}  // namespace quadrill
