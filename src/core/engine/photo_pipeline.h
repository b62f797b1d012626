#pragma once
// Photos of a build made ready ahead of the layers that take them: the process's thread pool
// loads and decorates the next few cells while the build appends the current one. Each cell is a
// pure function of its plan entry and file, so the result does not depend on the number of
// threads; at most `window` finished cells wait at a time, which bounds memory by the cell sizes.

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "core/engine/photo_decoration.h"
#include "core/layouts/plan.h"
#include "core/support/stop_token.h"

namespace tessello {

class PhotoPipeline {
 public:
  struct Job {
    PhotoCell cell;
    QString file;
    std::optional<Rotation> rotation;
  };
  // threads: how many cells are made side by side at most (0: every cell is made by Take on the
  // calling thread). A raised stop token ends the work ahead.
  PhotoPipeline(std::vector<Job> jobs, int threads, int window, StopToken stop = StopToken());
  ~PhotoPipeline();
  PhotoPipeline(const PhotoPipeline&) = delete;
  PhotoPipeline& operator=(const PhotoPipeline&) = delete;

  size_t Size() const { return jobs_.size(); }
  // The cell of job i; jobs are taken in order, each once. A cell nobody has started yet is made
  // right here; while a pool thread is still making it, `idle` runs about every 50 ms (the build
  // pumps messages there).
  Result<PreparedPhoto> Take(size_t i, const std::function<void()>& idle);

 private:
  void StartRunners(std::unique_lock<std::mutex>& lock);
  void Run();
  bool MayStart() const;
  Result<PreparedPhoto> Make(const Job& job) const;

  std::vector<Job> jobs_;
  std::vector<std::optional<Result<PreparedPhoto>>> done_;
  size_t next_ = 0;   // next job to start
  size_t taken_ = 0;  // jobs handed out by Take
  size_t window_;
  int maxRunners_;
  int runners_ = 0;  // pool tasks queued or running for this pipeline
  StopToken stop_;
  std::mutex mutex_;
  std::condition_variable readyCv_, idleCv_;
};

// One photo worker per core, at least 1.
int DefaultBuildThreads();

}  // namespace tessello
