#include "core/support/thread_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <vector>

#include "core/raster/parallel.h"

namespace tessello {
namespace {

constexpr double kLargeJob = 1e9;  // far above the size that is split into bands

TEST(ThreadPool, TakesTheHighestPriorityFirstAndEqualOnesInTurn) {
  ThreadPool pool(1);
  std::promise<void> release;
  std::shared_future<void> gate = release.get_future().share();
  pool.Submit([gate] { gate.wait(); });  // holds the one thread while the rest queue up
  std::vector<int> order;
  std::promise<void> last;
  const int priorities[6] = {0, 5, -1, 5, 2, 0};
  for (int i = 0; i < 6; ++i)
    pool.Submit(
        [&, i] {
          order.push_back(i);
          if (order.size() == 6) last.set_value();
        },
        priorities[i]);
  release.set_value();
  last.get_future().wait();
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4, 0, 5, 2}));
}

TEST(ThreadPool, NeverRunsMoreThreadsThanItsSize) {
  ThreadPool pool(2);
  std::mutex m;
  std::set<std::thread::id> threads;
  std::vector<std::promise<void>> done(40);
  for (auto& d : done)
    pool.Submit([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      std::lock_guard lock(m);
      threads.insert(std::this_thread::get_id());
      d.set_value();
    });
  for (auto& d : done) d.get_future().wait();
  EXPECT_LE(threads.size(), 2u);
}

TEST(ThreadPool, BandsCoverEveryRowOnceAndStayOnAPoolThreadThatStartsThem) {
  // From an ordinary thread: every row once, on the caller and the pool's threads only.
  std::vector<int> hits(1000, 0);
  std::mutex m;
  std::set<std::thread::id> used;
  ForEachBand(1000, kLargeJob, [&](int from, int to) {
    std::lock_guard lock(m);
    used.insert(std::this_thread::get_id());
    for (int y = from; y < to; ++y) ++hits[size_t(y)];
  });
  EXPECT_EQ(std::count(hits.begin(), hits.end(), 1), 1000);
  EXPECT_LE(int(used.size()), ThreadPool::Instance().Size() + 1);

  // From inside a pool task: inline, one call, on that very thread.
  std::promise<std::pair<std::thread::id, std::vector<std::thread::id>>> result;
  ThreadPool::Instance().Submit([&] {
    std::vector<std::thread::id> calls;
    ForEachBand(1000, kLargeJob, [&](int, int) { calls.push_back(std::this_thread::get_id()); });
    result.set_value({std::this_thread::get_id(), calls});
  });
  const auto [self, calls] = result.get_future().get();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], self);
}

}  // namespace
}  // namespace tessello
