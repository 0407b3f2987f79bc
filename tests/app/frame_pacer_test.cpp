#include "app/frame_pacer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TFrameEnd {
  uint32_t endsAt;
  uint32_t delay;
};

void ExpectDelays(uint32_t intervalMs, std::initializer_list<TFrameEnd> frames) {
  TFramePacer pacer(intervalMs);
  int frame = 0;
  for (const TFrameEnd& end : frames) {
    SCOPED_TRACE("frame " + std::to_string(++frame));
    EXPECT_EQ(pacer.DelayAfterFrame(end.endsAt), end.delay);
  }
}

TEST(FramePacer, ASlowFrameIsMadeUpByTheNextAndAStallStartsAfresh) {
  ExpectDelays(16, {
                       {1000, 16},
                       {1020, 12},  // due at 1032, not 16 after this frame's end
                       {1052, 0},   // 4 late
                       {1056, 8},   // back on the steps from the first frame
                       {1200, 0},   // a stall far past the step
                       {1205, 11},  // counted from the stall, the missed frames not hurried through
                   });
}

TEST(FramePacer, TheTickCounterWrappingOrStartingAgain) {
  ExpectDelays(16, {{0xFFFFFFF0u, 16}, {0x4u, 12}, {0x15u, 11}});
  // SDL_Quit restarts SDL's ticks: the frame after it waits a step, not the minutes gone by.
  ExpectDelays(16, {{236000, 16}, {236016, 16}, {3, 16}, {25, 10}});
}

}  // namespace
