// ParallelSetSearch: an ordered list of subtrees. A search that runs one of them hands
// its outermost untried values to an idle thread as a new subtree placed right after its
// own, so the list stays in scan order; the calling thread passes the solutions on from
// the front of the list, and the first solution past the limit cancels everything after it.
#include "model/parallel_search.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "model/solver_engine.h"

namespace quadrill {

namespace {

// A pool thread recurses as deep as the one search does on the run's own thread.
constexpr size_t kPoolStackBytes = 20000000;
constexpr auto kTickEvery = std::chrono::milliseconds(250);

}  // namespace

int DefaultSearchThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(n), 1, kMaxSearchThreads);
}

struct ParallelSetSearch::Impl {
  enum class State { Pending, Running, Done };
  struct Task {
    SearchSubtree subtree;
    State state = State::Pending;
    std::atomic<bool> cancel{false};
    std::vector<Grid> solutions;  // in the order found
    size_t passedOn = 0;          // how many of them went to Keep
  };
  using TaskList = std::list<Task>;

  // One pool thread's side: it takes subtrees from the list and searches them.
  struct Worker final : SubtreeTaker {
    Impl *owner = nullptr;
    int index = 0;
    TaskList::iterator task;
    pthread_t thread{};
    bool started = false;
    std::unique_ptr<SetSearch> search;  // made by the thread; read by the owner under the lock

    bool Hungry() const override {
      return owner->hungry.load(std::memory_order_relaxed) > owner->pending.load(std::memory_order_relaxed);
    }
    void Take(SearchSubtree subtree) override { owner->Insert(task, std::move(subtree)); }
    bool HelpsQuestions() const override { return true; }
    bool WantsSubtrees() const override { return owner->questions.load(std::memory_order_relaxed) == 0; }
    void Help(FreeQuestion &q, FreeJob job) override { owner->Post(q, std::move(job)); }
    void BeginQuestion() override { owner->questions.fetch_add(1, std::memory_order_relaxed); }
    bool EndQuestion(FreeQuestion &q, bool found, SetSearch &asker) override {
      const bool r = owner->Join(q, found, asker);
      owner->questions.fetch_sub(1, std::memory_order_relaxed);
      return r;
    }
  };

  // Parts of free-order questions not taken yet, taken before any subtree.
  struct Part {
    FreeQuestion *question;
    FreeJob job;
  };
  std::list<Part> parts;
  std::condition_variable partDone;  // askers: a part of their question finished
  long partsGiven = 0;

  void Post(FreeQuestion &q, FreeJob job) {
    std::lock_guard<std::mutex> lock(mutex);
    if (quit || q.done.load(std::memory_order_relaxed)) return;
    ++q.outstanding;
    ++partsGiven;
    parts.push_back(Part{&q, std::move(job)});
    pending.fetch_add(1, std::memory_order_relaxed);
    workReady.notify_one();
  }

  // Under the lock: a part finished, with or without a solution in `search`'s witness.
  void PartFinished(FreeQuestion &q, bool found, const SetSearch &search, bool asker) {
    --q.outstanding;
    if (found && !q.found) {
      q.found = true;
      q.done.store(true, std::memory_order_relaxed);
      if (!asker) q.witness = search.Witness();
    }
    partDone.notify_all();
  }

  bool Join(FreeQuestion &q, bool found, SetSearch &asker) {
    std::unique_lock<std::mutex> lock(mutex);
    bool own = found;
    if (found) {
      q.found = true;
      q.done.store(true, std::memory_order_relaxed);
    }
    for (;;) {
      if (asker.StopAsked()) q.done.store(true, std::memory_order_relaxed);
      if (q.done.load(std::memory_order_relaxed)) {
        for (auto it = parts.begin(); it != parts.end();) {
          if (it->question == &q) {
            it = parts.erase(it);
            --q.outstanding;
            pending.fetch_sub(1, std::memory_order_relaxed);
          } else {
            ++it;
          }
        }
        if (q.outstanding == 0) break;
        partDone.wait(lock);
        continue;
      }
      auto it = std::find_if(parts.begin(), parts.end(), [&q](const Part &p) { return p.question == &q; });
      if (it != parts.end()) {
        FreeJob job = std::move(it->job);
        parts.erase(it);
        pending.fetch_sub(1, std::memory_order_relaxed);
        lock.unlock();
        const bool f = asker.RunFreeJob(job, q, asker.Taker(), true);
        lock.lock();
        own = own || (f && !q.found);
        PartFinished(q, f, asker, true);
        continue;
      }
      if (q.outstanding == 0) break;
      partDone.wait(lock);
    }
    if (q.found && !own) asker.SetWitness(q.witness);
    return q.found;
  }

