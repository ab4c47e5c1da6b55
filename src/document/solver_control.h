// Solver run control: the worker thread that runs the engine over a document, and the close rule.
#pragma once

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "document/document_ui.h"
#include "document/frame_sink.h"
#include "model/solver_engine.h"

namespace quadrill {

class CPuzzleDoc;

// One run of the engine over a document on a POSIX thread whose stack holds the
// deepest search. The worker holds the document's solver mutex for the whole run,
// reports to the user-interface thread only by posting to the document's UiQueue, and
// never waits for that thread, so a user-interface thread that waits for it cannot
// deadlock.
class SolverWorker {
 public:
  static constexpr size_t kStackBytes = 20000000;
  enum class Priority { BelowNormal, Lowest };

  SolverWorker(CPuzzleDoc &doc, uint64_t run, bool continueRun, const SolverOptions &options, Priority priority);
  // Joins a started thread.
  ~SolverWorker();
  SolverWorker(const SolverWorker &) = delete;
  SolverWorker &operator=(const SolverWorker &) = delete;

  // False when no thread could be made.
  bool Start();
  // After the engine returned: the model is the user-interface thread's again.
  bool Finished() const { return finished_.load(std::memory_order_acquire); }
  // Waits until the thread function has returned or the time is up.
  bool WaitExited(std::chrono::milliseconds limit);
  void Join();
  // The stack size the thread was given.
  size_t StackSize() const { return stackSize_; }

 private:
  static void *Main(void *self);
  void Run();

  CPuzzleDoc &doc_;
  const uint64_t run_;
  const bool continueRun_;
  const SolverOptions options_;
  const Priority priority_;
  pthread_t thread_{};
  bool started_ = false;
  size_t stackSize_ = 0;
  std::atomic<bool> finished_{false};
  std::mutex exitMutex_;
  std::condition_variable exitSignal_;
  bool exited_ = false;
};

// The main window closes only while no solver runs; otherwise the message StopSolverBeforeClose.
bool ConfirmMainWindowClose(const SolverCounter &solvers, DocumentUi &ui, const std::string &mainCaption);

}  // namespace quadrill
