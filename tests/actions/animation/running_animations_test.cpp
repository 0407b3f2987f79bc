// The running list: owners, end actions and handlers, preloading, frame properties, observed
// records, entity events, the menu switch and bad input.
#include "actions/animation/running_animations.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actions/animation/animation_services.h"
#include "animation_fixture.h"
#include "base/log.h"
#include "ecs/entity_registry.h"
#include "scene/entity_owner.h"
#include "tests/support/log_capture.h"

namespace {

using animationtest::TFrames;

// Stands in for sound output: each play becomes one string of path, volume and balance, such as
// "step.wav -6 20", so tests compare whole plays. The play is recorded before the hook runs.
class TRecordingSounds final : public TAnimationSounds {
public:
  void PlayFrameSound(const wxFileName& path, int32_t volumeDb, int32_t balance) override {
    plays.push_back(ToUTF8(path.GetFullPath()) + " " + std::to_string(volumeDb) + " " + std::to_string(balance));
    if (onPlay) onPlay();
  }
  std::vector<std::string> plays;
  std::function<void()> onPlay;  // runs inside the step, as a script called from a frame would
};

// An object that owns an entity and hears of the animations on it.
class TFakeOwner final : public TEntityOwner {
public:
  // The object pointer placed on the entity is what ties it to a data object; binding looks for
  // animations through it, and an entity without one gets none.
  explicit TFakeOwner(const TQelObjRef& object) : TEntityOwner(GetRegistry()) {
    GetRegistry().Emplace<TQuenvalineObject*>(GetEntity(), object.Get());
    RegisterEntityEventHandler<TFakeOwner, AnimationStartedEvent, &TFakeOwner::OnStarted>(registry_);
    RegisterEntityEventHandler<TFakeOwner, AnimationRemovedEvent, &TFakeOwner::OnRemoved>(registry_);
    SubscribeEvents(ReceiverTypeId<TFakeOwner>());
  }
  // Destroying the entity in this destructor body happens while the events vector still exists, so
  // a handler called on the way can still write to it.
  ~TFakeOwner() override { DestroyOwnEntity(); }
  static void OnStarted(TFakeOwner& self, void* payload) { self.events.push_back("started " + Name(payload)); }
  static void OnRemoved(TFakeOwner& self, void* payload) { self.events.push_back("removed " + Name(payload)); }
  // Both events must carry the animation itself as payload, since the cast is unchecked. The name
  // is copied at once, because a removed animation does not outlive its event for long.
  static std::string Name(void* payload) { return static_cast<TGAnimation*>(payload)->GetName().CStr(); }
  std::vector<std::string> events;
};

class RunningAnimations : public animationtest::AnimationFixture, public ::testing::Test {
protected:
  // The object lies in the current scene, which makes it a visible owner for tests that bind
  // animations to it.
  RunningAnimations() {
    animations.GetServices().sounds = &sounds;
    scene = db.CreateObject(eScenes, TQelObjRef(), -1, false);
    object = db.CreateObject(eObjects, scene, fSceneObjects, false);
    object.SetName("Door");
    game.SetLink(fGameCurrentScene, scene, false);
  }
  // The sounds member is destroyed before the fixture base, so the service pointer is cleared
  // first; otherwise the running list would keep a dangling pointer during teardown.
  ~RunningAnimations() override { animations.GetServices().sounds = nullptr; }

  bool Contains(const testsupport::TLogCapture& log, const std::string& text) {
    return log.Bytes().find(text) != std::string::npos;
  }
  std::string Id(const TQelObjRef& ref) { return std::to_string(ref.GetKey().objectId); }
  // A global that is missing or not a number reads as 0, so scripts set their counters explicitly.
  // The pop keeps the Lua stack balanced between calls.
  int LuaInt(const char* name) {
    lua_getglobal(L, name);
    const int value = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return value;
  }

