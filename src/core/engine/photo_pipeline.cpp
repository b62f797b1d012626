#include "core/engine/photo_pipeline.h"

#include <algorithm>
#include <chrono>

namespace tessello {

int DefaultBuildThreads() { return std::max(1, int(std::thread::hardware_concurrency())); }

PhotoPipeline::PhotoPipeline(std::vector<Job> jobs, int threads, int window)
    : jobs_(std::move(jobs)), done_(jobs_.size()), window_(size_t(std::max(window, 1))) {
  threads = std::min<int>(threads, int(jobs_.size()));
  for (int t = 0; t < threads; ++t) workers_.emplace_back([this] { Work(); });
}

PhotoPipeline::~PhotoPipeline() {
  {
    std::lock_guard lock(mutex_);
    cancel_ = true;
  }
  workCv_.notify_all();
  for (auto& w : workers_) w.join();
}

Result<PreparedPhoto> PhotoPipeline::Make(const Job& job) const {
  return PreparePhotoCell(job.cell, job.file, job.rotation ? &*job.rotation : nullptr);
}

void PhotoPipeline::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    workCv_.wait(lock,
                 [&] { return cancel_ || (next_ < jobs_.size() && next_ < taken_ + window_); });
    if (cancel_) return;
    const size_t i = next_++;
    lock.unlock();
    Result<PreparedPhoto> result = Make(jobs_[i]);
    lock.lock();
    done_[i] = std::move(result);
    readyCv_.notify_all();
  }
}

Result<PreparedPhoto> PhotoPipeline::Take(size_t i, const std::function<void()>& idle) {
  if (workers_.empty()) {
    taken_ = i + 1;
    return Make(jobs_[i]);
  }
  std::unique_lock lock(mutex_);
  while (!done_[i]) {
    if (readyCv_.wait_for(lock, std::chrono::milliseconds(50),
                          [&] { return done_[i].has_value(); }))
      break;
    if (idle) {
      lock.unlock();
      idle();
      lock.lock();
    }
  }
  Result<PreparedPhoto> result = std::move(*done_[i]);
  done_[i].reset();
  taken_ = i + 1;
  lock.unlock();
  workCv_.notify_all();
  return result;
}

}  // namespace tessello
