/*
 * Drives the cursor control against a fake that hands out animation handles and writes down
 * starts, drops and draws, so the tests compare short call lists instead of pictures. The fixture
 * builds a game, installs the fake in the registry's services and creates cursors, buttons and
 * items as database records. The tests then register cursors, select them directly or by a button,
 * switch between active and inactive form, and draw. The call list is cleared before the step
 * under test, so that it holds that step alone.
 */
#include "app/cursor_control.h"

#include "actions/action_game_control.h"
#include "actions/animation/running_animations.h"
#include "app/engine.h"
#include "app/game_control.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "scene/component_context.h"
#include "scene/entity_owner.h"
#include "scene/objects/object_host.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Running animations are numbered handles; every call is written down.
class FakeAnimations : public TObjectAnimations, public TAnimationDrawing {
public:
  // The handle is the animation's place in running, counted from 1 so that the first is not a null
  // pointer; Data() subtracts the 1 again. It points to no object and must not be dereferenced.
  TGAnimation* AddAnimation(const TQelObjRef& animation, EntityId, int32_t mode, int32_t frame, float speed) override {
    Note("start", animation);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(frame, -1);
    EXPECT_EQ(speed, 100.0f);
    running.push_back(animation);
    return reinterpret_cast<TGAnimation*>(running.size());
  }
  // Only noted: the entry stays in running, because removing it would shift the numbers behind
  // handles already given out.
  void RemoveOwner(TGAnimation* a, EntityId) override { Note("drop", Data(a)); }
  TQelObjRef GetAnimationData(TGAnimation* a) override { return Data(a); }

  bool IsDrawable(TGAnimation*) override { return true; }
  void Draw(TGAnimation* a, const RTransform&, uint32_t, int32_t, TShader*, float) override { Note("draw", Data(a)); }
  void SetPositionAndScale(TGAnimation*, TPoint position, float scale) override {
    drawnAt = position;
    EXPECT_EQ(scale, -1.0f);
  }

  // Their frames: a picture of pictureWidth, none while it is -1.
  struct TFrames : TAnimationFrameSource {
    explicit TFrames(FakeAnimations& owner) : owner(owner) {}
    bool GetFramePicture(TGAnimation*, TPoint&, int32_t& width, int32_t&) override {
      width = owner.pictureWidth;
      return width >= 0;
    }
    TQuenvalineObject* GetAnimationData(TGAnimation* a) override { return owner.Data(a).Get(); }
    bool ProjectModel(TGAnimation*, const TRect&, TRect&) override { return false; }
    bool GetSkeletonRect(TGAnimation*, TRect&) override { return false; }
    // A reference, so a test can change pictureWidth between two calls and the next query sees it.
    FakeAnimations& owner;
  } frames{*this};

  TQelObjRef Data(TGAnimation* a) const { return running[reinterpret_cast<size_t>(a) - 1]; }
  void Note(const char* what, const TQelObjRef& animation) {
    calls.push_back(std::string(what) + " " + (animation.IsNull() ? "-" : animation.GetName().CStr()));
  }

  std::vector<TQelObjRef> running;
  std::vector<std::string> calls;
  TPoint drawnAt{-1, -1};
  int pictureWidth = -1;
};

class CursorControlTest : public ::testing::Test {
protected:
  // The preloaded animations are records of the game control's database.
  CursorControlTest() {
    animations_.DeleteAllAnimations();
    GetRegistry().GetServices().animationDrawing.Install(&services_);
    GetRegistry().GetServices().animationFrames.Install(&services_.frames);
  }
  ~CursorControlTest() override {
    // The control goes first, while the running animations and the installed services are still in
    // place. The registry is not a member of the fixture, so its pointers to services_ must be
    // cleared before that member dies.
    control_.reset();
    animations_.DeleteAllAnimations();
    GetRegistry().GetServices().animationDrawing.Install(nullptr);
    GetRegistry().GetServices().animationFrames.Install(nullptr);
  }

  TQelObjRef Cursor(const char* name) {
    TQelObjRef cursor = db_.CreateObject(eCursors, TQelObjRef(), -1, false);
    cursor.SetName(name);
    for (int field : {fCursorActiveAnimation, fCursorInactiveAnimation}) {
      TQelObjRef animation = db_.CreateObject(eAnimations, TQelObjRef(), -1, false);
      // Three loops, so that a test can tell that AddCursor changed the count to 0.
      animation.SetInt(fAnimationNumberOfLoops, 3, smAlways);
      cursor.SetLink(field, animation, false);
    }
    return cursor;
  }
  TQelObjRef Button() { return db_.CreateObject(eButtons, TQelObjRef(), -1, false); }
  // An inventory item showing a picture of that width.
  TQelObjRef Item(int width) {
    // Each call writes the same file, so a second item would overwrite the picture the first one
    // names.
    const std::string png = dir_.File("item.png");
    EXPECT_EQ(testsupport::RunCommand("/usr/bin/convert -size " + std::to_string(width) + "x8 xc:red " +
                                      testsupport::ShellQuote(png))
                  .exitCode,
              0);
    TQelObjRef item = db_.CreateObject(eObjects, db_.GetGameObjectRef(), fGameItems, false);
    TQelObjRef sprite = db_.CreateObject(eSprites, item, fObjectSprite, false);
    TSprite picture;
    picture.GetPath() = TCharString(png.c_str());
    sprite.SetSprite(fSpriteSprite, picture, smAlways);
    return item;
  }
  std::string Current() const {
    return control_->GetCurrentCursor().IsNull() ? "none" : control_->GetCurrentCursor().GetName().CStr();
  }