  TRecordingSounds sounds;
  TQelObjRef scene, object;
};

TEST_F(RunningAnimations, OwnersShareOneAnimationThatGoesWithTheLast) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetAnimationTrace(true);
  const TQelObjRef data = Animation("Wave", {3}, 100, 0);
  TGAnimation* first = animations.AddAnimation(data, 11, false, -1, 100.0f);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(animations.AddAnimation(data, 12, false, -1, 100.0f), first);
  // Adding owner 12 a second time must neither list it twice nor create another record.
  EXPECT_EQ(animations.AddAnimation(data, 12, false, -1, 100.0f), first);
  EXPECT_EQ(first->GetOwners(), (std::vector<EntityId>{11, 12}));
  EXPECT_EQ(db.GetTableObjectCount(eActiveAnimations), 1);
  EXPECT_TRUE(Contains(log, "Animation is already running: \"Wave\""));
  first->RemoveOwner(11);
  EXPECT_TRUE(animations.IsAnimationRunning(data));
  EXPECT_TRUE(Contains(log, "Animation \"Wave\" (id: " + Id(data) + ") not hidden because there are still other owners"));
  // Removing the last owner ends the animation and deletes its record, so the pointer is not used
  // after this call.
  first->RemoveOwner(12);
  EXPECT_FALSE(animations.IsAnimationRunning(data));
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
  EXPECT_EQ(db.GetTableObjectCount(eActiveAnimations), 0);
  EXPECT_TRUE(Contains(log, "Animation removed: \"Wave\""));
}

TEST_F(RunningAnimations, EndStartsTheEndActionAndCallsTheStoppedHandlerInTheSameFrame) {
  luaL_dostring(L, "stopped = 0 function onStopped(record) stopped = stopped + 1 end");
  animations.SetAnimationStoppedHandlerName(L"onStopped");
  // Two frames and one loop: the start shows frame 0, the first 100 ms moves to frame 1, and the
  // second ends the loop. The end action and the handler must both have happened by the time that
  // second update returns.
  TQelObjRef data = Animation("Once", {2}, 100, 1);
  const TQelObjRef endAction = Action("AfterOnce", {{acMakePause, 1000}});
  data.SetLink(fAnimationAction, endAction, false);
  ASSERT_NE(animations.AddAnimation(data, kNoEntity, false, -1, 100.0f), nullptr);
  animations.UpdateAnimations(100);
  EXPECT_TRUE(animations.IsAnimationRunning(data));
  EXPECT_EQ(LuaInt("stopped"), 0);
  animations.UpdateAnimations(100);
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
  EXPECT_TRUE(actions.IsActionRunning(endAction));
  EXPECT_EQ(LuaInt("stopped"), 1);

  // Hiding calls the handler only.
  actions.ClearActions();
  ASSERT_NE(animations.AddAnimation(data, kNoEntity, false, -1, 100.0f), nullptr);
  // The earlier end action was cleared above, so finding it running here could only mean that
  // hiding had started it. The handler's count still goes from 1 to 2.
  animations.HideAnimation(data);
  EXPECT_EQ(LuaInt("stopped"), 2);
  EXPECT_FALSE(actions.IsActionRunning(endAction));
}

// An animation that has ended waits for the end of the update to go; until then it is not
// started again.
TEST_F(RunningAnimations, EndedAnimationIsNotStartedAgainUntilItHasGone) {
  const TQelObjRef data = Animation("Blink", {2}, 100, 0);
  TGAnimation* first = animations.AddAnimation(data, 3, false, -1, 100.0f);
  first->SetBool(fAnimationActive, false, smChangedSilent);  // as its last loop leaves it
  // The refused call must not add its owner either, or entity 4 would be attached to an animation
  // about to be removed.
  EXPECT_EQ(animations.AddAnimation(data, 4, false, -1, 100.0f), nullptr);
  EXPECT_EQ(first->GetOwners(), (std::vector<EntityId>{3}));
  animations.UpdateAnimations(100);
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
  TGAnimation* again = animations.AddAnimation(data, 4, false, -1, 100.0f);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetCurrentSpriteIndex(), 0);
}

