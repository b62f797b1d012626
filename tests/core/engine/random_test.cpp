/*
 * Checks the seeded generator. Next(n) stays in [0, n) and reaches every value, and gives 0 for a
 * zero or negative bound. A pinned seed makes each Randomize restart the same sequence until
 * Unpin.
 */
#include "core/settings/random.h"

#include <gtest/gtest.h>

#include "core/layouts/plan.h"

namespace tessello {
namespace {

TEST(Random, StaysInRangeAndCoversIt) {
  Random r(42);
  std::vector<int> seen(7, 0);
  for (int i = 0; i < 7000; ++i) {
    int v = r.Next(7);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 7);
    ++seen[v];
  }
  // 7000 draws over 7 values average 1000 each, so 800 leaves room for seed 42's spread.
  for (int count : seen) EXPECT_GT(count, 800);
  EXPECT_EQ(r.Next(0), 0);
  EXPECT_EQ(r.Next(-3), 0);
}

TEST(Random, PinnedSeedMakesRandomizeRepeatable) {
  Random r;
  r.Pin(7);
  r.Randomize();
  std::vector<int> first;
  for (int i = 0; i < 20; ++i) first.push_back(r.Next(1000));
  r.Randomize();
  std::vector<int> second;
  for (int i = 0; i < 20; ++i) second.push_back(r.Next(1000));
  EXPECT_EQ(first, second);
  r.Unpin();
  r.Randomize();
  std::vector<int> third;
  for (int i = 0; i < 20; ++i) third.push_back(r.Next(1000));
  EXPECT_NE(first, third);
}

}  // namespace
}  // namespace tessello
