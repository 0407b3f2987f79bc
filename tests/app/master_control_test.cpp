/*
 * Checks TGameControl's one-shot click flag, its handling of signals, and the scrolling that
 * starts when the cursor nears the edge of the screen. The scrolling tests share a fixture that
 * places a view in a larger scene; they set the cursor, call ScrollAtCursorEdge with a step in
 * milliseconds and read the position straight from the scene's RSceneScroll component. That
 * position carries over from one step to the next within a test.
 */
#include "app/game_control.h"

#include "app/engine.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "ecs/render_components.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

namespace {

// Taking the flag also clears it, so one request drops a single click and the second read is false
// again.
TEST(MasterControlFlags, DropNextClickIsReadOnce) {
  TEngine engine;
  TGameControl control{engine};
  EXPECT_FALSE(control.TakeDropNextClick());
  control.DropNextClick();
  EXPECT_TRUE(control.TakeDropNextClick());
  EXPECT_FALSE(control.TakeDropNextClick());
}

TEST(MasterControlSignals, MainLoopSignalRunsOneStepAndOthersAreIgnored) {
  struct TCountingControl : TGameControl {
    using TGameControl::TGameControl;
    // Counts the call in place of running a real frame, so the test sees only whether the signal
    // was passed on.
    void MainLoop() override { ++steps; }
    int steps = 0;
  };
  TEngine engine;
  TCountingControl control{engine};
  TSignalMessage signal, result;
  // A value other than 0 beforehand, so that the 0 expected below proves HandleSignal wrote the
  // result.
  result.code = 77;
  signal.code = kSignalMainLoop;
  control.HandleSignal(signal, result);
  EXPECT_EQ(control.steps, 1);
  EXPECT_EQ(result.code, 0);
  signal.code = 12345;
  control.HandleSignal(signal, result);
  EXPECT_EQ(control.steps, 1);
  // A progress signal after loading is over finds no loading control.
  control.DeleteLoadingControl();
  signal.code = kSignalLoadingProgress;
  signal.value1 = 5;
  signal.value2 = 10;
  control.HandleSignal(signal, result);
  EXPECT_EQ(control.GetLoadingControl(), nullptr);
}

// A 640 x 480 screen over a scrollable 2000 x 1000 scene, margins of 50 pixels.
class EdgeScrollTest : public ::testing::Test {
protected:
  void SetUp() override {
    scene_ = control_.GetGame().CreateObject(eScenes, TQelObjRef(), -1, false);
    control_.GetSceneControl()->SetCurrentSceneData(scene_);
    // Fetched after the scene is set, since it belongs to that scene's entity. The tests change
    // the component through this pointer and read the outcome from it.
    scroll_ = GetRegistry().Get<RSceneScroll>(control_.GetSceneControl()->GetSceneEntity());
    *scroll_ = RSceneScroll{100, 100, 640, 480, 0, 0, 2000, 1000, 2000, 1000, true};
    control_.SetScreenSize(TSize(640, 480));
    control_.GetScroller().SetScrollSpeed(0.5f);
    game_ = control_.GetGame().GetGameObjectRef();
    game_.SetInt(fGameCursorHorizontalScrollDistance, 50, smAlways);
    game_.SetInt(fGameCursorVerticalScrollDistance, 50, smAlways);
  }
  void Cursor(int x, int y) { *control_.GetMousePosition() = TPoint(x, y); }
  void Smooth(bool on) { game_.SetBool(fGameSmoothScrolling, on, smAlways); }

