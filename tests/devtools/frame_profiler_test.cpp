/*
 * Checks the frame profiler by opening and closing named sections, taking the frame as text and
 * reading it back with ReadFrame. Sections of thread id -1 come back as a tree in frame.sections,
 * those of other ids as a flat list in frame.threads. TakeFrame also ends the frame: it closes
 * what is still open and starts the next one empty. Times are negative nanoseconds, so a longer
 * section has the smaller value and comparisons look reversed. As real durations vary, the tests
 * compare against sleeps or clock readings instead of fixed values.
 */
#include "devtools/debugger/frame_profiler.h"

#include "base/clock.h"
#include "devtools/debugger/profile_fields.h"
#include "tests/devtools/debug_session.h"
#include "tests/devtools/profile_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using testsupport::ReadFrame;

TEST(FrameProfilerTest, AFrameWithoutSectionsIsTwoEmptyLists) {
  TFrameProfiler profiler;
  EXPECT_EQ(profiler.TakeFrame(), "0.000000;0;0;");
  // An End with nothing open, for the main thread or another, must leave the frame unchanged.
  profiler.End(-1);
  profiler.End(3);
  EXPECT_EQ(profiler.TakeFrame(), "0.000000;0;0;");
}

TEST(FrameProfilerTest, NestedSectionsAreSentAsATree) {
  TFrameProfiler profiler;
  profiler.Begin(pcLogic, "A", -1);
  // The semicolon also separates the fields of the sent text, so this name shows that one
  // containing it comes back whole.
  profiler.Begin(pcLua, "B;with;semicolons", -1);
  profiler.End(-1);
  profiler.End(-1);
  const auto frame = ReadFrame(profiler.TakeFrame());
  ASSERT_EQ(frame.sections.size(), 1u);
  const auto& a = frame.sections[0];
  EXPECT_EQ(a.category, pcLogic);
  EXPECT_EQ(a.name, "A");
  ASSERT_EQ(a.children.size(), 1u);
  EXPECT_EQ(a.children[0].name, "B;with;semicolons");
  EXPECT_TRUE(a.children[0].children.empty());
  EXPECT_TRUE(frame.threads.empty());
  // The total counts the outermost sections alone. Adding B as well would count its time twice, as
  // A's duration already holds it.
  EXPECT_EQ(frame.total, a.duration);
  // Times are start minus end: never positive, the inner one no longer than the outer.
  EXPECT_LE(a.duration, a.children[0].duration);
  EXPECT_LE(a.children[0].duration, 0);
  EXPECT_LE(a.offset, 0);
  // The next frame begins empty.
  EXPECT_EQ(profiler.TakeFrame(), "0.000000;0;0;");
}

// The profiler's clock read around each step bounds what it measured, however long a busy
// machine makes the steps.
TEST(FrameProfilerTest, DurationAndOffsetAreNegativeNanoseconds) {
  TFrameProfiler profiler;
  const double frameBefore = ProfileTimeNs();
  // Offsets count from the start of the frame, so taking a frame here puts that start between the
  // two clock readings.
  profiler.TakeFrame();
  const double frameAfter = ProfileTimeNs();
  SleepMs(10);
  const double sectionBefore = ProfileTimeNs();
  profiler.Begin(pcDraw, "", -1);
  const double begun = ProfileTimeNs();
  SleepMs(20);
  const double ending = ProfileTimeNs();
  profiler.End(-1);
  const double sectionAfter = ProfileTimeNs();
  const auto frame = ReadFrame(profiler.TakeFrame());
  ASSERT_EQ(frame.sections.size(), 1u);
  // The section surely covers begun to ending and at most sectionBefore to sectionAfter. Negated,
  // the shorter span becomes the upper bound: 20 ms between begun and ending means a duration of
  // -20,000,000 or less.
  EXPECT_LE(frame.sections[0].duration, -(ending - begun));
  EXPECT_GE(frame.sections[0].duration, -(sectionAfter - sectionBefore));
  // The offset is bounded the same way: the shortest possible distance runs from frameAfter to
  // sectionBefore, the longest from frameBefore to begun.
  EXPECT_LE(frame.sections[0].offset, -(sectionBefore - frameAfter));
  EXPECT_GE(frame.sections[0].offset, -(begun - frameBefore));
}

