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

// The document whose run this thread executes, so that SetProgress knows where it is called.
struct WorkerContext {
  const CPuzzleDoc *doc = nullptr;
  uint64_t run = 0;
};
thread_local WorkerContext tlsWorker;

// How far the worker yields to the user-interface thread (a larger nice value); a
// thread's nice value is its own on Linux.
constexpr int kBelowNormalNice = 5;
constexpr int kLowestNice = 10;

// How often a waiting stop repeats its request: the engine clears the request when its
// run begins, and a request made just before that would otherwise be lost.
constexpr std::chrono::milliseconds kStopRepeat(20);

}  // namespace

// --- SolverWorker ---------------------------------------------------------------------------

SolverWorker::SolverWorker(CPuzzleDoc &doc, uint64_t run, bool continueRun, const SolverOptions &options,
                           Priority priority)
    : doc_(doc), run_(run), continueRun_(continueRun), options_(options), priority_(priority) {}

SolverWorker::~SolverWorker() {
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
  auto *worker = static_cast<SolverWorker *>(self);
  worker->Run();
  {
    std::lock_guard<std::mutex> lock(worker->exitMutex_);
    worker->exited_ = true;
  }
  worker->exitSignal_.notify_all();
  return nullptr;
}

void SolverWorker::Run() {
  const int nice = priority_ == Priority::Lowest ? kLowestNice : kBelowNormalNice;
  static_cast<void>(setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), nice));

  std::lock_guard<std::mutex> lock(doc_.solverMutex_);
  tlsWorker = {&doc_, run_};
  const int result = SolverEngine(doc_, options_).Run(continueRun_, false);
  const bool stopped = doc_.IsStopRequested() || doc_.stopPending_.load();
  const int code = stopped ? 0 : doc_.resultCode(result);
  tlsWorker = {};
  finished_.store(true, std::memory_order_release);
  if (!stopped) {
    std::weak_ptr<int> alive = doc_.alive_;
    CPuzzleDoc *doc = &doc_;
    const uint64_t run = run_;
    doc_.s_.queue.Post([alive, doc, run, code] {
      if (alive.lock()) doc->onWorkerFinished(run, code);
    });
  }
}

