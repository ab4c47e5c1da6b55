// CPuzzleDoc while the player solves by hand: hints with their warning and time penalty, and the whole-grid commands.
#include "document/puzzle_doc.h"
#include "model/line_solver.h"
#include "model/solver_engine.h"

namespace quadrill {

namespace {

constexpr int64_t kHintPenaltySeconds = 600;

}  // namespace

bool CPuzzleDoc::confirmHint() {
  DocOptions o = options();
  if (!o.warnBeforeHint) return true;
  HintWarningDialog dialog;
  const bool proceed = s_.ui.HintWarning(dialog);
  if (dialog.dontShowAgain) {
    o.warnBeforeHint = false;
    s_.env.SetOptions(o);
  }
  return proceed;
}

void CPuzzleDoc::addHintPenalty() {
  const int64_t now = s_.env.Now();
  const int64_t elapsed = (timerPaused ? pausedElapsed : now - timerStart) + kHintPenaltySeconds;
  pausedElapsed = elapsed;
  timerStart = now - elapsed;
  timerPaused = false;
}

void CPuzzleDoc::dropLastUndoState() {
  if (undoPos_ < 0 || undoPos_ != static_cast<int>(undo_.size()) - 1) return;
  undo_.pop_back();
  --undoPos_;
}

bool CPuzzleDoc::stepHint(DocView *view, bool askFirst, bool scrollToLine) {
  if (!solvingMode || solverRunning_) return false;
  if (askFirst && !confirmHint()) return false;
  addHintPenalty();
  pushUndoState();
  const bool autoMark = options().autoMarkNumbers;
  bool row = hintRowsNext;
  int line = -1;
  if (!FindStepHint(*this, hintRowsNext, guessMode, autoMark, row, line)) {
    s_.ui.NoStepHint(plainTitle());
    dropLastUndoState();
    return false;
  }
  hintRowsNext = row;
  LineSolver::CheckAllLines(*this, autoMark, false);
  ComputeFillPercent(true);
  RefreshProgress();
  updateTitle();
  updateAllViews();
  setModified();
  if (scrollToLine && view) view->ScrollToLine(row, line);
  checkCompletion(view);
  return true;
}

namespace {

// The steps every whole-grid command ends with.
void AfterGridChange(CPuzzleDoc &doc) {
  doc.ClearHints();
  LineSolver::CheckAllLines(doc, doc.appOptions().autoMarkNumbers, false);
  doc.ComputeFillPercent(true);
  doc.RefreshProgress();
  doc.updateTitle();
  doc.updateAllViews();
}

}  // namespace

void CPuzzleDoc::crossOutUnknownCommand(DocView *view) {
  if (!solvingMode || solverRunning_ || !HasGrid() || Progress() >= 100) return;
  if (timerPaused) toggleTimerPause();
  pushUndoState();
  setModified();
  CrossOutUnknown();
  AfterGridChange(*this);
  checkCompletion(view);
}

void CPuzzleDoc::acceptGuessesCommand(DocView *view) {
  if (!solvingMode || solverRunning_ || !HasGrid()) return;
  if (timerPaused) toggleTimerPause();
  pushUndoState();
  setModified();
  StripFlags();
  AfterGridChange(*this);
  checkCompletion(view);
}

void CPuzzleDoc::cancelGuessesCommand() {
  if (!solvingMode || solverRunning_ || !HasGrid()) return;
  if (timerPaused) toggleTimerPause();
  pushUndoState();
  setModified();
  CancelGuesses();
  AfterGridChange(*this);
}

void CPuzzleDoc::toggleGuessMode() {
  if (!solvingMode || solverRunning_) return;
  guessMode = !guessMode;
}

}  // namespace quadrill