TEST(FrameProfilerTest, SectionsAreSortedShortestFirst) {
  TFrameProfiler profiler;
  profiler.Begin(pcLogic, "long", -1);
  SleepMs(5);
  profiler.End(-1);
  profiler.Begin(pcLogic, "short", -1);
  profiler.End(-1);
  const auto frame = ReadFrame(profiler.TakeFrame());
  ASSERT_EQ(frame.sections.size(), 2u);
  // "short" was opened last but comes first, so the order follows the duration and not the time of
  // opening.
  EXPECT_EQ(frame.sections[0].name, "short");
  EXPECT_DOUBLE_EQ(frame.total, frame.sections[0].duration + frame.sections[1].duration);
}

TEST(FrameProfilerTest, AThreadsEndClosesItsOwnLatestSection) {
  TFrameProfiler profiler;
  profiler.Begin(pcLoading, "a", 1);
  profiler.Begin(pcLoading, "c", 1);
  profiler.Begin(pcLoading, "b", 2);
  // Thread 1 has "a" and "c" open, and its End takes the later one. Thread 2's "b" is newer still
  // but must stay open.
  profiler.End(1);  // c
  SleepMs(50);
  profiler.End(2);  // b
  profiler.End(1);  // a
  const auto frame = ReadFrame(profiler.TakeFrame());
  ASSERT_EQ(frame.threads.size(), 3u);
  EXPECT_EQ(frame.threads[0].name, "a");
  EXPECT_EQ(frame.threads[1].name, "c");
  EXPECT_EQ(frame.threads[2].name, "b");
  EXPECT_EQ(frame.threads[2].threadId, 2);
  // "c" ended before the sleep and the other two after it, so its duration is the closest to zero.
  EXPECT_GT(frame.threads[1].duration, frame.threads[0].duration);
  EXPECT_GT(frame.threads[1].duration, frame.threads[2].duration);
  EXPECT_LE(frame.threads[0].duration, -50e6);
}

TEST(FrameProfilerTest, ASectionOpenAtTheSendIsClosedThereAndItsEndFindsNothingNewer) {
  TFrameProfiler profiler;
  profiler.Begin(pcLoading, "old", 4);
  profiler.Begin(pcLogic, "left open", -1);
  // Neither section has been ended, yet both are sent, with the time they had run so far.
  auto frame = ReadFrame(profiler.TakeFrame());
  ASSERT_EQ(frame.threads.size(), 1u);
  ASSERT_EQ(frame.sections.size(), 1u);
  EXPECT_LE(frame.threads[0].duration, 0);
  EXPECT_LE(frame.sections[0].duration, 0);
  profiler.End(-1);
  profiler.Begin(pcLoading, "new", 4);
  SleepMs(30);
  profiler.End(4);  // the new section's own end
  profiler.End(4);  // the old section's: nothing left to close
  frame = ReadFrame(profiler.TakeFrame());
  // "old" went out with the previous frame and must not be sent a second time.
  ASSERT_EQ(frame.threads.size(), 1u);
  // The first End has to find "new" after its 30 ms.
  EXPECT_LE(frame.threads[0].duration, -30e6);
  EXPECT_TRUE(frame.sections.empty());
}

TEST(FrameProfilerTest, ThreadsOpenSectionsWhileTheMainThreadSendsFrames) {
  TFrameProfiler profiler;
  std::atomic<bool> stop{false};
  std::vector<std::thread> threads;
  for (int id = 0; id < 4; ++id) {
    // The id is captured by value because the loop changes it. The profiler is captured by
    // reference, so the threads are joined before it goes.
    threads.emplace_back([&profiler, &stop, id] {
      for (int i = 0; i < 5000 && !stop.load(); ++i) {
        profiler.Begin(pcLoading, "picture", id);
        profiler.End(id);
      }
    });
  }
  size_t threadSections = 0;
  for (int i = 0; i < 1000; ++i) {
    profiler.Begin(pcLogic, "", -1);
    profiler.End(-1);
    const auto frame = ReadFrame(profiler.TakeFrame());
    // However the threads interleave, the main thread's one section must be alone in its list.
    ASSERT_EQ(frame.sections.size(), 1u);
    for (const auto& section : frame.threads) {
      EXPECT_GE(section.threadId, 0);
      EXPECT_LT(section.threadId, 4);
      EXPECT_LE(section.duration, 0);
    }
    threadSections += frame.threads.size();
  }
  stop = true;
  for (auto& thread : threads) thread.join();
  // Threads may add sections after the last frame of the loop, so one more frame is taken after
  // the joins. A sum of zero would mean that the test never saw the threads' work.
  EXPECT_GT(threadSections + ReadFrame(profiler.TakeFrame()).threads.size(), 0u);
}

}  // namespace
