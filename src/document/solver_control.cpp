// Solver run control: start, continue and stop, the worker thread, progress and result reports, variants.
#include "document/solver_control.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

#include "common/strings.h"
#include "common/format_text.h"
#include "document/puzzle_doc.h"
#include "model/line_solver.h"

namespace quadrill {

namespace {

// How far the worker yields to the user-interface thread (a larger nice value); a
// thread's nice value is its own on Linux.
constexpr int kBelowNormalNice = 5;
constexpr int kLowestNice = 10;

}  // namespace

// --- SolverWorker ---------------------------------------------------------------------------

SolverWorker::SolverWorker(PuzzleModel model, bool continueRun, const SolverOptions &options, Priority priority,
                           UiQueue &queue, ProgressFn progress, FinishedFn finished)
    : model_(std::move(model)),
      continueRun_(continueRun),
      options_(options),
      priority_(priority),
      queue_(queue),
      self_(std::make_shared<SolverWorker *>(this)),
      progress_(std::move(progress)),
      finished_fn_(std::move(finished)) {}

SolverWorker::~SolverWorker() {
  RequestStop();
  Join();
}

bool SolverWorker::Start() {
  pthread_attr_t attr;
  if (pthread_attr_init(&attr) != 0) return false;
  size_t stack = kStackBytes;
  if (pthread_attr_setstacksize(&attr, stack) != 0) {
    // Some systems want whole pages.
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0)
      stack = (stack + static_cast<size_t>(page) - 1) / static_cast<size_t>(page) * static_cast<size_t>(page);
    if (pthread_attr_setstacksize(&attr, stack) != 0) {
      pthread_attr_destroy(&attr);
      return false;
    }
  }
  pthread_attr_getstacksize(&attr, &stackSize_);
  started_ = pthread_create(&thread_, &attr, &SolverWorker::Main, this) == 0;
  pthread_attr_destroy(&attr);
  return started_;
}

void *SolverWorker::Main(void *self) {
  static_cast<SolverWorker *>(self)->Run();
  return nullptr;
}

void SolverWorker::Run() {
  const int nice = priority_ == Priority::Lowest ? kLowestNice : kBelowNormalNice;
  static_cast<void>(setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice));

  const std::weak_ptr<SolverWorker *> self = self_;
  const std::stop_token stop = stop_.get_token();
  auto report = [this, self, stop](const SolverProgress &p) {
    if (stop.stop_requested()) return;
    // While the search goes, the figure also moves with the share of its tree finished.
    const int percent = p.ShownPercent(), variants = p.variants;
    queue_.Post([self, percent, variants] {
      if (auto worker = self.lock(); worker && (*worker)->progress_ && !(*worker)->StopRequested())
        (*worker)->progress_(percent, variants);
    });
  };
  const SolveResult result = SolverEngine(model_, options_, stop, report).Run(continueRun_, false);
  finished_.store(true, std::memory_order_release);
  if (stop.stop_requested()) return;
  queue_.Post([self, result] {
    if (auto worker = self.lock(); worker && (*worker)->finished_fn_ && !(*worker)->StopRequested())
      (*worker)->finished_fn_(result);
  });
}

void SolverWorker::Join() {
  if (!started_) return;
  pthread_join(thread_, nullptr);
  started_ = false;
}

bool ConfirmMainWindowClose(const SolverCounter &solvers, DocumentUi &ui, const std::string &mainCaption) {
  if (solvers.Count() == 0) return true;
  ui.RefuseCloseWhileSolving(mainCaption);
  return false;
}

// --- The document's side --------------------------------------------------------------------

RunOutcome CPuzzleDoc::outcomeOf(SolveResult result) const {
  if (result == SolveResult::LimitReached) return RunOutcome::LimitReached;
  if (result == SolveResult::NoSolution) return RunOutcome::NoSolution;
  if (model_.solvingMode) return RunOutcome::PartlySolved;
  return model_.variants.empty() ? RunOutcome::Solved : RunOutcome::SolvedWithVariants;
}

void CPuzzleDoc::ProgressSet(int percent) {
  updateTitle();
  s_.frame.ProgressChanged(*this, percent, static_cast<int>(model_.variants.size()));
}

void CPuzzleDoc::onWorkerProgress(int percent, int variantCount) {
  if (!solverRunning_) return;
  shownProgress_ = percent;
  shownVariants_ = variantCount;
  updateTitle();
  s_.frame.ProgressChanged(*this, percent, variantCount);
}