  testsupport::TempDir dir_;
  FakeAnimations services_;
  TEngine engine_;
  TGameControl game_{engine_};
  TQuenvalineGame& db_ = game_.GetGame();
  TRunningAnimations& animations_ = game_.GetSession().animations;
  TComponentContext components_{.registry = GetRegistry(), .animations = &services_};
  // Declared last because it is built from components_ and animations_, and animations_ is itself
  // a reference into game_; members are initialised in the order of their declaration.
  std::unique_ptr<TCursorControl> control_ = std::make_unique<TCursorControl>(components_, animations_);
};

TEST_F(CursorControlTest, ACursorRegisteredTwiceIsOneEntryPreparedAndPreloadedOnce) {
  const TQelObjRef arrow = Cursor("arrow");
  control_->AddCursor(arrow);
  control_->AddCursor(arrow);
  ASSERT_EQ(control_->GetEntries().size(), 1u);
  const TCursorEntry& entry = *control_->GetEntries()[0];
  EXPECT_EQ(entry.activeAnimation.GetName().CStr(), std::string("arrow (active)"));
  EXPECT_EQ(entry.inactiveAnimation.GetName().CStr(), std::string("arrow (inactive)"));
  EXPECT_EQ(entry.activeAnimation.GetInt(fAnimationNumberOfLoops), 0);
  // Both animations wait preloaded, once each; they go with the control.
  EXPECT_EQ(animations_.GetRunningAnimationCount(), 2);
  EXPECT_NE(animations_.FindRunningAnimationByData(entry.activeAnimation), nullptr);
  EXPECT_NE(animations_.FindRunningAnimationByData(entry.inactiveAnimation), nullptr);
  EXPECT_EQ(Current(), "none");
  control_.reset();
  EXPECT_EQ(animations_.GetRunningAnimationCount(), 0);
}

TEST_F(CursorControlTest, SetCursorStateTable) {
  const TQelObjRef a = Cursor("a"), b = Cursor("b"), stray = Cursor("stray");
  const TQelObjRef shared = Button(), onlyA = Button();
  control_->AddCursor(a);
  control_->AddCursor(b);
  control_->AddButton(a, shared);
  control_->AddButton(b, shared);
  control_->AddButton(a, onlyA);
  control_->AddButton(stray, onlyA);  // not registered: nothing
  struct Step {
    const char* what;
    TQelObjRef object;
    const char* current;
  };
  const TQelObjRef scene = db_.CreateObject(eScenes, TQelObjRef(), -1, false);
  // The steps build on each other: each starts from the cursor the one before left, so they cannot
  // be reordered. shared belongs to a and b, which is why selecting it repeatedly gives a, b, a.
  // onlyA leads from none back to a, since stray was not added to it.
  const Step steps[] = {
      {"a button of two cursors takes the first", shared, "a"},
      {"then the first that is not current", shared, "b"},
      {"and back again", shared, "a"},
      {"a button whose only cursor is current changes nothing", onlyA, "a"},
      {"a cursor object selects its entry", b, "b"},
      {"another table changes nothing", scene, "b"},
      {"an unknown cursor leaves none current", stray, "none"},
      {"a button picks again from none", onlyA, "a"},
  };
  for (const Step& step : steps) {
    control_->SetCursor(true, step.object);
    EXPECT_EQ(Current(), step.current) << step.what;
  }
}

TEST_F(CursorControlTest, TheFormSurvivesACursorChangeAndSwitchesOnlyWhenItDiffers) {
  const TQelObjRef a = Cursor("a"), b = Cursor("b");
  control_->AddCursor(a);
  control_->AddCursor(b);
  control_->SetCursorByState(a);  // none current: inactive
  EXPECT_FALSE(control_->GetCurrentEntry()->active);
  control_->SetActive();
  control_->SetActive();
  services_.calls.clear();
  // a was active, so b starts in that form too, although it was not shown before. The change of
  // cursor logs a start alone; SetInactive below, on the same cursor, drops the running form
  // before it starts the other.
  control_->SetCursorByState(b);
  EXPECT_TRUE(control_->GetCurrentEntry()->active);
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"start b (active)"}));
  services_.calls.clear();
  control_->SetInactive();
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"drop b (active)", "start b (inactive)"}));
}

