/*
 * Checks the mutex, the thread class and the CPU count with real threads. The tests pass lambdas
 * to a small thread class, start it with Run and join it with Wait before they read what the
 * lambda wrote. The mutex is probed from a second thread, because its holder can always take it
 * again.
 */
#include "base/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// Runs a function on a wxThread so the tests exercise the class itself.
class TFunctionThread : public wxThread {
public:
  template <class F>
  explicit TFunctionThread(F f) : work_(std::move(f)) {}

protected:
  ExitCode Entry() override {
    work_();
    return nullptr;
  }

private:
  std::function<void()> work_;
};

// Tells whether the mutex is free for a thread that doesn't hold it. The probe releases what it
// took, so the lock count is the same afterwards, and the Wait makes the plain bool readable here.
bool TryLockFromOtherThread(TMutex& mutex) {
  bool taken = false;
  TFunctionThread other([&] {
    taken = mutex.TryLock();
    if (taken) mutex.Unlock();
  });
  EXPECT_TRUE(other.Run());
  other.Wait();
  return taken;
}

TEST(Mutex, IsRecursiveAndCountsItsLocks) {
  TMutex mutex;
  mutex.Lock();
  EXPECT_TRUE(mutex.TryLock());  // the holder takes it again at once
  mutex.Lock();
  EXPECT_FALSE(TryLockFromOtherThread(mutex));
  // Three locks need three unlocks: after two the other thread is still refused.
  mutex.Unlock();
  mutex.Unlock();
  EXPECT_FALSE(TryLockFromOtherThread(mutex));
  mutex.Unlock();
  EXPECT_TRUE(TryLockFromOtherThread(mutex));
}

TEST(Mutex, LockerSerialisesThreads) {
  TMutex mutex;
  long counter = 0;  // a plain long: torn updates would show without the lock
  std::vector<std::unique_ptr<TFunctionThread>> threads;
  for (int t = 0; t < 8; ++t) {
    threads.push_back(std::make_unique<TFunctionThread>([&] {
      for (int i = 0; i < 20000; ++i) {
        TMutexLocker lock(&mutex);
        // The second locker on the same mutex would block its own thread for good if the mutex
        // weren't recursive.
        TMutexLocker again(&mutex);
        ++counter;
      }
    }));
    ASSERT_TRUE(threads.back()->Run());
  }
  for (auto& t : threads) t->Wait();
  EXPECT_EQ(counter, 8 * 20000);
  // Succeeds only if the workers gave back both locks of each round.
  EXPECT_TRUE(mutex.TryLock());
  mutex.Unlock();
}

TEST(Thread, WaitJoinsFinishedAndNeverStartedThreads) {
  std::atomic<int> runs{0};
  TFunctionThread finished([&] { ++runs; });
  finished.Create();
  ASSERT_TRUE(finished.Run());
  finished.Wait();
  EXPECT_EQ(runs, 1);
  finished.Wait();  // already joined: returns at once

  TFunctionThread never([&] { ++runs; });
  // Run was never called, so Wait has to return without doing the work and runs stays at 1.
  never.Wait();
  EXPECT_EQ(runs, 1);
}

TEST(Thread, CpuCountMatchesSystem) {
  EXPECT_EQ(GetCPUCount(), sysconf(_SC_NPROCESSORS_ONLN));
  EXPECT_GE(GetCPUCount(), 1);
}

}  // namespace
