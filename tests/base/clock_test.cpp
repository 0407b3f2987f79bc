#include "base/clock.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(Clock, TicksFollowSdlAndStayIn32Bits) {
  uint64_t before = SDL_GetTicks();
  uint64_t ticks = GetTicks();
  uint32_t ticks32 = GetTicks32();
  EXPECT_GE(ticks, before);
  EXPECT_LE(ticks, 0xFFFFFFFFull);
  EXPECT_GE(ticks32, ticks);
  EXPECT_LE(ticks32 - ticks, 50u);
}

TEST(Clock, SleepWaitsAndZeroReturnsAtOnce) {
  TStopWatch watch;
  EXPECT_LE(watch.Time(), 5);
  SleepMs(0);
  EXPECT_LE(watch.Time(), 5);
  SleepMs(30);
  int64_t slept = watch.Time();
  EXPECT_GE(slept, 30);
  EXPECT_LT(slept, 500);
  watch.Start();
  EXPECT_LE(watch.Time(), 5);
}

// 4,294,968 ms overflows 32-bit microseconds to a 704 us sleep; the wait must be the full
// length. A child process shows it without waiting 71 minutes: it must still be asleep later.
TEST(Clock, LongSleepDoesNotWrap) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SleepMs(4294968);
    _exit(0);
  }
  SleepMs(100);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the sleep ended early";
  kill(child, SIGKILL);
  waitpid(child, &status, 0);
}

}  // namespace
