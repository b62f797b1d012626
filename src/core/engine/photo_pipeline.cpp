#include "core/engine/photo_pipeline.h"

#include <algorithm>
#include <chrono>
#include <new>

#include "core/support/thread_pool.h"

namespace tessello {

int DefaultBuildThreads() { return ThreadPool::Instance().Size(); }

PhotoPipeline::PhotoPipeline(std::vector<Job> jobs, int threads, int window, StopToken stop)
    : jobs_(std::move(jobs)),
      done_(jobs_.size()),
      window_(size_t(std::max(window, 1))),
      maxRunners_(std::clamp(threads, 0, ThreadPool::Instance().Size())),
      stop_(std::move(stop)) {
  std::unique_lock lock(mutex_);
  StartRunners(lock);
}

PhotoPipeline::~PhotoPipeline() {
  std::unique_lock lock(mutex_);
  next_ = jobs_.size();  // nothing more starts
  idleCv_.wait(lock, [&] { return runners_ == 0; });
}

Result<PreparedPhoto> PhotoPipeline::Make(const Job& job) const {
  // Nothing may leave a pool task: running out of memory for one photo ends the build at that
  // photo, as an unreadable one does.
  try {
    return PreparePhotoCell(job.cell, job.file, job.rotation ? &*job.rotation : nullptr);
  } catch (const std::bad_alloc&) {
    return Fail(ErrorKind::TooLarge, QStringLiteral("Not enough memory for %1").arg(job.file));
  }
}

bool PhotoPipeline::MayStart() const {
  return next_ < jobs_.size() && next_ < taken_ + window_ && !stop_.StopRequested();
}

void PhotoPipeline::StartRunners(std::unique_lock<std::mutex>&) {
  while (runners_ < maxRunners_ && MayStart()) {
    ++runners_;
    ThreadPool::Instance().Submit([this] { Run(); }, kBuildPriority);
  }
}

void PhotoPipeline::Run() {
  std::unique_lock lock(mutex_);
  while (MayStart()) {
    const size_t i = next_++;
    lock.unlock();
    Result<PreparedPhoto> result = Make(jobs_[i]);
    lock.lock();
    done_[i] = std::move(result);
    readyCv_.notify_all();
  }
  // The window is full (or the work is done): Take starts a runner again when it moves on.
  --runners_;
  idleCv_.notify_all();
}

Result<PreparedPhoto> PhotoPipeline::Take(size_t i, const std::function<void()>& idle) {
  std::unique_lock lock(mutex_);
  if (next_ == i) {
    // Not started by anyone: quicker made here than waited for.
    ++next_;
    lock.unlock();
    Result<PreparedPhoto> made = Make(jobs_[i]);
    lock.lock();
    done_[i] = std::move(made);
  }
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
  StartRunners(lock);
  return result;
}

}  // namespace tessello