  const SetSearch &root;
  const long limit;
  std::stop_token stop;
  Accept accept;
  Keep keep;
  Tick tick;

  std::mutex mutex;
  std::condition_variable workReady;  // workers: a subtree is pending, or the end
  std::condition_variable news;       // the calling thread: solutions, a finished subtree, a stop
  TaskList tasks;
  std::atomic<int> hungry{0};   // workers waiting for a subtree
  std::atomic<int> pending{0};  // subtrees and question parts nobody has taken yet
  std::atomic<int> questions{0};  // free-order questions being asked
  size_t kept = 0;              // solutions Keep has kept
  bool quit = false;
  long subtrees = 0;
  std::vector<std::unique_ptr<Worker>> workers;


  std::chrono::milliseconds startRestAfter;

  Impl(const SetSearch &r, long l, std::stop_token s, Accept a, Keep k, Tick t, std::chrono::milliseconds after)
      : root(r),
        limit(l),
        stop(std::move(s)),
        accept(std::move(a)),
        keep(std::move(k)),
        tick(std::move(t)),
        startRestAfter(after) {}

  // Under the lock: a new subtree right after `after`.
  void Insert(TaskList::iterator after, SearchSubtree subtree) {
    std::lock_guard<std::mutex> lock(mutex);
    if (quit || after->cancel.load(std::memory_order_relaxed)) return;
    auto it = tasks.emplace(std::next(after));
    it->subtree = std::move(subtree);
    pending.fetch_add(1, std::memory_order_relaxed);
    ++subtrees;
    workReady.notify_one();
  }

  // A solution of `task`, found on its worker's thread.
  SolveResult Found(TaskList::iterator task, const uint16_t *sets, int worker) {
    std::optional<Grid> grid = accept(sets, worker);
    if (!grid) return SolveResult::NoSolution;
    std::lock_guard<std::mutex> lock(mutex);
    task->solutions.push_back(std::move(*grid));
    news.notify_one();
    // The solutions known up to this one, in scan order: once they pass the limit the
    // one search would have ended here, so nothing after it is needed.
    size_t known = kept;
    for (auto it = tasks.begin();; ++it) {
      known += it->solutions.size() - it->passedOn;
      if (it == task) break;
    }
    if (static_cast<long>(known) <= limit) return SolveResult::Finished;
    for (auto it = std::next(task); it != tasks.end();) {
      if (it->state == State::Pending) {
        pending.fetch_sub(1, std::memory_order_relaxed);
        it = tasks.erase(it);
      } else {
        it->cancel.store(true, std::memory_order_relaxed);
        ++it;
      }
    }
    return SolveResult::LimitReached;
  }

  void EnsureSearch(Worker &w, std::unique_lock<std::mutex> &lock) {
    if (w.search) return;
    lock.unlock();
    // The pool's line caches together stay within one budget, each at most the
    // run's search's.
    const size_t lineCache = std::clamp(SetSearch::kPoolLineCacheBytes / workers.size(), size_t{1} << 20,
                                        SetSearch::kLineCacheBytes);
    auto search = std::make_unique<SetSearch>(
        root, stop, [this, &w](const uint16_t *sets) { return Found(w.task, sets, w.index); }, lineCache);
    lock.lock();
    w.search = std::move(search);
  }