bool SolverWorker::WaitExited(std::chrono::milliseconds limit) {
  if (!started_) return true;
  std::unique_lock<std::mutex> lock(exitMutex_);
  return exitSignal_.wait_for(lock, limit, [this] { return exited_; });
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

int CPuzzleDoc::resultCode(int result) const {
  if (result == solve::LimitReached) return 4;
  if (result == solve::NoSolution) return 5;
  if (solvingMode) return 1;
  return variants.empty() ? 2 : 3;
}

void CPuzzleDoc::SetProgress(int percent) {
  const bool onWorker = tlsWorker.doc == this;
  // The engine cleared the model's stop request when its run began; a stop asked for
  // since then is restored here, where the run reports at every top-level pass.
  if (onWorker && stopPending_.load()) RequestStop(true);
  if (IsStopRequested()) return;
  PuzzleModel::SetProgress(percent);
  const int shown = Progress();
  const int count = static_cast<int>(variants.size());
  if (onWorker) {
    std::weak_ptr<int> alive = alive_;
    const uint64_t run = tlsWorker.run;
    s_.queue.Post([alive, this, run, shown, count] {
      if (alive.lock()) onWorkerProgress(run, shown, count);
    });
    return;
  }
  updateTitle();
  s_.frame.ProgressChanged(*this, shown, count);
}

void CPuzzleDoc::onWorkerProgress(uint64_t run, int percent, int variantCount) {
  if (run != runId_ || !solverRunning_) return;  // a report of a run stopped since
  shownProgress_ = percent;
  shownVariants_ = variantCount;
  updateTitle();
  s_.frame.ProgressChanged(*this, percent, variantCount);
}

void CPuzzleDoc::onWorkerFinished(uint64_t run, int code) {
  if (run != runId_ || !solverRunning_) return;
  finishRun(code);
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
  stopWorker();  // a finished run's thread may not have returned yet
  ++runId_;
  shownProgress_ = 0;
  shownVariants_ = 0;
  stopPending_.store(false);
  RequestStop(false);
  worker_ =
      std::make_unique<SolverWorker>(*this, runId_, continueRun, solverOptions(),
                                     lowest ? SolverWorker::Priority::Lowest : SolverWorker::Priority::BelowNormal);
  if (!worker_->Start()) {
    // Without a thread the run ends at once, as a stopped one.
    worker_.reset();
    StopSolve(false);
  }
}

void CPuzzleDoc::stopWorker() {
  if (!worker_) return;
  stopPending_.store(true);
  RequestStop(true);
  while (!worker_->WaitExited(kStopRepeat)) RequestStop(true);
  worker_->Join();
  worker_.reset();
  stopPending_.store(false);
}

bool CPuzzleDoc::StartSolve(DocView *view) {
  if (solverRunning_) return false;
  if (solvingMode && !solverUsed_ && !confirmAutoSolve()) return false;
  if (!showColourSumErrors() && !options().ignoreErroneousLines) return false;
  solverRunning_ = true;
  s_.solvers.Raise();
  setModified();
  pushUndoState();
  solverUsed_ = true;
  timerPaused = false;
  timerStart = s_.env.Now();
  RequestStop(false);
  if (!solvingMode) SaveSnapshot();
  AdoptCurrentVariant(view);
  FreeGrid();
  shownProgress_ = shownVariants_ = 0;
  SetProgress(0);
  updateTitle();
  guessMode = false;
  MakeBackup();
  startWorker(false, false);
  updateAllViews();
  return solverRunning_;
}

bool CPuzzleDoc::ContinueSolve(DocView *) {
  if (solverRunning_ || !solvingMode) return false;
  if (!solverUsed_ && !confirmAutoSolve()) return false;
  if (timerPaused) toggleTimerPause();
  solverRunning_ = true;
  s_.solvers.Raise();
  setModified();
  pushUndoState();
  ClearHints();
  StripFlags();
  solverUsed_ = true;
  MakeBackup();
  shownProgress_ = Progress();
  shownVariants_ = 0;
  startWorker(true, true);
  updateAllViews();
  return solverRunning_;
}

void CPuzzleDoc::StopSolve(bool wait) {
  stopPending_.store(true);
  RequestStop(true);
  // Without waiting the model is touched only once the engine is done with it; a worker
  // still inside its run is waited for (the finishing report comes after the engine).
  if (worker_ && (wait || !worker_->Finished())) stopWorker();
  if (solverRunning_) {
    solverRunning_ = false;
    s_.solvers.Lower();
  }
  if (!solvingMode) {
    ResetVariantSelection();
    ClearMarks();
  }
  updateTitle();
  if (!solvingMode) s_.frame.SwitchBarsToMode(*this);
  FreeBackup();
  if (options().ignoreErroneousLines && !solvingMode && variants.size() <= 1) {
    if (variants.size() == 1) AdoptCurrentVariant(views_.empty() ? nullptr : views_.front());
    if (!LineSolver::CheckAllLines(*this, false, true) && s_.ui.AskFixClues(plainTitle())) {
      setModified();
      pushUndoState();
      ComputeCluesFromPicture();
      updateAllViews();
    }
  }
}

void CPuzzleDoc::finishRun(int code) {
  // Counted before the stop, which may make a single variant the picture.
  const int64_t count = static_cast<int64_t>(variants.size());
  StopSolve(false);
  updateAllViews();
  const int64_t total = s_.env.Now() - timerStart;
  const int64_t h = total / 3600, m = (total / 60) % 60, sec = total % 60;
  switch (code) {
    case 2:
      s_.ui.ShowSolveResult(32948, FormatStr(32948, {h, m, sec}), plainTitle());
      break;
    case 3:
      s_.ui.ShowSolveResult(32961, FormatStr(32961, {h, m, sec, count}), plainTitle());
      break;
    case 4:
      s_.ui.ShowSolveResult(32968, FormatStr(32968, {h, m, sec, count}), plainTitle());
      break;
    case 5:
      s_.ui.ShowSolveResult(32947, std::string(Str(32947)), plainTitle());
      break;
    case 1: {
      PartiallySolvedDialog dialog;
      dialog.caption = plainTitle();
      if (s_.ui.PartiallySolved(dialog) && dialog.searchSelected) {
        searchEnabled = true;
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
  if (variants.empty()) return;
  const size_t n = variants.size();
  const size_t index = view && view->variantIndex >= 1 && static_cast<size_t>(view->variantIndex) <= n
                           ? static_cast<size_t>(view->variantIndex)
                           : 1;
  GetGrid(true);
  grid = variants[index - 1];
  ClearVariants();
  ResetVariantSelection();
  updateAllViews();
}

void CPuzzleDoc::ResetVariantSelection() {
  const int n = static_cast<int>(variants.size());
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
  if (!commandState(40035, view).enabled) return false;
  view->variantIndex = std::max(view->variantIndex, 1) + 1;
  view->Redraw();
  view->SplitPanesFollow();
  s_.frame.SetStatusPane(59147, variantStatusText(view));
  return true;
}

bool CPuzzleDoc::previousVariant(DocView *view) {
  if (!commandState(40036, view).enabled) return false;
  view->variantIndex = std::max(view->variantIndex, 1) - 1;
  view->Redraw();
  view->SplitPanesFollow();
  s_.frame.SetStatusPane(59147, variantStatusText(view));
  return true;
}

std::string CPuzzleDoc::variantStatusText(const DocView *view) const {
  if (solverRunning_ || !view || view->variantIndex <= 0 || variants.empty()) return {};
  return FormatStr(59147, {view->variantIndex, static_cast<int64_t>(variants.size())});
}

}  // namespace quadrill
