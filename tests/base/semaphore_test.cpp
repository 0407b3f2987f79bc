/*
 * Checks that posts made in advance let as many waits pass, and that a further wait holds its
 * thread until the next post.
 */
#include "base/semaphore.h"

#include "base/clock.h"
#include "base/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

TEST(Semaphore, CountsPostsAndBlocksWhenEmpty) {
  TSemaphore semaphore;
  EXPECT_EQ(semaphore.Post(), 0);
  EXPECT_EQ(semaphore.Post(), 0);
  EXPECT_EQ(semaphore.Wait(), 0);
  EXPECT_EQ(semaphore.Wait(), 0);

  struct Waiter : wxThread {
    TSemaphore* semaphore = nullptr;
    std::atomic<bool> passed{false};
    ExitCode Entry() override {
      semaphore->Wait();
      passed = true;
      return nullptr;
    }
  } waiter;
  // Set before Run, because Entry uses the pointer at once.
  waiter.semaphore = &semaphore;
  ASSERT_TRUE(waiter.Run());
  SleepMs(100);
  EXPECT_FALSE(waiter.passed);
  semaphore.Post();
  // This waits for the thread to end, so passed is set before it is read.
  waiter.Wait();
  EXPECT_TRUE(waiter.passed);
}

}  // namespace