// Follows one instance through preload, show, hide, show, loop end and unload. The same pointer is
// expected throughout, because hiding and finishing drop the owners but keep the loaded instance;
// only unloading removes it.
TEST_F(RunningAnimations, PreloadedAnimationIsShownHiddenAndShownAgainAsOneInstance) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetAnimationTrace(true);
  const TQelObjRef data = Animation("Lamp", {2}, 100, 1);
  animations.PreloadAnimation(data);
  ASSERT_EQ(animations.GetRunningAnimationCount(), 1);
  TGAnimation* preloaded = animations.GetActiveAnimations()[0];
  EXPECT_TRUE(preloaded->IsPreloaded() && preloaded->IsInactive() && preloaded->IsStopped());
  animations.UpdateAnimations(1000);  // not started: not stepped, not removed
  // Index -1 means that no frame has been shown yet. Showing the animation later steps it to frame
  // 0.
  EXPECT_EQ(preloaded->GetCurrentSpriteIndex(), -1);
  EXPECT_EQ(animations.AddAnimation(data, 5, false, -1, 100.0f), preloaded);
  EXPECT_TRUE(Contains(log, "Showing preloaded animation: \"Lamp\""));
  EXPECT_EQ(preloaded->GetCurrentSpriteIndex(), 0);
  animations.HideAnimation(data);
  EXPECT_TRUE(Contains(log, "Preloaded animation hidden: \"Lamp\" (Id: " + Id(data) + ")"));
  ASSERT_EQ(animations.GetRunningAnimationCount(), 1);
  EXPECT_TRUE(preloaded->GetOwners().empty());
  EXPECT_EQ(animations.AddAnimation(data, 6, false, -1, 100.0f), preloaded);
  animations.UpdateAnimations(100);
  animations.UpdateAnimations(100);  // its one loop ends: it stays, without owners
  EXPECT_EQ(animations.GetRunningAnimationCount(), 1);
  EXPECT_TRUE(preloaded->GetOwners().empty());
  animations.UnloadAnimation(data);
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
  EXPECT_TRUE(Contains(log, "Animation unloaded: \"Lamp\""));
  // Nothing of this animation is left in the list now, and that is the case that logs the message.
  // The next test covers one that is running without having been preloaded, which stays silent.
  animations.UnloadAnimation(data);
  EXPECT_TRUE(Contains(log, "Animation could not be unloaded because it is not preloaded: \"Lamp\""));
}

TEST_F(RunningAnimations, UnloadingAnAnimationThatWasNotPreloadedChangesAndLogsNothing) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogMax);
  SetAnimationTrace(true);
  const TQelObjRef data = Animation("Plain", {2}, 100, 0);
  animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  // Comparing the whole log text before and after catches any message at all, not just an expected
  // one.
  const std::string before = log.Bytes();
  animations.UnloadAnimation(data);
  EXPECT_EQ(log.Bytes(), before);
  EXPECT_TRUE(animations.IsAnimationRunning(data));
}

TEST_F(RunningAnimations, FramePropertyFiresAtEveryCycleStartWhileItsOwnerIsVisible) {
  TQelObjRef data = Animation("Walk", {2}, 100, 0, object, fObjectAnimations);
  TQelObjRef property = db.CreateObject(eAnimationFrames, data, fAnimationPropertyFrames, false);
  // Index 0 is the first frame, and names count from one: the linked action ends up called "Walk:
  // Frame #1", whatever it was called before.
  property.SetInt(fAnimationFrameIndex, 0, smAlways);
  property.SetPath(fAnimationFrameSound, wxFileName(L"step.wav"), smAlways);
  property.SetInt(fAnimationFrameSoundVolume, -6, smAlways);
  property.SetInt(fAnimationFrameSoundBalance, 20, smAlways);
  const TQelObjRef frameAction = Action("Step", {});
  property.SetLink(fAnimationFrameAction, frameAction, false);
  animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  for (int i = 0; i < 4; ++i) animations.UpdateAnimations(100);  // frames 1 0 1 0
  // Three plays: one when the animation starts on frame 0, and two as the updates return to it.
  EXPECT_EQ(sounds.plays, (std::vector<std::string>(3, "step.wav -6 20")));
  EXPECT_STREQ(frameAction.GetName().CStr(), "Walk: Frame #1");
  EXPECT_TRUE(actions.IsActionRunning(frameAction));

  // The next two updates pass through frame 1 and back to frame 0. The sound count stays at 3, yet
  // the frame action starts again, so only the sound depends on the owner's scene being shown.
  // Clearing the actions first proves that it was started anew.
  game.SetLink(fGameCurrentScene, TQelObjRef(), false);  // the owner's scene is not shown: no sound
  actions.ClearActions();
  animations.UpdateAnimations(100);
  animations.UpdateAnimations(100);
  EXPECT_EQ(sounds.plays.size(), 3u);
  EXPECT_TRUE(actions.IsActionRunning(frameAction));
}

