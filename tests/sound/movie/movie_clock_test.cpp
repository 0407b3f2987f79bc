// The external clock's speed while it paces a live input: the steps, their bounds, and a
// change of speed that keeps the clock's value.
#include "sound/movie/movieclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(MovieClock, TheExternalSpeedFollowsTheQueuesWithinItsBounds) {
  const struct {
    double speed;
    std::vector<int> counts;
    double next;
  } cases[] = {
      {1.0, {10, 100}, 0.999},     // one queue runs low
      {0.9, {3}, 0.9},             // no slower than 0.9
      {1.0, {41, 50}, 1.001},      // every queue well filled
      {1.01, {100}, 1.01},         // no faster than 1.01
      {1.0, {41, 40}, 1.0},        // between: stays
      {0.95, {20}, 0.951},         // between: back towards 1
      {1.005, {20, 30}, 1.004},
      {0.9995, {20}, 1.0},         // never past 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << " with " << c.counts.size() << " queues");
    EXPECT_NEAR(NextExternalClockSpeed(c.speed, c.counts.data(), static_cast<int>(c.counts.size())), c.next, 1e-12);
  }
}

TEST(MovieClock, AChangeOfSpeedKeepsTheValue) {
  TMovieClock clock;
  clock.Set(5.0, 0);
  const double before = clock.Get();
  clock.SetSpeed(0.9);
  const double after = clock.Get();
  EXPECT_EQ(clock.GetSpeed(), 0.9);
  ASSERT_FALSE(std::isnan(after)) << "the clock keeps its serial";
  EXPECT_GE(after, before) << "runs on from its value";
  clock.SetPaused(true);
  const double paused = clock.Get();
  EXPECT_EQ(clock.Get(), paused);
}

}  // namespace