void CPuzzleDoc::onWorkerFinished(SolveResult result) {
  if (!solverRunning_) return;
  adoptWorkerModel();
  finishRun(outcomeOf(result));
}

void CPuzzleDoc::adoptWorkerModel() {
  if (!worker_) return;
  worker_->Join();
  PuzzleModel &done = worker_->Model();
  // The backup the views drew during the run is the document's own.
  done.backupGrid = std::move(model_.backupGrid);
  model_ = std::move(done);
  worker_.reset();
}

bool CPuzzleDoc::confirmAutoSolve() {
  DocOptions o = options();
  if (!o.warnBeforeAutoSolve) return true;
  AutoSolveWarningDialog dialog;
  if (!s_.ui.AutoSolveWarning(dialog)) return false;
  if (dialog.dontShowAgain) {
    o.warnBeforeAutoSolve = false;
    s_.env.SetOptions(o);
  }
  return true;
}

void CPuzzleDoc::startWorker(bool continueRun, bool lowest) {
  stopWorker();
  shownProgress_ = continueRun ? model_.Progress() : 0;
  shownVariants_ = 0;
  worker_ = std::make_unique<SolverWorker>(
      model_, continueRun, solverOptions(),
      lowest ? SolverWorker::Priority::Lowest : SolverWorker::Priority::BelowNormal, s_.queue,
      [this](int percent, int variants) { onWorkerProgress(percent, variants); },
      [this](SolveResult result) { onWorkerFinished(result); });
  if (!worker_->Start()) {
    // Without a thread the run ends at once, as a stopped one.
    worker_.reset();
    StopSolve(false);
  }
}

void CPuzzleDoc::stopWorker() {
  if (!worker_) return;
  worker_->RequestStop();
  adoptWorkerModel();
}

bool CPuzzleDoc::StartSolve(DocView *view) {
  if (solverRunning_) return false;
  if (model_.solvingMode && !solverUsed_ && !confirmAutoSolve()) return false;
  if (!showColourSumErrors() && !options().ignoreErroneousLines) return false;
  solverRunning_ = true;
  s_.solvers.Raise();
  setModified();
  pushUndoState();
  solverUsed_ = true;
  clock_.Start(s_.env.Now());
  if (!model_.solvingMode) model_.SaveSnapshot();
  AdoptCurrentVariant(view);
  model_.FreeGrid();
  shownProgress_ = shownVariants_ = 0;
  model_.SetProgress(0);
  updateTitle();
  guessMode = false;
  model_.MakeBackup();
  startWorker(false, false);
  updateAllViews();
  return solverRunning_;
}

bool CPuzzleDoc::ContinueSolve(DocView *) {
  if (solverRunning_ || !model_.solvingMode) return false;
  if (!solverUsed_ && !confirmAutoSolve()) return false;
  if (clock_.Paused()) toggleTimerPause();
  solverRunning_ = true;
  s_.solvers.Raise();
  setModified();
  pushUndoState();
  model_.ClearHints();
  model_.StripFlags();
  solverUsed_ = true;
  model_.MakeBackup();
  startWorker(true, true);
  updateAllViews();
  return solverRunning_;
}

void CPuzzleDoc::StopSolve(bool /*wait*/) {
  // The engine stops within one pass once asked, so a stop without waiting waits too:
  // the document takes back the puzzle as the run left it.
  stopWorker();
  if (solverRunning_) {
    solverRunning_ = false;
    s_.solvers.Lower();
  }
  if (!model_.solvingMode) {
    ResetVariantSelection();
    model_.ClearMarks();
  }
  updateTitle();
  if (!model_.solvingMode) s_.frame.SwitchBarsToMode(*this);
  model_.FreeBackup();
  if (options().ignoreErroneousLines && !model_.solvingMode && model_.variants.size() <= 1) {
    if (model_.variants.size() == 1) AdoptCurrentVariant(views_.empty() ? nullptr : views_.front());
    if (!LineSolver::CheckAllLines(model_, false, true) && s_.ui.AskFixClues(plainTitle())) {
      setModified();
      pushUndoState();
      model_.ComputeCluesFromPicture();
      updateAllViews();
    }
  }
}