// Removing animations from inside the update's walk leaves them to the walk's end, so that
// neither the one being stepped nor its neighbours go from under it.
TEST_F(RunningAnimations, RemovalsDuringTheUpdateWaitForItsEnd) {
  TQelObjRef data = Animation("Steps", {2}, 100, 0);
  TQelObjRef property = db.CreateObject(eAnimationFrames, data, fAnimationPropertyFrames, false);
  // The property sits on frame 1, so it fires during the first update, inside the walk, and not
  // while the animation is being added.
  property.SetInt(fAnimationFrameIndex, 1, smAlways);
  property.SetPath(fAnimationFrameSound, wxFileName(L"step.wav"), smAlways);
  const TQelObjRef lamp = Animation("Lamp", {2}, 100, 0);
  const TQelObjRef other = Animation("Other", {2}, 100, 0);
  animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  animations.PreloadAnimation(lamp);
  animations.AddAnimation(other, kNoEntity, false, -1, 100.0f);
  // The hook removes the animation being stepped and the one listed after it. Both keep their
  // place in the list until the walk ends, but the unloaded one can no longer be found by its
  // data.
  sounds.onPlay = [&] {
    animations.HideAnimation(data);
    animations.UnloadAnimation(lamp);
    EXPECT_EQ(animations.GetRunningAnimationCount(), 3);  // still listed while the walk goes on
    EXPECT_EQ(animations.FindRunningAnimationByData(lamp), nullptr);
  };
  animations.UpdateAnimations(100);
  EXPECT_EQ(sounds.plays.size(), 1u);
  ASSERT_EQ(animations.GetRunningAnimationCount(), 1);
  EXPECT_EQ(animations.FindRunningAnimationByData(other)->GetCurrentSpriteIndex(), 1);  // stepped in the same walk
  // Deleting everything from inside a step is the hardest case: the walk still has to finish over
  // a list whose members are all due to go.
  sounds.onPlay = [this] { animations.DeleteAllAnimations(); };
  animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  animations.UpdateAnimations(100);
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
}

TEST_F(RunningAnimations, ObservedRecordClampsItsRangeAndRestartsWhenActivated) {
  const TQelObjRef data = Animation("Range", {4}, 100, 0);
  TGAnimation* animation = animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  // smChanged lets the record react to the write and correct it. With four frames the limits run
  // from 1 to 4, so a last frame of 0 becomes 1 and a first frame of 9 becomes 4.
  animation->SetInt(fAnimationLastFrame, 0, smChanged);
  EXPECT_EQ(animation->GetInt(fAnimationLastFrame), 1);
  animation->SetInt(fAnimationFirstFrame, 9, smChanged);
  EXPECT_EQ(animation->GetInt(fAnimationFirstFrame), 4);
  // The silent writes set up a stopped animation on frame 2 without any reaction. Only the
  // smChanged write that follows restarts it, which takes the index from 2 back to 0.
  animation->SetBool(fAnimationActive, false, smChangedSilent);
  animation->SetInt(fAnimationCurrentSpriteIndex, 2, smChangedSilent);
  animation->SetBool(fAnimationActive, true, smChanged);
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), 0);  // started again and stepped to its first frame
  EXPECT_FALSE(animation->IsInactive());
}

TEST_F(RunningAnimations, AnimationsWithoutContentAreRefusedAndMissingPicturesDrawNothing) {
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogInfo);
  SetAnimationTrace(true);
  EXPECT_EQ(animations.AddAnimation(TQelObjRef(), kNoEntity, false, -1, 100.0f), nullptr);
  // Refusal must come without leftovers: the count of active records is checked at the end of this
  // part and has to be 0.
  const TQelObjRef empty = Animation("Empty", {0});
  EXPECT_EQ(animations.AddAnimation(empty, kNoEntity, false, -1, 100.0f), nullptr);
  EXPECT_EQ(animations.InstantiateAnimation(empty, false, 100.0f), nullptr);
  EXPECT_TRUE(Contains(log, "Animation has no frames: \"Empty\" (Id: " + Id(empty) + ")"));
  animations.HideAnimation(empty);
  EXPECT_TRUE(Contains(log, "Cannot hide animation \"Empty\" (Id: " + Id(empty) + ") because it is not running."));
  EXPECT_EQ(db.GetTableObjectCount(eActiveAnimations), 0);

  const TQelObjRef missing = Animation("Missing", {2}, 100, 1);  // its picture files do not exist
  TGAnimation* animation = animations.AddAnimation(missing, kNoEntity, false, -1, 100.0f);
  ASSERT_NE(animation, nullptr);
  // Neither call may depend on a loaded picture. The steps go by time alone, so two updates of 100
  // ms still run the single loop to its end and remove the animation.
  animation->EnsureCurrentFrameLoaded();
  animation->GetCurrentFramePosition();
  animations.UpdateAnimations(100);
  animations.UpdateAnimations(100);
  EXPECT_EQ(animations.GetRunningAnimationCount(), 0);
}

TEST_F(RunningAnimations, InstancesAreNewEachTimeAndHaveNoOwner) {
  const TQelObjRef data = Animation("Spark", {2}, 100, 0);
  // Unlike AddAnimation, which hands back the one already running, each call here makes a separate
  // animation with its own record.
  TGAnimation* a = animations.InstantiateAnimation(data, false, 100.0f);
  TGAnimation* b = animations.InstantiateAnimation(data, false, 100.0f);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->GetOwners().empty());
  EXPECT_EQ(a->GetCurrentSpriteIndex(), 0);
  EXPECT_EQ(db.GetTableObjectCount(eActiveAnimations), 2);
}

