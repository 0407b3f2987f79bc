#include "base/clock.h"

#include "base/log.h"
#include "tests/support/log_capture.h"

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
  uint64_t after = SDL_GetTicks();
  EXPECT_LE(ticks, 0xFFFFFFFFull);
  EXPECT_LE(before, ticks);
  EXPECT_LE(ticks, ticks32);
  EXPECT_LE(ticks32, after);
}

// Bounds are taken from the tick counter around each step, so a busy machine can't fail them.
TEST(Clock, StopWatchAndSleep) {
  uint64_t before = GetTicks();
  TStopWatch watch;
  int64_t atStart = watch.Time();
  SleepMs(0);
  int64_t afterZeroSleep = watch.Time();
  EXPECT_GE(atStart, 0);
  EXPECT_LE(afterZeroSleep, static_cast<int64_t>(GetTicks() - before));
  SleepMs(30);
  // The ticks run on the raw monotonic clock and the sleep on the adjusted one, which NTP may
  // run a little fast; whole milliseconds then lose one more.
  EXPECT_GE(watch.Time(), 29);
  before = GetTicks();
  watch.Start();
  int64_t restarted = watch.Time();
  EXPECT_GE(restarted, 0);
  EXPECT_LE(restarted, static_cast<int64_t>(GetTicks() - before));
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

namespace {

class TimingTest : public testing::Test {
protected:
  testsupport::TLogCapture log_;
};

TEST_F(TimingTest, LogTimeSinceLogsElapsedAndRestamps) {
  uint32_t stamp = 0;
  uint32_t callStart = SDL_GetTicks();
  EXPECT_EQ(StampTicks(stamp), stamp);
  EXPECT_GE(stamp, callStart);
  EXPECT_LE(stamp, SDL_GetTicks());
  stamp -= 250;
  uint32_t before = stamp;
  callStart = SDL_GetTicks();
  LogTimeSince(stamp, "loading took %d ms");
  EXPECT_GE(stamp, callStart);
  EXPECT_LE(stamp, SDL_GetTicks());
  std::vector<std::string> lines = log_.Lines();
  ASSERT_EQ(lines.size(), 1u);
  int ms = 0;
  ASSERT_EQ(sscanf(lines[0].substr(lines[0].find(": ") + 2).c_str(), "loading took %d ms", &ms), 1) << lines[0];
  EXPECT_EQ(static_cast<uint32_t>(ms), stamp - before);

  // Texts beyond 49 bytes are cut there; below level 3 nothing is logged.
  LogTimeSince(stamp, "%d ms and a text that runs well past forty-nine bytes in all");
  std::string cut = log_.Lines().at(1);
  EXPECT_EQ(cut.size() - cut.find(": ") - 2, 49u) << cut;
  SetLogLevel(kLogInfo);
  LogTimeSince(stamp, "%d");
  SetLogLevel(kLogMax);
  EXPECT_EQ(log_.Lines().size(), 2u);
}

TEST_F(TimingTest, LogTimeSinceIfChangedLogsOnlyWhenTimePassed) {
  uint32_t stamp = SDL_GetTicks() - 40;
  uint32_t elapsed = LogTimeSinceIfChanged(stamp, "step %d after %d ms", 7);
  EXPECT_GE(elapsed, 40u);
  std::vector<std::string> lines = log_.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(": step 7 after " + std::to_string(elapsed) + " ms"), std::string::npos) << lines[0];

  // Right after a stamp the counter has usually not moved: a line appears exactly when it has.
  for (int i = 0; i < 20; ++i) {
    size_t before = log_.Lines().size();
    StampTicks(stamp);
    uint32_t again = LogTimeSinceIfChanged(stamp, "%d %d", 0);
    EXPECT_EQ(log_.Lines().size() - before, again != 0 ? 1u : 0u);
  }
}

}  // namespace
