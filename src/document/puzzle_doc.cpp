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
    : fileKind(kind), s_(services), model_(services.env.Options().fullAnalysisDefault) {
  model_.SetProgressListener(this);
  title_ = Str(StrId::Untitled);
  // A clock that starts now keeps the elapsed time of a puzzle never played near zero.
  clock_.Start(s_.env.Now());
  setDefaultStyle();
  if (!loadDefaultStyle()) {
    // A first start writes the built-in style as the default one; a default style that is
    // there but cannot be read is left alone (the built-in style serves meanwhile), so
    // nothing the user set is overwritten behind their back.
    std::vector<uint8_t> stored;
    if (!s_.env.LoadDefaultStyleBlob(stored)) saveDefaultStyle();
  }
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

void CPuzzleDoc::refreshMarks() {
  if (model_.solvingMode && !solverRunning_) LineSolver::CheckAllLines(model_, options().autoMarkNumbers, false);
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
  SolverOptions s{o.variantLimit, o.startWithRows, o.ignoreErroneousLines, o.autoMarkNumbers};
  s.threads = DefaultSearchThreads();
  return s;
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
  // A floating fragment is part of the picture the game is made of.
  for (DocView *v : views_) v->EndEditGestures();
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
  clock_.Start(s_.env.Now());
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
  if (editNumbers || model_.solvingMode)
    for (DocView *v : views_) v->EndEditGestures();
  editNumbers = false;
  if (model_.solvingMode) {
    // Not a change to save: the picture comes back from the snapshot the file also holds,
    // and the game stays in the file as it was saved.
    pushUndoState();
    model_.LeaveSolvingMode(false);
    ResetVariantSelection();
    updateAllViews();
    updateTitle();
  }
  clock_.ForgetPause();
}

void CPuzzleDoc::enterNumbersEditing() {
  if (solverRunning_) return;
  const bool wasSolving = model_.solvingMode;
  if (!editNumbers || wasSolving)
    for (DocView *v : views_) v->EndEditGestures();
  const bool wasPicture = !editNumbers && !wasSolving;
  enterPictureEditing();
  editNumbers = true;
  if (wasSolving || wasPicture) updateAllViews();
}

void CPuzzleDoc::toggleTimerPause() {
  if (solverRunning_ || !model_.solvingMode) return;
  clock_.Toggle(s_.env.Now());
}

Answer CPuzzleDoc::showMessage(StrId id, MessageIcon icon, MessageButtons buttons, Answer defaultAnswer) {
  MessageRequest m;
  m.id = id;
  m.text = std::string(Str(id));
  m.caption = plainTitle();
  m.icon = icon;
  m.buttons = buttons;
  m.defaultAnswer = defaultAnswer;
  return s_.ui.ShowMessage(m);
}

int64_t CPuzzleDoc::elapsedSeconds() const { return clock_.Elapsed(s_.env.Now()); }

void CPuzzleDoc::resetClockPaused() { clock_.ResetPaused(s_.env.Now()); }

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
    const DurationParts d = SplitDuration(t);
    s_.ui.ShowSolveResult(StrId::SolvedInTime, FormatStr(StrId::SolvedInTime, {d.hours, d.minutes, d.seconds}),
                          plainTitle());
  } else {
    const SolvedPuzzleFlow flow{plainTitle(), t, s_.env.Now()};
    const bool added = s_.ui.RunSolvedPuzzleFlow(flow, achievements);
    if (!path_.empty()) added ? saveKeepingBestTimes() : save();
    if (added) s_.env.RecordSolvedPuzzle(model_.width, model_.height, model_.ColourCount(), t);
  }
  s_.frame.SwitchSolvingBars(view, true);
  if (view) view->FitZoomToWindow();
  StopSolve(false);
  // Leaving the game cleared the marks; a solved puzzle shows every number crossed out.
  LineSolver::CheckAllLines(model_, true, false);
  updateAllViews();
  clock_.ForgetPause();
  return true;
}

// --- Commands -------------------------------------------------------------------------------

// While a run goes the worker owns the model, so every rule asks whether one runs before it
// reads the model.
CommandState CPuzzleDoc::commandState(Command id, const DocView *view) const {
  const bool running = solverRunning_;
  const bool editing = !running && !editNumbers && !model_.solvingMode;
  switch (id) {
    case Command::StartSolve:
      return {!running, false};
    case Command::ContinueSolve:
      return {!running && model_.solvingMode, false};
    case Command::StopSolve:
      return {running, false};
    case Command::FullAnalysis:
      return {!running, model_.searchEnabled};
    case Command::FileSend:  // the copy is written from the model, like a save
      return {!running, false};
    case Command::Hint:
    case Command::CrossOut:
    case Command::AcceptGuesses:
    case Command::CancelGuesses:
    case Command::Pause:
    case Command::RestartGame:
    case Command::GuessMode:
      return {!running && model_.solvingMode, id == Command::Pause       ? clock_.Paused()
                                       : id == Command::GuessMode ? guessMode
                                                                  : false};
    case Command::SolveByHand:
      return {!running, !running && model_.solvingMode};
    case Command::EditPicture:
      return {!running, !running && !model_.solvingMode && !editNumbers};
    case Command::EditNumbers:
      return {!running, !running && editNumbers && !model_.solvingMode};
    case Command::Paste:  // when the view also finds a picture on the clipboard
    case Command::ImportPicture:
    case Command::SelectAll:
      return {editing, false};
    case Command::Undo:
      return {canUndo(), false};
    case Command::Redo:
      return {canRedo(), false};
    case Command::NextVariant:
    case Command::PrevVariant: {
      if (running || model_.variants.empty() || model_.solvingMode || !view) return {};
      const int index = std::max(view->variantIndex, 1);
      return {id == Command::NextVariant ? index < static_cast<int>(model_.variants.size()) : index > 1, false};
    }
    case Command::VariantsBar:  // the application knows whether it is shown
      return {!running && model_.variants.size() >= 2, false};
    default:
      return {};
  }
}

CommandState CPuzzleDoc::paneState(StatusPane pane) const {
  // The main frame writes the elapsed time into the clock pane.
  return {pane == StatusPane::Clock, false};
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
  const bool pauseHere = !solverRunning_ && model_.solvingMode && !clock_.Paused();
  if (pauseHere) toggleTimerPause();
  if (s_.ui.ShowAchievements(plainTitle(), achievements)) setModified();
  if (pauseHere) toggleTimerPause();
}

}  // namespace quadrill