  TEngine engine_;
  TGameControl control_{engine_};
  TQelObjRef scene_, game_;
  RSceneScroll* scroll_ = nullptr;
};

TEST_F(EdgeScrollTest, WithoutSmoothScrollingTheViewMovesAtFullSpeedOnlyInAMargin) {
  Smooth(false);
  struct Case {
    TPoint cursor;
    float x, y;
    bool inMargin;
  };
  // 20 ms at 0.5 px/ms: 10 pixels a step.
  const Case cases[] = {
      {{630, 240}, 110, 100, true}, {{10, 240}, 100, 100, true}, {{320, 470}, 100, 110, true},
      {{5, 5}, 90, 100, true},      {{320, 240}, 90, 100, false},
  };
  // Each case starts where the one before ended: x goes 100, 110, 100, 100, 90, 90. In the corner
  // both axes move their full 10 pixels, so the diagonal is not slowed down.
  for (const Case& c : cases) {
    Cursor(c.cursor.x, c.cursor.y);
    control_.GetScroller().ScrollAtCursorEdge(20);
    EXPECT_FLOAT_EQ(scroll_->scrollX, c.x) << c.cursor.x << "," << c.cursor.y;
    EXPECT_FLOAT_EQ(scroll_->scrollY, c.y) << c.cursor.x << "," << c.cursor.y;
    EXPECT_EQ(control_.GetScroller().IsCursorInScrollMargin(), c.inMargin);
  }
  // The scroll position is also written back to the game's field, as whole pixels.
  EXPECT_EQ(game_.GetPoint(fGameScrollPosition), TPoint(90, 100));
}

// In the margin the velocity gains a tenth of what is missing to 1: 0.1, then 0.1 + 0.9 * 0.1 =
// 0.19. Outside it keeps nine tenths, 0.171, so the view glides on. At 10 pixels a step that makes
// 1, 1.9 and 1.71, ending at 104.61.
TEST_F(EdgeScrollTest, SmoothScrollingGainsAndLosesTenPercentAStep) {
  Smooth(true);
  Cursor(630, 240);
  control_.GetScroller().ScrollAtCursorEdge(20);  // velocity 0.1
  control_.GetScroller().ScrollAtCursorEdge(20);  // 0.19
  EXPECT_NEAR(scroll_->scrollX, 100 + 10 * 0.1 + 10 * 0.19, 1e-4);
  Cursor(320, 240);
  control_.GetScroller().ScrollAtCursorEdge(20);  // decays to 0.171
  EXPECT_NEAR(scroll_->scrollX, 100 + 10 * (0.1 + 0.19 + 0.171), 1e-4);
}

TEST_F(EdgeScrollTest, BoundsHoldTheViewAndAnEmptyRangePinsItToTheLeft) {
  Smooth(false);
  // At the scene's right end the right margin no longer scrolls.
  scroll_->scrollX = 1360;
  // 1360 is the furthest position, the scene's width of 2000 less the view's 640.
  Cursor(630, 240);
  control_.GetScroller().ScrollAtCursorEdge(20);
  EXPECT_FLOAT_EQ(scroll_->scrollX, 1360);
  // Bounds narrower than the view: the left bound wins.
  scroll_->areaX = 300;
  scroll_->areaWidth = 200;
  // The area spans 300 to 500, so its right limit for the view would be 500 - 640 = -140, which
  // lies left of the left bound.
  control_.GetScroller().ScrollAtCursorEdge(20);
  EXPECT_FLOAT_EQ(scroll_->scrollX, 300);
  // A scene that does not scroll on edges is still clamped.
  scroll_->scrollOnEdges = false;
  scroll_->scrollY = -40;
  // The cursor is still at (630, 240), inside the right margin, but with edge scrolling off the
  // margin flag reads false. Only the clamp acts, taking y from -40 to 0.
  control_.GetScroller().ScrollAtCursorEdge(20);
  EXPECT_FLOAT_EQ(scroll_->scrollY, 0);
  EXPECT_FALSE(control_.GetScroller().IsCursorInScrollMargin());
}

TEST_F(EdgeScrollTest, NothingScrollsOnceQuitIsRequested) {
  Smooth(false);
  control_.RequestQuit();
  // This cursor position would otherwise move the view to 110 in one step.
  Cursor(630, 240);
  control_.GetScroller().ScrollAtCursorEdge(20);
  EXPECT_FLOAT_EQ(scroll_->scrollX, 100);
}

}  // namespace