  void WorkerMain(Worker &w) {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      if (quit) return;
      if (!parts.empty()) {
        Part part = std::move(parts.front());
        parts.pop_front();
        pending.fetch_sub(1, std::memory_order_relaxed);
        EnsureSearch(w, lock);
        lock.unlock();
        const bool found = w.search->RunFreeJob(part.job, *part.question, &w, false);
        lock.lock();
        PartFinished(*part.question, found, *w.search, false);
        continue;
      }
      auto it = std::find_if(tasks.begin(), tasks.end(), [](const Task &t) { return t.state == State::Pending; });
      if (it == tasks.end()) {
        hungry.fetch_add(1, std::memory_order_relaxed);
        workReady.wait(lock);
        hungry.fetch_sub(1, std::memory_order_relaxed);
        continue;
      }
      it->state = State::Running;
      pending.fetch_sub(1, std::memory_order_relaxed);
      w.task = it;
      const SearchSubtree subtree = std::move(it->subtree);
      it->subtree = {};
      EnsureSearch(w, lock);
      lock.unlock();
      w.search->RunSubtree(subtree, &w, &it->cancel);
      lock.lock();
      it->state = State::Done;
      news.notify_one();
    }
  }

  static void *ThreadMain(void *arg) {
    auto *w = static_cast<Worker *>(arg);
    w->owner->WorkerMain(*w);
    return nullptr;
  }

  bool StartThread(Worker &w) {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    size_t stack = kPoolStackBytes;
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0) stack = (stack + static_cast<size_t>(page) - 1) / static_cast<size_t>(page) * static_cast<size_t>(page);
    bool ok = pthread_attr_setstacksize(&attr, stack) == 0;
    ok = ok && pthread_create(&w.thread, &attr, &Impl::ThreadMain, &w) == 0;
    pthread_attr_destroy(&attr);
    w.started = ok;
    return ok;
  }

  double TreeShare() {
    double share = 0;
    for (const auto &w : workers)
      if (w->search) share += w->search->TreeShare();
    return std::min(share, 1.0);
  }

  SolveResult Run(int threads, bool &started) {
    started = false;
    {
      auto it = tasks.emplace(tasks.end());
      it->subtree = root.Root();
      pending.store(1, std::memory_order_relaxed);
      subtrees = 1;
    }
    for (int i = 0; i < threads; ++i) {
      auto w = std::make_unique<Worker>();
      w->owner = this;
      w->index = i;
      workers.push_back(std::move(w));
    }
    // A search that ends within moments gets no more threads than the first.
    if (!StartThread(*workers.front())) return SolveResult::NoSolution;
    started = true;
    bool allStarted = workers.size() == 1;
    const auto startRestAt = std::chrono::steady_clock::now() + startRestAfter;

    SolveResult result = SolveResult::NoSolution;
    bool anyKept = false;
    std::stop_callback onStop(stop, [this] {
      std::lock_guard<std::mutex> lock(mutex);
      news.notify_all();
    });
    auto nextTick = std::chrono::steady_clock::now() + kTickEvery;
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
      // Pass on the solutions at the front of the list, in order.
      bool limitReached = false;
      while (!tasks.empty() && !limitReached && !stop.stop_requested()) {
        Task &front = tasks.front();
        while (front.passedOn < front.solutions.size()) {
          Grid grid = std::move(front.solutions[front.passedOn++]);
          lock.unlock();
          const SolveResult r = keep(std::move(grid));
          lock.lock();
          if (r == SolveResult::LimitReached) {
            limitReached = true;
            break;
          }
          ++kept;
          anyKept = true;
        }
        if (limitReached || front.state != State::Done) break;
        tasks.pop_front();
      }
      if (limitReached) {
        result = SolveResult::LimitReached;
        break;
      }
      if (stop.stop_requested()) {
        result = SolveResult::Finished;
        break;
      }
      if (tasks.empty()) {
        result = anyKept ? SolveResult::Finished : SolveResult::NoSolution;
        break;
      }
      news.wait_until(lock, allStarted ? nextTick : std::min(nextTick, startRestAt));
      if (!allStarted && std::chrono::steady_clock::now() >= startRestAt) {
        allStarted = true;
        for (size_t i = 1; i < workers.size(); ++i) StartThread(*workers[i]);
      }
      if (std::chrono::steady_clock::now() >= nextTick) {
        nextTick = std::chrono::steady_clock::now() + kTickEvery;
        if (tick) {
          const double share = TreeShare();
          lock.unlock();
          tick(share);
          lock.lock();
        }
      }
    }
    quit = true;
    for (auto &t : tasks) t.cancel.store(true, std::memory_order_relaxed);
    workReady.notify_all();
    lock.unlock();
    return result;
  }

  void JoinAll() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      quit = true;
        for (auto &t : tasks) t.cancel.store(true, std::memory_order_relaxed);
      workReady.notify_all();
    }
    for (auto &w : workers) {
      if (w->started) pthread_join(w->thread, nullptr);
      w->started = false;
    }
  }
};

ParallelSetSearch::ParallelSetSearch(const SetSearch &root, int threads, long limit, std::stop_token stop,
                                     Accept accept, Keep keep, Tick tick, std::chrono::milliseconds startRestAfter)
    : impl_(new Impl(root, limit, std::move(stop), std::move(accept), std::move(keep), std::move(tick),
                     startRestAfter)) {
  threads_ = std::clamp(threads, 1, kMaxSearchThreads);
}

ParallelSetSearch::~ParallelSetSearch() {
  impl_->JoinAll();
  delete impl_;
}

SolveResult ParallelSetSearch::Run(bool &started) {
  const SolveResult result = impl_->Run(threads_, started);
  impl_->JoinAll();
  nodes_ = 0;
  for (const auto &w : impl_->workers)
    if (w->search) nodes_ += w->search->Nodes() + w->search->FreeNodes();
  subtrees_ = impl_->subtrees;
  parts_ = impl_->partsGiven;
  share_ = impl_->TreeShare();
  return result;
}

}  // namespace quadrill
