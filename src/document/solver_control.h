// Solver run control: the worker thread that runs the engine over a document, and the close rule.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "document/document_ui.h"
#include "document/frame_sink.h"
#include "model/puzzle_model.h"
#include "model/solver_engine.h"

namespace quadrill {


// One run of the engine over its own copy of a puzzle, on a POSIX thread whose stack
// holds the deepest search. The worker shares nothing with the user-interface thread but
// its stop token: it reports progress and its end only by posting to the UiQueue, and
// never waits for that thread, so a user-interface thread that waits for it cannot
// deadlock. Once it has finished (or been joined) the model it worked on is the owner's.
class SolverWorker {
 public:
  static constexpr size_t kStackBytes = 20000000;
  enum class Priority { BelowNormal, Lowest };
  // Posted to the user-interface thread: the figure to show (SolverProgress::ShownPercent)
  // and the variant count.
  using ProgressFn = std::function<void(int percent, int variants)>;
  // Posted to the user-interface thread when the engine returned and was not stopped.
  using FinishedFn = std::function<void(SolveResult result)>;

  SolverWorker(PuzzleModel model, bool continueRun, const SolverOptions &options, Priority priority,
               UiQueue &queue, ProgressFn progress, FinishedFn finished);
  // Stops and joins a started thread.
  ~SolverWorker();
  SolverWorker(const SolverWorker &) = delete;
  SolverWorker &operator=(const SolverWorker &) = delete;

  // False when no thread could be made.
  bool Start();
  void RequestStop() { stop_.request_stop(); }
  bool StopRequested() const { return stop_.stop_requested(); }
  // After the engine returned.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  void Join();
  // The puzzle as the engine left it; only after Join.
  PuzzleModel &Model() { return model_; }
  // The stack size the thread was given.
  size_t StackSize() const { return stackSize_; }

 private:
  static void *Main(void *self);
  void Run();

  PuzzleModel model_;
  const bool continueRun_;
  const SolverOptions options_;
  const Priority priority_;
  UiQueue &queue_;
  // Posted tasks hold it weakly, so that a report arriving after the worker is gone does nothing.
  std::shared_ptr<SolverWorker *> self_;
  ProgressFn progress_;
  FinishedFn finished_fn_;
  std::stop_source stop_;
  pthread_t thread_{};
  bool started_ = false;
  size_t stackSize_ = 0;
  std::atomic<bool> finished_{false};
};

// The main window closes only while no solver runs; otherwise the message StopSolverBeforeClose.
bool ConfirmMainWindowClose(const SolverCounter &solvers, DocumentUi &ui, const std::string &mainCaption);

}  // namespace quadrill
