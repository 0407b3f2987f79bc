/*
 * Checks how far and where the scene view moves in one scroll update, using a real game control
 * whose scroll state is set by hand. The fixture fills the scene's RSceneScroll component, the
 * tests place the hero or set a scroll point, and UpdateScroll gets the elapsed milliseconds
 * directly, so no main loop runs. Results are read from the component and from the game object's
 * fields, which the scroller writes back.
 */
#include "app/game_control.h"

#include "app/engine.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "frame_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 640 x 480 view on a 2000 x 1000 scene; margins of 100 and 50 pixels; GameScrollSpeed 1000.
class SceneScrollTest : public ::testing::Test {
protected:
  SceneScrollTest() {
    TQuenvalineGame& db = control_.GetGame();
    game_ = db.GetGameObjectRef();
    hall_ = db.CreateObject(eScenes, game_, fGameSceneLinks, false);
    hero_ = db.CreateObject(eCharacters, game_, fGameCharacterLinks, false);
    control_.GetSceneControl()->SetCurrentSceneData(hall_);
    hero_.SetLink(fCharacterScene, hall_, false);
    game_.SetLink(fGameCurrentCharacter, hero_, false);
    // The scroller's motion keeps its own reference to the followed character besides the game's
    // link, so both are set to the hero.
    control_.GetScroller().GetScrollMotion().character = hero_;
    game_.SetBool(fGameScrollCenterCharacter, true, smAlways);
    game_.SetBool(fGameSmoothScrolling, false, smAlways);
    game_.SetBool(fGameScrollTo, false, smAlways);
    game_.SetInt(fGameHorizontalScrollDistance, 100, smAlways);
    game_.SetInt(fGameVerticalScrollDistance, 50, smAlways);
    control_.GetScroller().SetScrollSpeed(1.0f);
    *Scroll() = RSceneScroll{0, 0, 640, 480, 0, 0, 2000, 1000, 2000, 1000, false};
    control_.GetScroller().ScrollAtCursorEdge(0);  // the cursor is in no margin
  }
  // Fetched from the registry on each call, so a test always sees the component that belongs to
  // the scene entity at that moment.
  RSceneScroll* Scroll() { return GetRegistry().Get<RSceneScroll>(control_.GetSceneControl()->GetSceneEntity()); }
  void Stand(int x, int y) { hero_.SetPoint(fCharacterPosition, TPoint(x, y), smChangedSilent); }

  FakeTicks ticks_;
  RecordingRenderer renderer_;
  TEngine engine_;
  TGameControl control_{engine_};
  TQelObjRef game_, hall_, hero_;
};

TEST_F(SceneScrollTest, TheViewFollowsACharacterOnlyPastTheMargins) {
  struct Case {
    float from;
    int characterX;
    float to;  // after one frame of 100 ms: 96 pixels at most
  };
  // The right margin begins at 640 - 100 = 540: a hero at 541 leaves the view alone, one at 542
  // moves it. From 500, a hero at 600 stands 100 pixels into the view and is left there; at 599
  // the view aims at 599 - 320 = 279 and gets 96 pixels closer, to 404.
  const Case cases[] = {
      {0, 320, 0}, {0, 541, 0}, {0, 542, 96}, {500, 600, 500}, {500, 599, 404}, {0, 1900, 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " character " << c.characterX);
    control_.GetScroller().SetScrollPosition(c.from, 0);
    // Clears the movement of the previous case, which would otherwise carry over into this one.
    control_.GetScroller().GetScrollMotion().direction = TFloatPoint{};
    Stand(c.characterX, 240);
    control_.GetScroller().UpdateScroll(100);
    EXPECT_FLOAT_EQ(Scroll()->scrollX, c.to);
    EXPECT_FLOAT_EQ(Scroll()->scrollY, 0);
    EXPECT_EQ(game_.GetPoint(fGameScrollPosition), TPoint(static_cast<int>(c.to), 0));
  }
}

