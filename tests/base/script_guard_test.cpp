/*
 * Exercises GuardedCall, which runs a function and returns false when a script error or a C++
 * exception ends it. The depth is -1 outside all guards and 0 inside the outermost, and the stack
 * trace anchor is null outside. Tests read both back after a failure to see that the guard has
 * restored them. That state is reached through free functions, not through the fixture, so it is
 * reset before and after each test.
 */
#include "base/script_guard.h"

#include "base/tstring.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <new>
#include <stdexcept>

namespace {

class ScriptGuardTest : public ::testing::Test {
protected:
  void SetUp() override { ResetScriptGuard(); }
  void TearDown() override { ResetScriptGuard(); }
  testsupport::TLogCapture log_;
};

TEST_F(ScriptGuardTest, ErrorEndsOnlyTheGuardedCallAndReleasesWhatItsFramesHeld) {
  std::mutex lock;
  std::vector<std::string> steps;
  // An engine function between the guard and the script: its lock must not stay taken.
  auto engineFrame = [&] {
    std::lock_guard held(lock);
    steps.push_back("before");
    // Inside a guard this does not return, so the step after it is never recorded.
    RaiseScriptError(L"attempt to index a nil value");
    steps.push_back("after");
  };
  EXPECT_FALSE(GuardedCall(engineFrame));
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_EQ(GetStackTraceAnchor(), nullptr);
  // The lock is free only if the error ran the destructor of held on its way out; a jump past the
  // frame would leave it taken. The lock gained here must be given back before the mutex is
  // destroyed.
  EXPECT_TRUE(lock.try_lock());
  lock.unlock();
  EXPECT_EQ(steps, std::vector<std::string>{"before"});
  EXPECT_NE(log_.Bytes().find("attempt to index a nil value"), std::string::npos);
  // The engine goes on with its next guarded call.
  EXPECT_TRUE(GuardedCall([&] { steps.push_back("next"); }));
  EXPECT_EQ(steps.back(), "next");
}

TEST_F(ScriptGuardTest, AnyOtherFailureEndsTheGuardedCallWithItsText) {
  // Neither exception comes from RaiseScriptError, yet the guard stops both and logs the text of
  // what() after "fail: ".
  EXPECT_FALSE(GuardedCall([] { throw std::bad_alloc(); }));
  EXPECT_FALSE(GuardedCall([] { throw std::runtime_error("stack overflow in Hero::Walk"); }));
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_EQ(GetStackTraceAnchor(), nullptr);
  EXPECT_NE(log_.Bytes().find("fail: std::bad_alloc"), std::string::npos);
  EXPECT_NE(log_.Bytes().find("fail: stack overflow in Hero::Walk"), std::string::npos);
}

TEST_F(ScriptGuardTest, InnerErrorUnwindsToTheInnermostGuardOnly) {
  std::vector<int> depths;
  const void* outerAnchor = nullptr;
  const bool outer = GuardedCall([&] {
    outerAnchor = GetStackTraceAnchor();
    depths.push_back(GetGuardDepth());
    // The inner failure is just a false result to the outer function, which runs on and succeeds.
    // The depths seen are therefore 0, 1 and 0 again, and the outer anchor is back once the inner
    // call is over.
    EXPECT_FALSE(GuardedCall([&] {
      depths.push_back(GetGuardDepth());
      EXPECT_NE(GetStackTraceAnchor(), outerAnchor);
      RaiseScriptError(L"inner");
    }));
    depths.push_back(GetGuardDepth());
    EXPECT_EQ(GetStackTraceAnchor(), outerAnchor);
  });
  EXPECT_TRUE(outer);
  EXPECT_NE(outerAnchor, nullptr);
  EXPECT_EQ(depths, (std::vector<int>{0, 1, 0}));
  EXPECT_EQ(GetGuardDepth(), -1);
}

TEST_F(ScriptGuardTest, CallsNestedPastTheLastLevelAreRefusedWithAMessage) {
  int deepest = -1;
  int made = 0;
  // A std::function captured by reference lets the lambda call itself.
  std::function<void(int)> nest = [&](int level) {
    ++made;
    deepest = std::max(deepest, GetGuardDepth());
    // With ten levels, nest(0) runs at depth 0 and nest(9) at depth 9. The guarded call made by
    // nest(9) is refused: its function never runs and it returns false, so made stays at 10 and
    // deepest at 9. No error is raised, which is why the outermost call still returns true.
    const bool ran = GuardedCall([&] { nest(level + 1); });
    if (level + 1 == kMaxGuardDepth) {
      EXPECT_FALSE(ran);
    }
  };
  EXPECT_TRUE(GuardedCall([&] { nest(0); }));
  EXPECT_EQ(made, kMaxGuardDepth);
  EXPECT_EQ(deepest, kMaxGuardDepth - 1);
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_NE(log_.Bytes().find("more than 10 guarded calls"), std::string::npos);
  // The levels are all free again.
  EXPECT_TRUE(GuardedCall([] {}));
}

TEST_F(ScriptGuardTest, ErrorOutsideEveryGuardOnlyLogs) {
  // With no guard to unwind to, the call returns and the test goes on.
  RaiseScriptError(L"stray");
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_NE(log_.Bytes().find("outside a guarded call"), std::string::npos);
}

}  // namespace
