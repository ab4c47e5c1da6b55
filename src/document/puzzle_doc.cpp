// CPuzzleDoc: title, views, modes, the solving clock, the completion check, commands and properties.
#include "document/puzzle_doc.h"

#include <algorithm>

#include "common/strings.h"
#include "common/format_text.h"
#include "document/solver_control.h"
#include "model/line_solver.h"

namespace quadrill {

namespace {

std::string FileNamePart(const std::string &path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

CPuzzleDoc::CPuzzleDoc(const DocServices &services, FileKind kind)
    : PuzzleModel(services.env.Options().fullAnalysisDefault), fileKind(kind), s_(services) {
  title_ = kUntitled;
  // A clock that starts now keeps the elapsed time of a puzzle never played near zero.
  timerStart = s_.env.Now();
  setDefaultStyle();
  if (!loadDefaultStyle()) saveDefaultStyle();
}

CPuzzleDoc::~CPuzzleDoc() {
  closeDocument();
}

// --- Title, path, views ------------------------------------------------------------------

void CPuzzleDoc::setTitle(const std::string &title) {
  title_ = title;
  s_.frame.TitleChanged(*this);
}

std::string CPuzzleDoc::plainTitle() const {
  return title_.substr(0, title_.find('{'));
}

void CPuzzleDoc::setPathName(const std::string &path) {
  path_ = path;
  title_ = FileNamePart(path);
  updateTitle();
  s_.frame.PathChanged(*this, path);
  if (solvingMode && progressPending && width > 0 && height > 0) {
    const auto known = std::count_if(grid.begin(), grid.end(), [](uint8_t c) { return c != cell::White; });
    SetProgress(static_cast<int>(known * 100 / width / height));
  }
  progressPending = false;
}

void CPuzzleDoc::addView(DocView *view) {
  if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void CPuzzleDoc::removeView(DocView *view) {
  std::erase(views_, view);
}

void CPuzzleDoc::updateAllViews() {
  for (DocView *v : views_) v->Redraw();
}

void CPuzzleDoc::updateTitle() {
  std::string t = plainTitle();
  if (solverRunning_ || solvingMode) {
    // While a run goes the model is the worker's: the numbers are those it last reported.
    const int count = solverRunning_ ? shownVariants_ : static_cast<int>(variants.size());
    const int percent = solverRunning_ ? shownProgress_ : Progress();
    t += "{";
    if (count > 0)
      t += std::string(Str(32960)) + FormatText(":%ld", {count});
    else
      t += std::string(Str(32949)) + ":" + std::to_string(percent) + "%";
    t += "}";
  }
  title_ = std::move(t);
  s_.frame.TitleChanged(*this);
}

// --- Modes and clock ------------------------------------------------------------------------

SolverOptions CPuzzleDoc::solverOptions() const {
  const DocOptions o = options();
  return SolverOptions{o.variantLimit, o.startWithRows, o.ignoreErroneousLines, o.autoMarkNumbers};
}

bool CPuzzleDoc::showColourSumErrors() {
  std::vector<ColourSumError> errors;
  CheckColourSums(errors);
  if (errors.empty()) return true;
  ColourSumDialog dialog;
  for (const ColourSumError &e : errors)
    dialog.rows.push_back({e.colour, palette[e.colour & 0x0F], std::string(ColourName(e.colour & 0x0F)),
                           FormatText("%ld", {e.rowTotal}), FormatText("%ld", {e.colTotal})});
  s_.ui.ShowColourSumErrors(dialog);
  return false;
}

void CPuzzleDoc::enterSolving(DocView *view) {
  if (solverRunning_ || solvingMode) return;
  if (!showColourSumErrors()) return;
  setModified();
  pushUndoState();
  SaveSnapshot();
  if (!variants.empty()) {
    const size_t shown = view && view->variantIndex >= 1 && static_cast<size_t>(view->variantIndex) <= variants.size()
                             ? static_cast<size_t>(view->variantIndex)
                             : 1;
    grid = variants[shown - 1];
    ClearVariants();
  }
  solverUsed_ = false;
  timerPaused = false;
  timerStart = s_.env.Now();
  guessMode = false;
  editNumbers = true;
  SolverEngine(*this, solverOptions()).Run(false, true);
  ResetVariantSelection();
  updateAllViews();
  SetProgress(0);
  updateTitle();
}

void CPuzzleDoc::enterPictureEditing() {
  if (solverRunning_) return;
  editNumbers = false;
  if (solvingMode) {
    pushUndoState();
    setModified();
    LeaveSolvingMode(false);
    ResetVariantSelection();
    updateAllViews();
    updateTitle();
  }
  timerPaused = false;
}

void CPuzzleDoc::enterNumbersEditing() {
  if (solverRunning_) return;
  const bool wasSolving = solvingMode;
  enterPictureEditing();
  editNumbers = true;
  if (wasSolving) updateAllViews();
}

void CPuzzleDoc::toggleTimerPause() {
  if (solverRunning_ || !solvingMode) return;
  const int64_t now = s_.env.Now();
  if (timerPaused) {
    timerStart = now - pausedElapsed;
    timerPaused = false;
  } else {
    pausedElapsed = now - timerStart;
    timerPaused = true;
  }
}

int64_t CPuzzleDoc::elapsedSeconds() const {
  return timerPaused ? pausedElapsed : s_.env.Now() - timerStart;
}

void CPuzzleDoc::resetClockPaused() {
  timerStart = s_.env.Now();
  pausedElapsed = 0;
  timerPaused = true;
}

bool CPuzzleDoc::checkCompletion(DocView *view) {
  if (!solvingMode || solverRunning_) return false;
  const bool autoMark = options().autoMarkNumbers;
  if (!LineSolver::CheckAllLines(*this, autoMark, true)) {
    LineSolver::CheckAllLines(*this, autoMark, false);
    return false;
  }
  const int64_t t = elapsedSeconds();
  LeaveSolvingMode(true);
  updateTitle();
  if (solverUsed_) {
    s_.ui.ShowSolveResult(32948, FormatStr(32948, {t / 3600, (t / 60) % 60, t % 60}), plainTitle());
  } else {
    const SolvedPuzzleFlow flow{plainTitle(), t, s_.env.Now()};
    const bool added = s_.ui.RunSolvedPuzzleFlow(flow, achievements);
    if (!path_.empty()) save();
    if (added) s_.env.RecordSolvedPuzzle(width, height, ColourCount(), t);
  }
  s_.frame.SwitchSolvingBars(view, true);
  if (view) view->FitZoomToWindow();
  StopSolve(false);
  updateAllViews();
  timerPaused = false;
  return true;
}

// --- Commands -------------------------------------------------------------------------------

// While a run goes the worker owns the model, so every rule asks whether one runs before it
// reads the model.
CommandState CPuzzleDoc::commandState(int id, const DocView *view) const {
  const bool running = solverRunning_;
  const bool editing = !running && !editNumbers && !solvingMode;
  switch (id) {
    case 32784:  // start the solver
      return {!running, false};
    case 32800:  // continue the solver
      return {!running && solvingMode, false};
    case 32785:  // stop the solver
      return {running, false};
    case 40037:  // full analysis
      return {!running, searchEnabled};
    case 40084:  // step hint
    case 40073:  // cross out the unknown cells
    case 40070:  // accept the guesses
    case 40071:  // cancel the guesses
    case 40044:  // pause
    case 40069:  // guess mode
      return {!running && solvingMode, id == 40044 ? timerPaused : id == 40069 ? guessMode : false};
    case 40018:  // solve by hand
      return {!running, !running && solvingMode};
    case 32773:  // edit the picture
      return {!running, !running && !solvingMode && !editNumbers};
    case 32772:  // edit the clues
      return {!running, !running && editNumbers && !solvingMode};
    case 57637:  // paste, when the view also finds a picture on the clipboard
    case 32801:  // import a picture
    case 57642:  // select all
      return {editing, false};
    case 57643:
      return {canUndo(), false};
    case 57644:
      return {canRedo(), false};
    case 40035:    // next variant
    case 40036: {  // previous variant
      if (running || variants.empty() || solvingMode || !view) return {};
      const int index = std::max(view->variantIndex, 1);
      return {id == 40035 ? index < static_cast<int>(variants.size()) : index > 1, false};
    }
    case 40101:  // the variants bar; the application knows whether it is shown
      return {!running && variants.size() >= 2, false};
    case 59144:  // the clock pane
      return {true, false};
    default:
      return {};
  }
}

int CPuzzleDoc::defaultMenu() const {
  return !solverRunning_ && !solvingMode ? kEditingMenu : kSolvingMenu;
}

void CPuzzleDoc::toggleFullAnalysis() {
  if (!solverRunning_) searchEnabled = !searchEnabled;
}

void CPuzzleDoc::editProperties() {
  PropertiesDialog dialog{plainTitle(),     summary.title,   summary.author,   summary.subject,
                          summary.comments, summary.created, summary.lastSaved};
  if (!s_.ui.EditProperties(dialog)) return;
  summary.title = dialog.title;
  summary.author = dialog.author;
  summary.comments = dialog.comments;
  summary.subject = dialog.subject;
  setModified();
}

void CPuzzleDoc::showAchievements() {
  const bool pauseHere = !solverRunning_ && solvingMode && !timerPaused;
  if (pauseHere) toggleTimerPause();
  if (s_.ui.ShowAchievements(plainTitle(), achievements)) setModified();
  if (pauseHere) toggleTimerPause();
}

}  // namespace quadrill
