#pragma once
// Photos of a build made ready ahead of the layers that take them: the process's thread pool
// loads and decorates cells while the build appends the current one. Each cell is a pure function
// of its plan entry and file, so the result does not depend on the number of threads or on the
// order the cells are made in. Cells with an estimate are started dearest first, as long as the
// cells made ahead of the build fit in a memory budget; the others go in order, at most `window`
// ahead of the build. So the large photos do not come last and leave a core idle at the end, and
// memory stays bounded by the budget whatever the number of photos.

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
  // Makes cell i of `count` (any thread may call it, several at once).
  using Maker = std::function<Result<PreparedPhoto>(size_t)>;
  // What making a cell costs: time (any unit, only the order counts) and the bytes the finished
  // cell holds until it is taken.
  struct Estimate {
    double work = 0;
    double bytes = 0;
  };
  // The bytes of finished cells that may wait ahead of the build when started out of order.
  static constexpr double kAheadBudget = 128.0 * 1024 * 1024;
  // threads: how many cells are made side by side at most (0: every cell is made by Take on the
  // calling thread). A raised stop token ends the work ahead.
  PhotoPipeline(std::vector<Job> jobs, int threads, int window, StopToken stop = StopToken());
  // The same scheduling for cells made some other way (a reopened project's photo layers);
  // without estimates they are made in order.
  PhotoPipeline(size_t count, Maker make, int threads, int window, StopToken stop = StopToken(),
                std::vector<Estimate> estimates = {});
  ~PhotoPipeline();
  PhotoPipeline(const PhotoPipeline&) = delete;
  PhotoPipeline& operator=(const PhotoPipeline&) = delete;

  size_t Size() const { return done_.size(); }
  // The cell of job i; jobs are taken in order, each once. A cell nobody has started yet is made
  // right here; while a pool thread is still making it, `idle` runs about every 50 ms (the build
  // pumps messages there).
  Result<PreparedPhoto> Take(size_t i, const std::function<void()>& idle);

 private:
  void StartRunners(std::unique_lock<std::mutex>& lock);
  void Run();
  // The job to start next (none when nothing may start now); Pick also marks it started.
  std::optional<size_t> Candidate();
  std::optional<size_t> Pick();
  void MarkStarted(size_t i);
  Result<PreparedPhoto> Make(size_t i) const;

  Maker make_;
  std::vector<std::optional<Result<PreparedPhoto>>> done_;
  std::vector<char> started_;
  std::vector<double> bytes_;   // per job, when estimated
  std::vector<size_t> byCost_;  // estimated jobs, dearest first
  size_t costCursor_ = 0;       // byCost_ before it are started
  double heldBytes_ = 0;        // started and not yet taken
  bool closing_ = false;
  size_t next_ = 0;   // first job not started
  size_t taken_ = 0;  // jobs handed out by Take
  size_t window_;
  int maxRunners_;
  int runners_ = 0;  // pool tasks queued or running for this pipeline
  StopToken stop_;
  std::mutex mutex_;
  std::condition_variable readyCv_, idleCv_;
};

// A cell to price before it is made: its photo file and size (0 x 0 with a size hint: the longer
// side is all that is known).
struct CellToEstimate {
  QString file;
  int width = 0, height = 0, sizeHint = 0;
};
// What making each cell costs, so the dearest start first.
std::vector<PhotoPipeline::Estimate> EstimateCells(const std::vector<CellToEstimate>& cells);

// The failure of a cell that did not fit in memory, naming its file.
Status NotEnoughMemoryFor(const QString& file);

// One photo worker per core, at least 1.
int DefaultBuildThreads();

}  // namespace tessello
