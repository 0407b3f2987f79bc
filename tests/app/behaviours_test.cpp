/*
 * Checks how a behaviour list holds references, runs hooks and carries on after failing ones, with
 * a fake behaviour that writes each hook to a shared trace. A hook leaves one entry when it starts
 * and a second, ending in "done", when it gets through, so a lone first entry marks one that was
 * cut off by a script error. The tests attach, step and remove the fakes, then compare the trace,
 * the reference counts and the guard depth, which is back at -1 between calls.
 */
#include "app/behaviours.h"

#include "app/engine.h"
#include "app/game_control.h"
#include "base/script_guard.h"
#include "base/tstring.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FakeBehaviour : public TCountedBehaviour {
public:
  FakeBehaviour(std::string name, std::vector<std::string>& trace) : name_(std::move(name)), trace_(trace) {}
  void Incref() override { ++refs; }
  void Deref() override { --refs; }
  void Awake() override { Hook("Awake"); }
  void OnDestroy() override { Hook("OnDestroy"); }
  void Update() { Hook("Update"); }

  int refs = 1;  // the script's own
  bool fails = false;

private:
  void Hook(const char* hook) {
    trace_.push_back(name_ + "." + hook);
    if (fails) RaiseScriptError(L"failing hook");
    trace_.push_back(name_ + "." + hook + " done");
  }
  std::string name_;
  std::vector<std::string>& trace_;
};

class BehaviourTest : public ::testing::Test {
protected:
  void SetUp() override { ResetScriptGuard(); }
  std::vector<std::string> trace_;
  // Both fakes keep a reference to trace_, so it has to be declared before them.
  FakeBehaviour a_{"a", trace_}, b_{"b", trace_};
  testsupport::TLogCapture log_;
};

TEST_F(BehaviourTest, TwiceAttachedIsTwiceAwakeAndOneRemovalTakesBoth) {
  TBehaviourList list;
  list.Attach(a_, true);
  list.Attach(b_, true);
  list.Attach(a_, true);
  list.Attach(a_, true);
  EXPECT_EQ(a_.refs, 4);
  trace_.clear();
  // One removal takes the three entries of a_, with one OnDestroy and one reference given back for
  // each: 4 - 3 = 1.
  list.Remove(a_, true);
  EXPECT_EQ(trace_, (std::vector<std::string>{"a.OnDestroy", "a.OnDestroy done", "a.OnDestroy", "a.OnDestroy done",
                                              "a.OnDestroy", "a.OnDestroy done"}));
  EXPECT_EQ(a_.refs, 1);
  ASSERT_EQ(list.Size(), 1u);
  EXPECT_EQ(list.At(0), &b_);
}

TEST_F(BehaviourTest, FailingHooksStillAttachAndRemoveAndOthersRunOn) {
  a_.fails = true;
  {
    TBehaviourList list;
    list.Attach(a_, true);
    list.Attach(b_, false);
    EXPECT_EQ(a_.refs, 2);
    EXPECT_EQ(GetGuardDepth(), -1);
    trace_.clear();
    list.ForEach([](TCountedBehaviour& behaviour) { static_cast<FakeBehaviour&>(behaviour).Update(); });
    EXPECT_EQ(trace_, (std::vector<std::string>{"a.Update", "b.Update", "b.Update done"}));
    list.Remove(a_, true);
    EXPECT_EQ(a_.refs, 1);
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_EQ(GetGuardDepth(), -1);
  }
  // The list gives its references back when it goes.
  EXPECT_EQ(b_.refs, 1);
}

TEST_F(BehaviourTest, BehavioursThatAttachMoreOfThemselvesWaitAndFailPastTheLimit) {
  TBehaviourList list;
  list.Attach(a_, false);
  // Each turn every behaviour attaches two more: a turn runs only those it began with.
  std::vector<size_t> ran;
  for (int turn = 0; turn < 12; ++turn) {
    size_t count = 0;
    list.ForEach([&](TCountedBehaviour&) {
      ++count;
      list.Attach(a_, false);
      list.Attach(a_, false);
    });
    ran.push_back(count);
  }
  // A turn that starts with n ends with n + 2n: 1, 3, 9 up to 729. The next would be 2187, so the
  // list fills to the limit during that turn and stays there, refused attachments taking no
  // reference.
  EXPECT_EQ(ran, (std::vector<size_t>{1, 3, 9, 27, 81, 243, 729, kMaxBehaviours, kMaxBehaviours, kMaxBehaviours,
                                      kMaxBehaviours, kMaxBehaviours}));
  EXPECT_EQ(list.Size(), kMaxBehaviours);
  EXPECT_EQ(a_.refs, static_cast<int>(kMaxBehaviours) + 1);
  EXPECT_EQ(GetGuardDepth(), -1);
  EXPECT_NE(log_.Bytes().find("AttachBehaviour: more than 1000 behaviours are attached"), std::string::npos);
  // Outside a script call the refusal is only logged.
  list.Attach(b_, false);
  EXPECT_EQ(b_.refs, 1);
}

TEST_F(BehaviourTest, GameBehavioursAwakeButGoWithoutAHook) {
  TEngine engine;
  TGameControl control{engine};
  control.AttachBehaviour(kOwnerGame, TQelObjRef(), a_);
  control.RemoveBehaviour(kOwnerGame, TQelObjRef(), a_);
  // Unlike the removal from a list with hooks on, taking a behaviour off the game runs no
  // OnDestroy, yet its reference is still given back.
  EXPECT_EQ(trace_, (std::vector<std::string>{"a.Awake", "a.Awake done"}));
  EXPECT_EQ(control.GetGameBehaviours().Size(), 0u);
  EXPECT_EQ(a_.refs, 1);
  // No running owner stands for an object outside the game: nothing happens.
  control.AttachBehaviour(kOwnerObject, TQelObjRef(), b_);
  EXPECT_EQ(b_.refs, 1);
}

}  // namespace
