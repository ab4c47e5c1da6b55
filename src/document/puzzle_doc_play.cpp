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
  clock_.AddPenalty(s_.env.Now(), kHintPenaltySeconds);
}

CPuzzleDoc::ClueClick CPuzzleDoc::clueClicked(bool row, int line, int slot, bool rightButton, uint8_t &colour) {
  ClueLine *l = model_.Line(row, line);
  Clue *c = l ? l->At(slot) : nullptr;
  if (!c) return ClueClick::None;
  if (rightButton || options().autoMarkNumbers) {
    colour = c->colour;
    return ClueClick::PickColour;
  }
  pushUndoState();
  setModified();
  c->done = !c->done;
  return ClueClick::Toggled;
}

void CPuzzleDoc::dropLastUndoState() {
  if (undo_.Position() < 0 || !undo_.AtLast()) return;
  undo_.DropLast();
}

bool CPuzzleDoc::stepHint(DocView *view, bool askFirst, bool scrollToLine) {
  if (solverRunning_ || !model_.solvingMode) return false;
  if (askFirst && !confirmHint()) return false;
  addHintPenalty();
  pushUndoState();
  const bool autoMark = options().autoMarkNumbers;
  bool row = hintRowsNext;
  int line = -1;
  if (!FindStepHint(model_, hintRowsNext, guessMode, autoMark, row, line)) {
    s_.ui.NoStepHint(plainTitle());
    dropLastUndoState();
    return false;
  }
  hintRowsNext = row;
  LineSolver::CheckAllLines(model_, autoMark, false);
  model_.ComputeFillPercent(true);
  model_.RefreshProgress();
  updateTitle();
  updateAllViews();
  setModified();
  if (scrollToLine && view) view->ScrollToLine(row, line);
  checkCompletion(view);
  return true;
}

bool CPuzzleDoc::applyGridCommand(void (PuzzleModel::*change)()) {
  if (solverRunning_ || !model_.solvingMode || !model_.HasGrid()) return false;
  if (clock_.Paused()) toggleTimerPause();
  pushUndoState();
  setModified();
  (model_.*change)();
  model_.ClearHints();
  LineSolver::CheckAllLines(model_, options().autoMarkNumbers, false);
  model_.ComputeFillPercent(true);
  model_.RefreshProgress();
  updateTitle();
  updateAllViews();
  return true;
}

void CPuzzleDoc::crossOutUnknownCommand(DocView *view) {
  if (model_.Progress() >= 100) return;
  if (applyGridCommand(&PuzzleModel::CrossOutUnknown)) checkCompletion(view);
}

void CPuzzleDoc::restartGameCommand() {
  if (solverRunning_ || !model_.solvingMode || !model_.HasGrid()) return;
  if (!s_.ui.AskRestartGame(plainTitle())) return;
  pushUndoState();
  setModified();
  model_.ClearPicture();
  model_.ClearMarks();
  guessMode = false;
  LineSolver::CheckAllLines(model_, options().autoMarkNumbers, false);
  model_.ComputeFillPercent(true);
  model_.RefreshProgress();
  clock_.ResetPaused(s_.env.Now());
  updateTitle();
  updateAllViews();
}

void CPuzzleDoc::acceptGuessesCommand(DocView *view) {
  if (applyGridCommand(&PuzzleModel::StripFlags)) checkCompletion(view);
}

void CPuzzleDoc::cancelGuessesCommand() {
  applyGridCommand(&PuzzleModel::CancelGuesses);
}

void CPuzzleDoc::toggleGuessMode() {
  if (solverRunning_ || !model_.solvingMode) return;
  guessMode = !guessMode;
}

}  // namespace quadrill
