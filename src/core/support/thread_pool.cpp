#include "core/support/thread_pool.h"

#include <algorithm>
#include <system_error>

namespace tessello {

namespace {
thread_local bool t_inPool = false;
}  // namespace

ThreadPool& ThreadPool::Instance() {
  static ThreadPool pool(std::max(1, int(std::thread::hardware_concurrency())));
  return pool;
}

bool ThreadPool::InPoolThread() { return t_inPool; }

ThreadPool::ThreadPool(int threads) : size_(std::max(1, threads)) {}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void ThreadPool::Submit(std::function<void()> task, int priority) {
  std::unique_lock lock(mutex_);
  // Threads start as work arrives, so a run that never needs them never has them.
  if (int(threads_.size()) < size_) {
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // The threads running already take the task; with none at all, the caller does.
      if (threads_.empty()) {
        lock.unlock();
        task();
        return;
      }
    }
  }
  queue_.push({priority, submitted_++, std::move(task)});
  lock.unlock();
  wake_.notify_one();
}

void ThreadPool::Work() {
  t_inPool = true;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
    if (queue_.empty()) return;  // quitting, nothing left
    std::function<void()> task = std::move(const_cast<Entry&>(queue_.top()).task);
    queue_.pop();
    ++running_;
    lock.unlock();
    task();
    lock.lock();
    if (--running_ == 0 && queue_.empty()) idle_.notify_all();
  }
}

void ThreadPool::WaitIdle() {
  std::unique_lock lock(mutex_);
  // A pool thread waiting for its own pool would wait for itself.
  if (t_inPool) return;
  idle_.wait(lock, [&] { return running_ == 0 && queue_.empty(); });
}

}  // namespace tessello
