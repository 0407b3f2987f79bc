/*
 * Writes fields of the game object and looks at what the running control makes of them: the
 * current scene, the scroller, the engine's hold time and the cursor. The fixture registers the
 * game handler first, so a notifying write, made with true or smAlways, takes effect within the
 * call and can be checked on the next line without running a frame.
 */
#include "app/field_reactions.h"

#include "app/cursor_control.h"
#include "app/engine.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "frame_fakes.h"

#include <gtest/gtest.h>

namespace {

class FieldReactionsTest : public ::testing::Test {
protected:
  FieldReactionsTest() {
    game_ = control_.GetGame().GetGameObjectRef();
    game_.SetInt(fGameFadeEffect, 0, smAlways);
    control_.RegisterGameHandler();
  }
  RSceneScroll* Scroll() { return GetRegistry().Get<RSceneScroll>(control_.GetSceneControl()->GetSceneEntity()); }
  TQelObjRef Scene() { return control_.GetGame().CreateObject(eScenes, game_, fGameSceneLinks, false); }

  // The clock and the renderer are declared before the control, so they are installed before it is
  // built and removed after it is gone.
  FakeTicks ticks_;
  RecordingRenderer renderer_;
  TEngine engine_;
  THGameControl control_{engine_};
  TQelObjRef game_;
};

TEST_F(FieldReactionsTest, TheCurrentSceneChangesOnlyWhenTheWriteNotifies) {
  const TQelObjRef hall = Scene(), cellar = Scene();
  game_.SetLink(fGameCurrentScene, hall, true);
  EXPECT_EQ(control_.GetSceneControl()->GetCurrentSceneData(), hall);
  game_.SetLink(fGameCurrentScene, cellar, false);
  EXPECT_EQ(control_.GetSceneControl()->GetCurrentSceneData(), hall);
}

TEST_F(FieldReactionsTest, NumbersReachTheControlAndTheQuakeForceBothAxes) {
  // The field counts thousandths: 1500 becomes a scroll speed of 1.5.
  game_.SetInt(fGameScrollSpeed, 1500, smAlways);
  EXPECT_FLOAT_EQ(control_.GetScroller().GetScrollSpeed(), 1.5f);
  game_.SetInt(fGameHoldTime, 640, smAlways);
  EXPECT_EQ(engine_.holdTimeMs, 640);
  game_.SetInt(fGameQuakeForce, 5, smAlways);
  EXPECT_EQ(game_.GetInt(fGameQuakeForceX), 5);
  EXPECT_EQ(game_.GetInt(fGameQuakeForceY), 5);
  // A field the running game does not follow.
  const float speed = control_.GetScroller().GetScrollSpeed();
  game_.SetLink(fGameFirstScene, Scene(), true);
  EXPECT_FLOAT_EQ(control_.GetScroller().GetScrollSpeed(), speed);
}

TEST_F(FieldReactionsTest, TheScrollPositionJumpsAndTheScrollPointStartsATravel) {
  game_.SetPoint(fGameScrollPosition, TPoint(120, 30), smAlways);
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 120);
  EXPECT_FLOAT_EQ(Scroll()->scrollY, 30);
  EXPECT_FLOAT_EQ(control_.GetScroller().GetScrollTarget().x, 120);
  Scroll()->scrollOnEdges = true;
  // The travel has only begun: the flag is set and edge scrolling is turned off, but scrollX still
  // reads the 120 of the jump.
  game_.SetPoint(fGameScrollToPoint, TPoint(400, 0), smAlways);
  EXPECT_TRUE(game_.GetBool(fGameScrollTo));
  EXPECT_FALSE(Scroll()->scrollOnEdges);
  EXPECT_FLOAT_EQ(Scroll()->scrollX, 120);
}

TEST_F(FieldReactionsTest, TheCursorShowsOnlyWithoutTextAndUnhidden) {
  const TQelObjRef text = control_.GetGame().CreateObject(eTexts, game_, -1, false);
  game_.SetLink(fGameCurrentText, text, true);
  EXPECT_FALSE(control_.GetCursorControl().shown);
  // Unhiding is not enough while a text is current; clearing the link below is what brings the
  // cursor back.
  game_.SetBool(fGameHideCursor, false, smAlways);
  EXPECT_FALSE(control_.GetCursorControl().shown);
  game_.ClearLink(fGameCurrentText, true);
  EXPECT_TRUE(control_.GetCursorControl().shown);
  game_.SetBool(fGameHideCursor, true, smAlways);
  EXPECT_FALSE(control_.GetCursorControl().shown);
}

}  // namespace
