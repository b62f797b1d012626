#include "core/engine/photo_pipeline.h"

#include <QHash>
#include <algorithm>
#include <chrono>
#include <new>

#include "core/engine/cached_layers.h"
#include "core/imageio/decode_cost.h"
#include "core/locale/messages.h"
#include "core/support/out_of_memory.h"
#include "core/support/thread_pool.h"

namespace tessello {

Status NotEnoughMemoryFor(const QString& file) {
  return OutOfMemoryFor(MemoryUse::Photo, 0, 0, file);
}

int DefaultBuildThreads() { return ThreadPool::Instance().Size(); }

// The decode's price from each file's header (read once per file and size) and the finished cell's
// bytes, a shadow's growth included roughly.
std::vector<PhotoPipeline::Estimate> EstimateCells(const std::vector<CellToEstimate>& cells) {
  std::vector<PhotoPipeline::Estimate> out;
  out.reserve(cells.size());
  QHash<QString, double> perFile;
  for (const CellToEstimate& c : cells) {
    const int w = c.width, h = c.height;
    const QString key =
        c.file + QLatin1Char('|') + QString::number(w) + QLatin1Char('x') + QString::number(h);
    auto it = perFile.find(key);
    if (it == perFile.end()) it = perFile.insert(key, DecodeCostEstimate(c.file, w, h));
    const double side = w > 0 && h > 0 ? 0 : double(c.sizeHint);
    const double cellBytes = w > 0 && h > 0 ? 4.0 * w * h : 8.0 * side * side;
    out.push_back({*it, cellBytes * 1.5});
  }
  return out;
}

namespace {

std::vector<PhotoPipeline::Estimate> EstimatesOf(const std::vector<PhotoPipeline::Job>& jobs) {
  std::vector<CellToEstimate> cells;
  cells.reserve(jobs.size());
  for (const PhotoPipeline::Job& job : jobs)
    cells.push_back({job.file, job.cell.width, job.cell.height, job.cell.sizeHint});
  return EstimateCells(cells);
}

}  // namespace

PhotoPipeline::PhotoPipeline(std::vector<Job> jobs, int threads, int window, StopToken stop)
    : PhotoPipeline(
          jobs.size(),
          [jobs](size_t i) -> Result<PreparedPhoto> {
            const Job& job = jobs[i];
            try {
              return PrepareCachedPhotoCell(job.cell, job.file,
                                            job.rotation ? &*job.rotation : nullptr);
            } catch (const std::bad_alloc&) {
              return NotEnoughMemoryFor(job.file);
            }
          },
          threads, window, std::move(stop), EstimatesOf(jobs)) {}

PhotoPipeline::PhotoPipeline(size_t count, Maker make, int threads, int window, StopToken stop,
                             std::vector<Estimate> estimates)
    : make_(std::move(make)),
      done_(count),
      started_(count, 0),
      window_(size_t(std::max(window, 1))),
      maxRunners_(std::clamp(threads, 0, ThreadPool::Instance().Size())),
      stop_(std::move(stop)) {
  if (estimates.size() == count) {
    bytes_.reserve(count);
    for (const Estimate& e : estimates) bytes_.push_back(e.bytes);
    byCost_.resize(count);
    for (size_t i = 0; i < count; ++i) byCost_[i] = i;
    // Equal prices keep the plan's order, so the schedule is the same from run to run.
    std::stable_sort(byCost_.begin(), byCost_.end(),
                     [&](size_t a, size_t b) { return estimates[a].work > estimates[b].work; });
  }
  std::unique_lock lock(mutex_);
  StartRunners(lock);
}

PhotoPipeline::~PhotoPipeline() {
  std::unique_lock lock(mutex_);
  closing_ = true;  // nothing more starts
  idleCv_.wait(lock, [&] { return runners_ == 0; });
}

Result<PreparedPhoto> PhotoPipeline::Make(size_t i) const {
  // Nothing may leave a pool task: running out of memory for one photo ends the build at that
  // photo, as an unreadable one does. Makers name the file themselves; this is the last guard.
  try {
    return make_(i);
  } catch (const std::bad_alloc&) {
    return NotEnoughMemoryFor(QStringLiteral("photo %1").arg(i + 1));
  } catch (const std::exception& e) {
    return Fail(ErrorKind::IoError, QString::fromLocal8Bit(e.what()));
  }
}

void PhotoPipeline::MarkStarted(size_t i) {
  started_[i] = 1;
  if (!bytes_.empty()) heldBytes_ += bytes_[i];
  while (next_ < started_.size() && started_[next_]) ++next_;
}

std::optional<size_t> PhotoPipeline::Candidate() {
  if (closing_ || stop_.StopRequested() || next_ >= started_.size()) return std::nullopt;
  while (costCursor_ < byCost_.size() && started_[byCost_[costCursor_]]) ++costCursor_;
  if (costCursor_ < byCost_.size() && heldBytes_ + bytes_[byCost_[costCursor_]] <= kAheadBudget)
    return byCost_[costCursor_];
  if (next_ < taken_ + window_) return next_;  // the build's own order, never held up by the budget
  return std::nullopt;
}

std::optional<size_t> PhotoPipeline::Pick() {
  const std::optional<size_t> pick = Candidate();
  if (pick) MarkStarted(*pick);
  return pick;
}

void PhotoPipeline::StartRunners(std::unique_lock<std::mutex>&) {
  while (runners_ < maxRunners_ && Candidate()) {
    ++runners_;
    ThreadPool::Instance().Submit([this] { Run(); }, kBuildPriority);
  }
}

void PhotoPipeline::Run() {
  std::unique_lock lock(mutex_);
  while (const std::optional<size_t> i = Pick()) {
    lock.unlock();
    Result<PreparedPhoto> result = Make(*i);
    lock.lock();
    done_[*i] = std::move(result);
    readyCv_.notify_all();
  }
  // Nothing may start now (or the work is done): Take starts a runner again when it moves on.
  --runners_;
  idleCv_.notify_all();
}

Result<PreparedPhoto> PhotoPipeline::Take(size_t i, const std::function<void()>& idle) {
  std::unique_lock lock(mutex_);
  if (!started_[i]) {
    // Not started by anyone: quicker made here than waited for.
    MarkStarted(i);
    lock.unlock();
    Result<PreparedPhoto> made = Make(i);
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
  if (!bytes_.empty()) heldBytes_ -= bytes_[i];
  taken_ = i + 1;
  StartRunners(lock);
  return result;
}

}  // namespace tessello