TEST_F(SceneScrollTest, SmoothScrollingRampsUpOverASecondAndSlowsNearTheTarget) {
  game_.SetBool(fGameSmoothScrolling, true, smAlways);
  // Centring would need 1900 - 320 = 1580, but the view can go no further than 2000 - 640 = 1360.
  Stand(1900, 240);  // aims at 1360
  control_.GetScroller().UpdateScroll(100);
  // After 0.1 of the first second the speed is sqrt(0.1) of the full one, about 30 pixels instead
  // of 96.
  EXPECT_NEAR(Scroll()->scrollX, 96 * std::sqrt(0.1f), 1e-3);
  control_.GetScroller().SetScrollPosition(1360 - 240, 0);
  control_.GetScroller().SetScrollTarget(1360, 0);
  // Two seconds are past the ramp, so the slowing near the target is all that reduces the speed:
  // 48 pixels in this frame.
  control_.GetScroller().GetScrollMotion().elapsed = 2.0f;
  const float before = Scroll()->scrollX;
  control_.GetScroller().UpdateScroll(100);
  // 240 pixels before the target the speed is sqrt(240 / 960) of the full one.
  EXPECT_NEAR(Scroll()->scrollX - before, 96 * 0.5f, 1e-3);
}

TEST_F(SceneScrollTest, AScrollPointBeyondTheSceneIsClampedWrittenBackAndReached) {
  Scroll()->scrollOnEdges = false;
  hall_.SetBool(fSceneScrollOnEdges, true, smChangedSilent);
  game_.SetPoint(fGameScrollToPoint, TPoint(5000, 0), smChangedSilent);
  game_.SetBool(fGameScrollTo, true, smChangedSilent);
  Stand(-1, -1);
  // The point's 5000 is cut to 1360. At 960 pixels a second the first update falls 400 short, so
  // the scroll request stays set; the second stops exactly on the point, clears the request and
  // takes the edge scrolling setting from the scene.
  control_.GetScroller().UpdateScroll(1000);
  EXPECT_EQ(game_.GetPoint(fGameScrollToPoint), TPoint(1360, 0));
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 960);
  EXPECT_TRUE(game_.GetBool(fGameScrollTo));
  control_.GetScroller().UpdateScroll(1000);
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 1360);
  EXPECT_FALSE(game_.GetBool(fGameScrollTo));
  EXPECT_TRUE(Scroll()->scrollOnEdges);
}

TEST_F(SceneScrollTest, NothingScrollsInAMenuOrDuringASceneChange) {
  Stand(1900, 240);
  hall_.SetBool(fSceneIsMenu, true, smChangedSilent);
  // With the hero at 1900 this update would move the view by 96 pixels in an ordinary scene.
  control_.GetScroller().UpdateScroll(100);
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 0);
  // The menu flag goes first, so the second check depends on the scene change alone.
  hall_.SetBool(fSceneIsMenu, false, smChangedSilent);
  game_.SetInt(fGameFadeEffect, 2, smAlways);
  game_.SetInt(fGameFadeDelay, 400, smAlways);
  control_.GetSceneControl()->ChangeScene(control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false),
                                          true, false);
  ASSERT_TRUE(control_.GetSceneControl()->IsInTransition());
  control_.GetScroller().UpdateScroll(100);
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 0);
}

TEST_F(SceneScrollTest, SetScrollPositionJumpsUnclampedAndJumpToScrollPointClamps) {
  control_.GetScroller().SetScrollPosition(-50, 9000);
  EXPECT_FLOAT_EQ(Scroll()->scrollX, -50);
  EXPECT_FLOAT_EQ(Scroll()->scrollY, 9000);
  game_.SetBool(fGameScrollCenterCharacter, false, smAlways);
  game_.SetBool(fGameScrollTo, true, smChangedSilent);
  game_.SetPoint(fGameScrollToPoint, TPoint(3000, -20), smChangedSilent);
  // The jump keeps to the scene's bounds, from (3000, -20) to (1360, 0), and clears the scroll
  // request in the same call.
  control_.GetScroller().JumpToScrollPoint();
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 1360);
  EXPECT_FLOAT_EQ(Scroll()->scrollY, 0);
  EXPECT_FALSE(game_.GetBool(fGameScrollTo));
}

}  // namespace
