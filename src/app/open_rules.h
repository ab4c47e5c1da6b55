// The application's rules around opening puzzles: one puzzle at a time, and opening in game mode.
#pragma once

#include <functional>
#include <vector>

#include "app/app_options.h"
#include "document/puzzle_doc.h"

namespace quadrill {

// Before a new puzzle is made or a file opened: with several puzzles allowed nothing
// happens; otherwise every open puzzle is asked to save its changes and closed through
// `close`. False when a prompt was cancelled; the puzzles closed before stay closed.
bool ApplySinglePuzzleRule(bool severalPuzzles, const std::vector<CPuzzleDoc *> &openPuzzles,
                           const std::function<void(CPuzzleDoc &)> &close);

// After a puzzle file was opened: with the game-mode option a puzzle not in solving
// mode starts solving on its first view, unmodified, with a zero elapsed time and the
// timer paused. A puzzle in solving mode (from the file or just switched) then has its
// progress recounted and its timer paused, keeping the elapsed time it has.
void ApplyOpenOptions(CPuzzleDoc &doc, const AppOptions &options);

}  // namespace quadrill