void CPuzzleDoc::finishRun(RunOutcome code) {
  // Counted before the stop, which may make a single variant the picture.
  const int64_t count = static_cast<int64_t>(model_.variants.size());
  StopSolve(false);
  updateAllViews();
  // The run's time: the clock started with the run (Continue keeps the game's start).
  const int64_t total = s_.env.Now() - clock_.StartedAt();
  const auto [h, m, sec] = SplitDuration(total);
  switch (code) {
    case RunOutcome::Solved:
      s_.ui.ShowSolveResult(StrId::SolvedInTime, FormatStr(StrId::SolvedInTime, {h, m, sec}), plainTitle());
      break;
    case RunOutcome::SolvedWithVariants:
      s_.ui.ShowSolveResult(StrId::SolvedWithVariants, FormatStr(StrId::SolvedWithVariants, {h, m, sec, count}),
                            plainTitle());
      break;
    case RunOutcome::LimitReached:
      s_.ui.ShowSolveResult(StrId::SolvedLimitReached, FormatStr(StrId::SolvedLimitReached, {h, m, sec, count}),
                            plainTitle());
      break;
    case RunOutcome::NoSolution:
      s_.ui.ShowSolveResult(StrId::NoSolution, std::string(Str(StrId::NoSolution)), plainTitle());
      break;
    case RunOutcome::PartlySolved: {
      PartiallySolvedDialog dialog;
      dialog.caption = plainTitle();
      if (s_.ui.PartiallySolved(dialog) && dialog.searchSelected) {
        model_.searchEnabled = true;
        continueSolveCommand(views_.empty() ? nullptr : views_.front());
      }
      break;
    }
    default:
      break;
  }
}

void CPuzzleDoc::startSolveCommand(DocView *view) {
  if (view) view->PrepareForRun();
  if (options().ignoreErroneousLines && !s_.ui.AskRunIgnoringErrors(plainTitle())) return;
  s_.frame.BarsBeforeRun();
  if (StartSolve(view)) {
    s_.frame.SwitchSolvingBars(view, false);
    s_.frame.SwitchBarsToMode(*this);
  }
}

void CPuzzleDoc::continueSolveCommand(DocView *view) {
  if (options().ignoreErroneousLines && !s_.ui.AskRunIgnoringErrors(plainTitle())) return;
  s_.frame.SwitchSolvingBars(view, false);
  ContinueSolve(view);
}

void CPuzzleDoc::stopSolveCommand(DocView *) {
  StopSolve(true);
  s_.frame.SwitchBarsToMode(*this);
  updateAllViews();
}

// --- Variants -------------------------------------------------------------------------------

void CPuzzleDoc::AdoptCurrentVariant(DocView *view) {
  if (model_.variants.empty()) return;
  const size_t n = model_.variants.size();
  const size_t index = view && view->variantIndex >= 1 && static_cast<size_t>(view->variantIndex) <= n
                           ? static_cast<size_t>(view->variantIndex)
                           : 1;
  model_.GetGrid(true);
  model_.grid = model_.variants[index - 1];
  model_.ClearVariants();
  ResetVariantSelection();
  updateAllViews();
}

void CPuzzleDoc::ResetVariantSelection() {
  const int n = static_cast<int>(model_.variants.size());
  int next = 1;
  for (DocView *v : views_) {
    if (n == 0) {
      v->variantIndex = 0;
    } else {
      v->variantIndex = next;
      next = next % n + 1;
    }
    v->SplitPanesFollow();
  }
  s_.frame.VariantsBarChanged();
}

bool CPuzzleDoc::nextVariant(DocView *view) {
  if (!commandState(Command::NextVariant, view).enabled) return false;
  view->variantIndex = std::max(view->variantIndex, 1) + 1;
  view->Redraw();
  view->SplitPanesFollow();
  s_.frame.SetStatusPane(StatusPane::Variant, variantStatusText(view));
  return true;
}

bool CPuzzleDoc::previousVariant(DocView *view) {
  if (!commandState(Command::PrevVariant, view).enabled) return false;
  view->variantIndex = std::max(view->variantIndex, 1) - 1;
  view->Redraw();
  view->SplitPanesFollow();
  s_.frame.SetStatusPane(StatusPane::Variant, variantStatusText(view));
  return true;
}

std::string CPuzzleDoc::variantStatusText(const DocView *view) const {
  if (solverRunning_ || !view || view->variantIndex <= 0 || model_.variants.empty()) return {};
  return FormatStr(StrId::VariantOfCount, {view->variantIndex, static_cast<int64_t>(model_.variants.size())});
}

}  // namespace quadrill
