#include "app/frame_watchdog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "tests/support/support.h"

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

using namespace std::chrono_literals;
using TTime = TFrameTimes::TTime;

// Frames counted against a clock of the test's own: nothing here depends on how the machine
// schedules threads.
TEST(FrameWatchdog, AFrameIsOverdueOncePastItsLimitAndBeatingFramesNever) {
  const TTime start{};
  TFrameTimes frames(100ms, start);
  EXPECT_TRUE(frames.Overdue(start + 100ms, false)) << "the wait for the first frame too";
  EXPECT_EQ(frames.Frame(), 0u);
  TTime now = start + 100ms;
  frames.Beat(now);
  for (int i = 0; i < 50; ++i) {
    EXPECT_FALSE(frames.Overdue(now + 99ms, false)) << "frame " << frames.Frame();
    now += 99ms;
    frames.Beat(now);
  }
  EXPECT_TRUE(frames.Overdue(now + 100ms, false)) << "at its limit";
  EXPECT_EQ(frames.Frame(), 51u);
  EXPECT_FALSE(frames.Overdue(now + 450ms, false)) << "reported once";
  frames.Beat(now + 600ms);
  EXPECT_FALSE(frames.Overdue(now + 650ms, false));
  EXPECT_TRUE(frames.Overdue(now + 700ms, false)) << "the next frame on its own";
}

TEST(FrameWatchdog, TimeHeldOnPurposeIsNotCounted) {
  const TTime start{};
  TFrameTimes frames(100ms, start);
  frames.Beat(start);
  EXPECT_FALSE(frames.Overdue(start + 100ms, true));
  EXPECT_FALSE(frames.Overdue(start + 450ms, true));
  EXPECT_FALSE(frames.Overdue(start + 500ms, false)) << "counted from the last look while held";
  EXPECT_TRUE(frames.Overdue(start + 550ms, false));
}

// The watching thread itself. The limit grows with the time scale, and the long frame lasts
// four and a half limits, so that a busy machine's thread still looks within it.
const std::chrono::milliseconds kLimit(static_cast<int64_t>(100 * testsupport::TimeScale()));
const std::string kReported = "has run for more than " + std::to_string(kLimit.count()) + " ms";

TEST(FrameWatchdog, TheThreadReportsAFrameThatRunsTooLongOnStandardErrorOnce) {
  testing::internal::CaptureStderr();
  {
    TFrameWatchdog watchdog(kLimit);
    watchdog.Beat();
    watchdog.Beat();
    std::this_thread::sleep_for(kLimit * 9 / 2);
    watchdog.Beat();
  }
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(out, "watchdog: frame "), 1u) << out;
  EXPECT_EQ(Count(out, "watchdog: frame 2 " + kReported), 1u) << out;
}

std::atomic<bool> gHeld{false};
bool Held() { return gHeld.load(); }

TEST(FrameWatchdog, CountsNoTimeWhileTheFrameIsHeldOnPurpose) {
  testing::internal::CaptureStderr();
  {
    TFrameWatchdog watchdog(kLimit);
    watchdog.SetHoldQuery(Held);
    watchdog.Beat();
    gHeld.store(true);
    std::this_thread::sleep_for(kLimit * 9 / 2);
    const std::string held = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Count(held, "watchdog: frame "), 0u) << held;
    // Let go, the same frame is reported once it runs too long again.
    testing::internal::CaptureStderr();
    gHeld.store(false);
    std::this_thread::sleep_for(kLimit * 7 / 2);
  }
  const std::string out = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(out, "watchdog: frame 1 " + kReported), 1u) << out;
}

}  // namespace
