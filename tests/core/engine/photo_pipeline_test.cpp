#include "core/engine/photo_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "core/support/thread_pool.h"
#include "support/wait.h"

namespace tessello {
namespace {

// A cell whose pixel says which job made it.
Result<PreparedPhoto> Marked(size_t i) {
  PreparedPhoto p;
  p.bitmap = Bitmap32(1, 1, Color32(i));
  return p;
}

// Whatever the order the workers start the cells in, the build takes them in its own order;
// the dearest cells start first while their bytes fit the budget, and beyond it the cells go in
// order, at most a window ahead.
TEST(PhotoPipeline, DearestFirstWithinTheBudgetTakenInOrder) {
  struct Case {
    double bytes;
    bool dearestFirst;
  };
  for (const Case c : {Case{1024, true}, Case{2 * PhotoPipeline::kAheadBudget, false}}) {
    SCOPED_TRACE(c.bytes);
    constexpr size_t kJobs = 40;
    std::vector<PhotoPipeline::Estimate> est(kJobs);
    for (size_t i = 0; i < kJobs; ++i) est[i] = {double(i % 10 == 7 ? 1000 + i : i), c.bytes};
    std::mutex m;
    std::vector<size_t> started;
    std::atomic<int> ahead{0}, mostAhead{0};
    size_t taken = 0;
    PhotoPipeline pipeline(
        kJobs,
        [&](size_t i) {
          std::lock_guard lock(m);
          if (ThreadPool::InPoolThread()) started.push_back(i);
          const int a = int(i) - int(taken);
          if (a > mostAhead) mostAhead = a;
          return Marked(i);
        },
        1, 3, StopToken(), est);
    // The pool's runner picks first: taking on this thread would otherwise make every cell here.
    testing::WaitUntil([&] {
      std::lock_guard lock(m);
      return !started.empty();
    });
    for (size_t i = 0; i < kJobs; ++i) {
      Result<PreparedPhoto> got = pipeline.Take(i, {});
      ASSERT_TRUE(got.ok());
      EXPECT_EQ(got->bitmap.Pixel(0, 0), Color32(i));
      std::lock_guard lock(m);
      taken = i + 1;
    }
    // The dearest job (37) first, or, beyond the budget, the first one.
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started[0], c.dearestFirst ? 37u : 0u);
    if (!c.dearestFirst) {
      EXPECT_LE(mostAhead.load(), 3);
    }
  }
}

// A stopped pipeline starts nothing more; the cells the build still takes are made on its
// own thread.
TEST(PhotoPipeline, StopEndsTheWorkAhead) {
  StopToken stop;
  std::atomic<int> made{0};
  stop.Stop();
  PhotoPipeline pipeline(
      10,
      [&](size_t i) {
        ++made;
        return Marked(i);
      },
      2, 4, stop);
  EXPECT_EQ(made.load(), 0);
  ASSERT_TRUE(pipeline.Take(0, {}).ok());
  EXPECT_EQ(made.load(), 1);
}

}  // namespace
}  // namespace tessello