TEST_F(CursorControlTest, AnimationRemovedByTheAnimationsIsForgotten) {
  const TQelObjRef a = Cursor("a");
  control_->AddCursor(a);
  control_->SetCursor(true, a);
  TGAnimation* running = control_->GetCursorAnimation();
  ASSERT_NE(running, nullptr);
  // Plays the part of the animations telling the owner that its animation is gone. The event
  // carries the control's entity and the handle; the control must let go of that handle, or the
  // next draw would use a removed animation.
  RaiseEntityEvent<AnimationRemovedEvent>(GetRegistry(), control_->GetEntity(), running);
  EXPECT_EQ(control_->GetCursorAnimation(), nullptr);
  // The draw starts it again in the entry's form.
  services_.calls.clear();
  control_->SetPosition(7, 9);
  control_->Draw();
  EXPECT_EQ(services_.calls, (std::vector<std::string>{"start a (active)", "draw a (active)"}));
  EXPECT_EQ(services_.drawnAt, TPoint(7, 9));
}

TEST_F(CursorControlTest, WaitCursorShowsOnlyWhenItIsARegisteredCursor) {
  const TQelObjRef a = Cursor("a"), wait = Cursor("wait");
  control_->AddCursor(a);
  control_->SetCursor(true, a);
  services_.calls.clear();
  control_->DrawWaitCursor();  // no wait cursor: nothing drawn
  EXPECT_EQ(services_.calls, std::vector<std::string>{});
  control_->SetWaitCursor(wait);
  control_->DrawWaitCursor();  // not registered: no wait animation can start
  // The cursor's own animation is dropped even though nothing can take its place, so the SetCursor
  // below has to start it again.
  EXPECT_EQ(services_.calls, std::vector<std::string>{"drop a (active)"});
  control_->AddCursor(wait);
  control_->SetCursor(true, a);
  services_.calls.clear();
  control_->DrawWaitCursor();
  EXPECT_EQ(services_.calls,
            (std::vector<std::string>{"drop a (active)", "start wait (inactive)", "draw wait (inactive)"}));
  services_.calls.clear();
  control_->Draw();  // back to the cursor: the wait animation goes
  EXPECT_EQ(services_.calls,
            (std::vector<std::string>{"drop wait (inactive)", "start a (active)", "draw a (active)"}));
}

TEST_F(CursorControlTest, TextAnchorFollowsTheItemThenThePictureEdge) {
  const TQelObjRef a = Cursor("a");
  control_->AddCursor(a);
  control_->SetCursor(false, a);
  control_->SetPosition(100, 50);
  EXPECT_EQ(control_->GetTextAnchor(), TPoint(100, 50));  // no picture yet
  services_.pictureWidth = 32;
  control_->GetEntries()[0]->inactiveAnimation.SetPoint(fAnimationCenter, TPoint(4, 4), smAlways);
  // The right edge of the picture: its centre point, 4, lies on the pointer, so the edge is at 100
  // - 4 + 32 = 128.
  EXPECT_EQ(control_->GetTextAnchor(), TPoint(128, 50));
  control_->SetTempCursor(Item(32));
  services_.calls.clear();
  control_->Draw();  // the item instead of the cursor, centred on the pointer
  // The item is centred, so half its width counts: 100 + 32 / 2 = 116.
  EXPECT_EQ(control_->GetTextAnchor(), TPoint(116, 50));
  // The cursor's animation is neither drawn nor dropped by a draw with an item set.
  EXPECT_EQ(services_.calls, std::vector<std::string>{});
  // Clearing the item picks the form from the interaction target.
  control_->ClearTempCursor(true);
  EXPECT_FALSE(control_->HasTempCursor());
  // SetCursor(false, a) had made the entry inactive; the true passed to ClearTempCursor turned it
  // active.
  EXPECT_TRUE(control_->GetCurrentEntry()->active);
}

TEST_F(CursorControlTest, ClearCursorsForgetsEverything) {
  const TQelObjRef a = Cursor("a");
  control_->AddCursor(a);
  control_->SetCursor(true, a);
  // a is the wait cursor too, so the DrawWaitCursor below shows that this role is forgotten along
  // with the entries.
  control_->SetWaitCursor(a);
  control_->SetPosition(3, 4);
  control_->ClearCursors();
  EXPECT_TRUE(control_->GetEntries().empty());
  EXPECT_EQ(Current(), "none");
  EXPECT_EQ(control_->GetCursorAnimation(), nullptr);
  EXPECT_EQ(control_->GetPosition(), TPoint(0, 0));
  services_.calls.clear();
  control_->DrawWaitCursor();
  control_->Draw();
  EXPECT_EQ(services_.calls, std::vector<std::string>{});
}

}  // namespace