TEST_F(RunningAnimations, OwningEntitiesHearOfAnimationsBoundToThemAndOfTheirRemoval) {
  const TQelObjRef data = Animation("Shine", {2}, 100, 0, object, fObjectAnimations);
  const TQelObjRef other = Animation("Elsewhere", {2}, 100, 0);
  animations.AddAnimation(data, kNoEntity, false, -1, 100.0f);
  animations.AddAnimation(other, kNoEntity, false, -1, 100.0f);
  {
    // The owner lives in an inner block and the animation is hidden before it closes, so that the
    // removal event still finds a receiver.
    TFakeOwner owner(object);
    animations.BindRunningAnimationsToEntity(owner.GetEntity());
    animations.BindRunningAnimationsToEntity(owner.GetEntity());  // already an owner: told once
    EXPECT_EQ(owner.events, (std::vector<std::string>{"started Shine"}));
    EXPECT_EQ(animations.FindRunningAnimationByData(data)->GetOwners(), (std::vector<EntityId>{owner.GetEntity()}));
    animations.HideAnimation(data);
    EXPECT_EQ(owner.events, (std::vector<std::string>{"started Shine", "removed Shine"}));
  }
  const EntityId bare = GetRegistry().CreateEntity();
  animations.BindRunningAnimationsToEntity(bare);  // no data object: nothing
  GetRegistry().DestroyEntity(bare);
  // This animation has no parent object, so neither binding may have picked it up.
  EXPECT_EQ(animations.FindRunningAnimationByData(other)->GetOwners().size(), 0u);
}

TEST_F(RunningAnimations, MenuStopsEveryAnimationButTheMenuScenesOwn) {
  const TQelObjRef menu = db.CreateObject(eScenes, TQelObjRef(), -1, false);
  menu.Get()->SetBool(fSceneIsMenu, true, smAlways);
  const TQelObjRef button = db.CreateObject(eObjects, menu, fSceneObjects, false);
  const TQelObjRef onMenu = Animation("OnMenu", {3}, 100, 0, button, fObjectAnimations);
  const TQelObjRef inScene = Animation("InScene", {3}, 100, 0, object, fObjectAnimations);
  TGAnimation* menuAnimation = animations.AddAnimation(onMenu, kNoEntity, false, -1, 100.0f);
  TGAnimation* sceneAnimation = animations.AddAnimation(inScene, kNoEntity, false, -1, 100.0f);
  // While the menu is open the scene's animation keeps its frame. Continuing does not make up the
  // 100 ms it missed: one further update takes it from 0 to 1, not to 2.
  animations.StopAnimationsForMenu();
  animations.UpdateAnimations(100);
  EXPECT_EQ(menuAnimation->GetCurrentSpriteIndex(), 1);
  EXPECT_EQ(sceneAnimation->GetCurrentSpriteIndex(), 0);
  animations.ContinueAnimationsAfterMenu();
  animations.UpdateAnimations(100);
  EXPECT_EQ(sceneAnimation->GetCurrentSpriteIndex(), 1);
  // Pausing a single animation holds it at its frame independently of the menu switch.
  sceneAnimation->SetPaused(true);
  animations.UpdateAnimations(100);
  EXPECT_EQ(sceneAnimation->GetCurrentSpriteIndex(), 1);
}

TEST_F(RunningAnimations, GotoFrameShowsThatFrameInEitherDirection) {
  const TQelObjRef data = Animation("Jump", {5}, 100, 0);
  // The fourth argument is the frame to start on; -1, as used elsewhere, starts on the first.
  TGAnimation* animation = animations.AddAnimation(data, kNoEntity, false, 3, 100.0f);
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), 3);
  animation->GotoFrame(1);
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), 1);
  // With five frames there is no index 7, so the call moves just one step on, from 1 to 2.
  animation->GotoFrame(7);  // outside: only the forced step
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), 2);
  // The running animation has to go first, since adding it again would return the same instance,
  // still playing forwards.
  animations.HideAnimation(data);
  // The third argument plays the frames backwards, so the next update goes from 3 to 2.
  animation = animations.AddAnimation(data, kNoEntity, true, 3, 100.0f);
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), 3);
  animations.UpdateAnimations(100);
  EXPECT_EQ(animation->GetCurrentSpriteIndex(), 2);
}

}  // namespace
