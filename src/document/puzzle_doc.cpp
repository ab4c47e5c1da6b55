// CPuzzleDoc: title, views, modes, the solving clock, the completion check, commands and properties.
#include "document/puzzle_doc.h"

#include <algorithm>

#include "common/strings.h"
#include "document/doc_format.h"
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
    : fileKind(kind), s_(services), model_(services.env.Options().fullAnalysisDefault) {
  model_.SetProgressListener(this);
  title_ = Str(StrId::Untitled);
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
  if (model_.solvingMode && progressPending && model_.width > 0 && model_.height > 0) {
    const auto known = std::count_if(model_.grid.begin(), model_.grid.end(), [](uint8_t c) { return c != cell::White; });
    model_.SetProgress(static_cast<int>(known * 100 / model_.width / model_.height));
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
  if (solverRunning_ || model_.solvingMode) {
    // While a run goes the model is the worker's: the numbers are those it last reported.
    const int count = solverRunning_ ? shownVariants_ : static_cast<int>(model_.variants.size());
    const int percent = solverRunning_ ? shownProgress_ : model_.Progress();
    t += "{";
    if (count > 0)
      t += std::string(Str(StrId::TitleVariant)) + FormatText(":%ld", {count});
    else
      t += std::string(Str(StrId::TitleProgress)) + ":" + std::to_string(percent) + "%";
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
  model_.CheckColourSums(errors);
  if (errors.empty()) return true;
  ColourSumDialog dialog;
  for (const ColourSumError &e : errors)
    dialog.rows.push_back({e.colour, model_.palette[e.colour & 0x0F], std::string(ColourName(e.colour & 0x0F)),
                           FormatText("%ld", {e.rowTotal}), FormatText("%ld", {e.colTotal})});
  s_.ui.ShowColourSumErrors(dialog);
  return false;
}

void CPuzzleDoc::enterSolving(DocView *view) {
  if (solverRunning_ || model_.solvingMode) return;
  if (!showColourSumErrors()) return;
  setModified();
  pushUndoState();
  model_.SaveSnapshot();
  if (!model_.variants.empty()) {
    const size_t shown = view && view->variantIndex >= 1 && static_cast<size_t>(view->variantIndex) <= model_.variants.size()
                             ? static_cast<size_t>(view->variantIndex)
                             : 1;
    model_.grid = model_.variants[shown - 1];
    model_.ClearVariants();
  }
  solverUsed_ = false;
  timerPaused = false;
  timerStart = s_.env.Now();
  guessMode = false;
  editNumbers = true;
  SolverEngine(model_, solverOptions()).Run(false, true);
  ResetVariantSelection();
  updateAllViews();
  model_.SetProgress(0);
  updateTitle();
}

void CPuzzleDoc::enterPictureEditing() {
  if (solverRunning_) return;
  editNumbers = false;
  if (model_.solvingMode) {
    pushUndoState();
    setModified();
    model_.LeaveSolvingMode(false);
    ResetVariantSelection();
    updateAllViews();
    updateTitle();
  }
  timerPaused = false;
}

void CPuzzleDoc::enterNumbersEditing() {
  if (solverRunning_) return;
  const bool wasSolving = model_.solvingMode;
  enterPictureEditing();
  editNumbers = true;
  if (wasSolving) updateAllViews();
}

void CPuzzleDoc::toggleTimerPause() {
  if (solverRunning_ || !model_.solvingMode) return;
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
  if (!model_.solvingMode || solverRunning_) return false;
  const bool autoMark = options().autoMarkNumbers;
  if (!LineSolver::CheckAllLines(model_, autoMark, true)) {
    LineSolver::CheckAllLines(model_, autoMark, false);
    return false;
  }
  const int64_t t = elapsedSeconds();
  model_.LeaveSolvingMode(true);
  updateTitle();
  if (solverUsed_) {
    s_.ui.ShowSolveResult(StrId::SolvedInTime, FormatStr(StrId::SolvedInTime, {t / 3600, (t / 60) % 60, t % 60}),
                          plainTitle());
  } else {
    const SolvedPuzzleFlow flow{plainTitle(), t, s_.env.Now()};
    const bool added = s_.ui.RunSolvedPuzzleFlow(flow, achievements);
    if (!path_.empty()) save();
    if (added) s_.env.RecordSolvedPuzzle(model_.width, model_.height, model_.ColourCount(), t);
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
  const bool editing = !running && !editNumbers && !model_.solvingMode;
  switch (id) {
    case 32784:  // start the solver
      return {!running, false};
    case 32800:  // continue the solver
      return {!running && model_.solvingMode, false};
    case 32785:  // stop the solver
      return {running, false};
    case 40037:  // full analysis
      return {!running, model_.searchEnabled};
    case 40084:  // step hint
    case 40073:  // cross out the unknown cells
    case 40070:  // accept the guesses
    case 40071:  // cancel the guesses
    case 40044:  // pause
    case 40069:  // guess mode
      return {!running && model_.solvingMode, id == 40044 ? timerPaused : id == 40069 ? guessMode : false};
    case 40018:  // solve by hand
      return {!running, !running && model_.solvingMode};
    case 32773:  // edit the picture
      return {!running, !running && !model_.solvingMode && !editNumbers};
    case 32772:  // edit the clues
      return {!running, !running && editNumbers && !model_.solvingMode};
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
      if (running || model_.variants.empty() || model_.solvingMode || !view) return {};
      const int index = std::max(view->variantIndex, 1);
      return {id == 40035 ? index < static_cast<int>(model_.variants.size()) : index > 1, false};
    }
    case 40101:  // the variants bar; the application knows whether it is shown
      return {!running && model_.variants.size() >= 2, false};
    case 59144:  // the clock pane
      return {true, false};
    default:
      return {};
  }
}

int CPuzzleDoc::defaultMenu() const {
  return !solverRunning_ && !model_.solvingMode ? kEditingMenu : kSolvingMenu;
}

void CPuzzleDoc::toggleFullAnalysis() {
  if (!solverRunning_) model_.searchEnabled = !model_.searchEnabled;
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
  const bool pauseHere = !solverRunning_ && model_.solvingMode && !timerPaused;
  if (pauseHere) toggleTimerPause();
  if (s_.ui.ShowAchievements(plainTitle(), achievements)) setModified();
  if (pauseHere) toggleTimerPause();
}

}  // namespace quadrill
