#pragma once
// The process's one pool of worker threads, one per core. Photo workers of a build, bands of large
// raster jobs and thumbnails all run on it, so a build never runs more threads than there are
// cores, besides the thread that started it. Work that a pool thread would hand to the pool
// itself (a raster job inside a photo worker) runs inline on that thread instead: no task ever
// waits for a task queued behind it.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <queue>
#include <thread>
#include <vector>

namespace tessello {

// Task priorities: bands of a raster job first (a thread waits for them), then the photos of a
// build, then thumbnails (zero and below, ordered among themselves).
constexpr int kBandPriority = 2;
constexpr int kBuildPriority = 1;

class ThreadPool {
 public:
  // The process's pool; its threads start with the first task.
  static ThreadPool& Instance();
  // True on one of the pool's own threads.
  static bool InPoolThread();

  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  int Size() const { return size_; }
  // Queues a task; higher priorities run first, equal ones in the order queued. A task must not
  // throw.
  void Submit(std::function<void()> task, int priority = 0);
  // Blocks until nothing is queued or running. Tasks touch Qt's painting classes, which must not
  // outlive the application object, so the application waits for them before it goes.
  void WaitIdle();

 private:
  struct Entry {
    int priority;
    uint64_t order;
    std::function<void()> task;
    bool operator<(const Entry& o) const {
      return priority != o.priority ? priority < o.priority : order > o.order;
    }
  };
  void Work();

  const int size_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  int running_ = 0;
  std::priority_queue<Entry> queue_;
  uint64_t submitted_ = 0;
  bool quit_ = false;
  std::vector<std::thread> threads_;
};

// Declared right after the application object: on leaving the scope it waits for the pool's
// tasks, after the windows that queued them are gone and before the application is.
struct PoolTasksFinishFirst {
  PoolTasksFinishFirst() = default;
  PoolTasksFinishFirst(const PoolTasksFinishFirst&) = delete;
  PoolTasksFinishFirst& operator=(const PoolTasksFinishFirst&) = delete;
  ~PoolTasksFinishFirst() { ThreadPool::Instance().WaitIdle(); }
};

}  // namespace tessello
