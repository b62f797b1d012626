#pragma once
// Photos of a build made ready ahead of the layers that take them: worker threads load and
// decorate the next few cells while the build appends the current one. Each cell is a pure
// function of its plan entry and file, so the result does not depend on the number of threads;
// at most `window` finished cells wait at a time, which bounds memory by the cell sizes.

#include <QString>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/engine/photo_decoration.h"
#include "core/layouts/plan.h"

namespace tessello {

class PhotoPipeline {
 public:
  struct Job {
    PhotoCell cell;
    QString file;
    std::optional<Rotation> rotation;
  };
  // threads 0: every cell is made by Take on the calling thread.
  PhotoPipeline(std::vector<Job> jobs, int threads, int window);
  ~PhotoPipeline();
  PhotoPipeline(const PhotoPipeline&) = delete;
  PhotoPipeline& operator=(const PhotoPipeline&) = delete;

  size_t Size() const { return jobs_.size(); }
  // The cell of job i; jobs are taken in order, each once. `idle` runs about every 50 ms while
  // the cell is not ready yet (the build pumps messages there).
  Result<PreparedPhoto> Take(size_t i, const std::function<void()>& idle);

 private:
  void Work();
  Result<PreparedPhoto> Make(const Job& job) const;

  std::vector<Job> jobs_;
  std::vector<std::optional<Result<PreparedPhoto>>> done_;
  size_t next_ = 0;   // next job a worker starts
  size_t taken_ = 0;  // jobs handed out by Take
  size_t window_;
  bool cancel_ = false;
  std::mutex mutex_;
  std::condition_variable workCv_, readyCv_;
  std::vector<std::thread> workers_;
};

// One worker per core, at least 1.
int DefaultBuildThreads();

}  // namespace tessello
