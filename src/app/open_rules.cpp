// The single-puzzle rule and the options' effect on a freshly opened puzzle.
#include "app/open_rules.h"

namespace quadrill {

bool ApplySinglePuzzleRule(bool severalPuzzles, const std::vector<CPuzzleDoc *> &openPuzzles,
                           const std::function<void(CPuzzleDoc &)> &close) {
  if (severalPuzzles) return true;
  for (CPuzzleDoc *doc : openPuzzles) {
    if (!doc->saveModified()) return false;
    close(*doc);
  }
  return true;
}

void ApplyOpenOptions(CPuzzleDoc &doc, const AppOptions &options) {
  if (!doc.model().solvingMode && options.openInGameMode) {
    doc.enterSolving(doc.views().empty() ? nullptr : doc.views().front());
    doc.setModified(false);
    doc.resetClockPaused();
  } else {
    doc.updateAllViews();
  }
  if (doc.model().solvingMode) {
    doc.model().ComputeFillPercent(true);
    if (!doc.timerPaused()) doc.toggleTimerPause();
  }
}

}  // namespace quadrill
