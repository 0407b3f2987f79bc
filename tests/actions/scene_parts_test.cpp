// The scene, camera and screen parts, each in normal and skip mode.
#include <gtest/gtest.h>

#include "base/log.h"
#include "tests/actions/part_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using actiontest::PartFixture;
using actiontest::TPartSpec;

/// A current scene and character, and a hero on another scene with a door there.
class SceneWorld : public PartFixture {
public:
  // The door and the hero belong to Yard while Hall is current, so a result tells whether a part
  // acted on the current scene or on that of the object it links.
  SceneWorld() {
    currentScene = Make(eScenes, "Hall");
    other = Make(eScenes, "Yard");
    door = Make(eObjects, "Door", other, fSceneObjects);
    door.SetPoint(fObjectPosition, TPoint(2000, 500), smAlways);
    hero = Make(eCharacters, "Hero");
    hero.SetLink(fCharacterScene, other, false);
    currentCharacter = Make(eCharacters, "Sidekick");
    view = TSize(1280, 720);
  }

  TQelObjRef other, door, hero;
};

// Joins the world to gtest for the tests that use its members directly. SceneWorld itself stays
// free of ::testing::Test, which is abstract, so that the tables can create one as a plain local
// for each case.
class SceneParts : public SceneWorld, public ::testing::Test {};

TEST(ScenePartTable, FieldsInNormalAndSkipMode) {
  struct Case {
    const char* name;
    // Parts are built by a function because they link objects that exist only in the world of the
    // case being run.
    std::function<std::vector<TPartSpec>(SceneWorld&)> parts;
    std::function<void(SceneWorld&)> check;
  };
  // In the first case the door is at 2000,500 and half of the 1280x720 view is 640,360, which
  // leaves 1360,140. The result is not clamped, as the next case keeps -5.
  const Case cases[] = {
      {"scroll to object minus half the view", [](SceneWorld& t) { return std::vector<TPartSpec>{{acScrollScene, 0, 0, 0, t.door}}; },
       [](SceneWorld& t) { EXPECT_EQ(t.game.GetPoint(fGameScrollToPoint), TPoint(1360, 140)); }},
      {"scroll to point", [](SceneWorld&) { return std::vector<TPartSpec>{{acScrollSceneXy, -5, 7}}; },
       [](SceneWorld& t) { EXPECT_EQ(t.game.GetPoint(fGameScrollToPoint), TPoint(-5, 7)); }},
      {"scroll character, current when empty, not centred", [](SceneWorld&) { return std::vector<TPartSpec>{{acSetScrollcharacter, 1}}; },
       [](SceneWorld& t) {
         EXPECT_FALSE(t.game.GetBool(fGameScrollCenterCharacter));
         // The part links no character, so the current one is taken; the first number 1 turns
         // centring off and 0 turns it on.
         EXPECT_EQ(t.game.GetLink(fGameScrollCharacter), t.currentCharacter);
       }},
      {"scroll character centred", [](SceneWorld& t) { return std::vector<TPartSpec>{{acSetScrollcharacter, 0, 0, 0, t.hero}}; },
       [](SceneWorld& t) {
         EXPECT_TRUE(t.game.GetBool(fGameScrollCenterCharacter));
         EXPECT_EQ(t.game.GetLink(fGameScrollCharacter), t.hero);
       }},
      {"fade effect and delay", [](SceneWorld&) { return std::vector<TPartSpec>{{acSetFadeEffect, 3, 250}}; },
       [](SceneWorld& t) {
         EXPECT_EQ(t.game.GetInt(fGameFadeEffect), 3);
         EXPECT_EQ(t.game.GetInt(fGameFadeDelay), 250);
       }},
      {"brightness of the current scene", [](SceneWorld&) { return std::vector<TPartSpec>{{acSetBrightness, 40}}; },
       [](SceneWorld& t) {
         EXPECT_EQ(t.currentScene.GetInt(fSceneBrightness), 40);
         EXPECT_NE(t.other.GetInt(fSceneBrightness), 40);
       }},
      {"brightness of a linked scene", [](SceneWorld& t) { return std::vector<TPartSpec>{{acSetBrightness, 60, 0, 0, t.other}}; },
       [](SceneWorld& t) { EXPECT_EQ(t.other.GetInt(fSceneBrightness), 60); }},
      {"horizontal area, right before left gives width 0",
       [](SceneWorld&) { return std::vector<TPartSpec>{{acSetHorizontalScrollableArea, 100, 99}}; },
       [](SceneWorld& t) {
         // Both ends belong to the area, so the width is right - left + 1: 99 - 100 + 1 is 0. From
         // INT32_MIN to INT32_MAX the same sum is 2^32, more than an int32 holds, and the size is
         // capped at INT32_MAX.
         const TRect area = t.currentScene.GetRect(fSceneScrollableArea);
         EXPECT_EQ(area.x, 100);
         EXPECT_EQ(area.width, 0);
       }},
      {"horizontal then vertical area keep each other",
       [](SceneWorld&) {
         // Each part writes only its own axis: 1289 - 10 + 1 gives the width 1280, then 739 - 20 +
         // 1 gives the height 720 and leaves x and width as they were.
         return std::vector<TPartSpec>{{acSetHorizontalScrollableArea, 10, 1289}, {acSetVerticalScrollableArea, 20, 739}};
       },
       [](SceneWorld& t) { EXPECT_EQ(t.currentScene.GetRect(fSceneScrollableArea), TRect(10, 20, 1280, 720)); }},
      {"far ends do not overflow",
       [](SceneWorld&) { return std::vector<TPartSpec>{{acSetVerticalScrollableArea, INT32_MIN, INT32_MAX}}; },
       [](SceneWorld& t) { EXPECT_EQ(t.currentScene.GetRect(fSceneScrollableArea).height, INT32_MAX); }},
      {"way system of its scene",
       [](SceneWorld& t) {
         // The way system is made under Yard while Hall is current, so the part has to find the
         // scene through the way system's parent.
         return std::vector<TPartSpec>{{acChangeWaysystem, 0, 0, 0, t.Make(eWaySystems, "Paths", t.other, fSceneWaySystems)}};
       },
       [](SceneWorld& t) { EXPECT_EQ(t.Name(t.other.GetLink(fSceneCurrentWaySystem)), "Paths"); }},
      {"empty way system changes nothing", [](SceneWorld&) { return std::vector<TPartSpec>{{acChangeWaysystem}}; },
       [](SceneWorld& t) { EXPECT_TRUE(t.currentScene.GetLink(fSceneCurrentWaySystem).IsNull()); }},
      {"hide cursor and interfaces only with 1",
       [](SceneWorld&) { return std::vector<TPartSpec>{{acShowHideCursor, 1}, {acShowHideInterfaces, 2}}; },
       [](SceneWorld& t) {
         EXPECT_TRUE(t.game.GetBool(fGameHideCursor));
         EXPECT_FALSE(t.game.GetBool(fGameHideInterfaces));
       }},
      {"earthquake with force 0 does not start", [](SceneWorld&) { return std::vector<TPartSpec>{{acStartStopEarthquake, 0, 0, 9}}; },
       [](SceneWorld& t) {
         // With force 0 the part leaves everything alone, so the speed 9 it carries must not reach
         // the field either.
         EXPECT_FALSE(t.game.GetBool(fGameQuake));
         EXPECT_NE(t.game.GetInt(fGameQuakeSpeed), 9);
       }},
      {"earthquake starts, then stops",
       [](SceneWorld&) { return std::vector<TPartSpec>{{acStartStopEarthquake, 0, 4, 9}}; },
       [](SceneWorld& t) {
         EXPECT_TRUE(t.game.GetBool(fGameQuake));
         EXPECT_EQ(t.game.GetInt(fGameQuakeForce), 4);
         EXPECT_EQ(t.game.GetInt(fGameQuakeSpeed), 9);
         // This second run is in normal mode even in the skip round.
         t.RunParts({{acStartStopEarthquake, 1}}, false);
         EXPECT_FALSE(t.game.GetBool(fGameQuake));
       }},
      {"fade to colour tweens the overlay",
       [](SceneWorld&) { return std::vector<TPartSpec>{{acFadeToColor, 1000, 80, 0xff0000}}; },
       [](SceneWorld& t) {
         EXPECT_EQ(t.game.GetInt(fGameOverlayColor), 0xff0000);
         // The colour is stored at once while the visibility is left to a tween, in skip mode too,
         // where it is started and not jumped to its end.
         ASSERT_EQ(t.tweens.Count(), 1u);
         t.tweens.Update(500);
         // From -1, no overlay, half way to 80: 39.5, truncated as the int field takes it.
         EXPECT_EQ(t.game.GetInt(fGameOverlayVisibility), 39);
       }},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      // A new world for each case and mode, so that no field set by one case can satisfy the check
      // of another.
      SceneWorld t;
      SCOPED_TRACE(std::string(c.name) + (skip ? " (skip)" : ""));
      t.RunParts(c.parts(t), skip);
      c.check(t);
      // These parts work through game and scene fields alone and ask nothing of the scene control.
      EXPECT_TRUE(t.calls.empty());
    }
  }
}

TEST(ScenePartTable, RefusedWhileFadedAndTheActionGoesOn) {
  struct Case {
    int32_t code;
    // The least severe log level at which the message still appears: three of the parts report an
    // error, acChangeCharacter only a warning.
    int level;
    const char* message;
  };
  const Case cases[] = {
      {acChangeScene, kLogError, "'Change scene' action part of action 'Parts' (data id: %d) was not executed because scene is currently faded."},
      {acChangeCharacter, kLogWarning, "'Change character' action part of action 'Parts' (data id: %d) was not executed because scene is currently faded."},
      {acShowScene, kLogError, "'Show scene' action part of action 'Parts' (data id: %d) was not executed because scene is currently faded."},
      {acShowCharacter, kLogError, "'Show character' action part of action 'Parts' (data id: %d) was not executed because scene is currently faded."},
  };
  for (const bool skip : {false, true}) {
    for (const Case& c : cases) {
      SceneWorld t;
      testsupport::TLogCapture log;
      actiontest::ScopedLogLevel level(c.level);
      t.changing = true;
      const TQelObjRef after = t.Value("After", 0);
      // Every code gets both the door and the hero, so a missing target cannot be the reason that
      // nothing happens. The value part behind it shows that a refused part is passed, not waited
      // on.
      TGAction* action = t.actions.AddAction(t.Action("Parts", {{c.code, 1, 0, 0, t.door, t.hero}, {acSetValue, 0, 1, 0, after}}));
      char expected[200];
      snprintf(expected, sizeof expected, c.message, action->data.GetKey().objectId);
      if (skip) ExecuteActionParts(t.actions, *action, 10, true, t.record);
      else t.Frame(10);
      EXPECT_NE(log.Bytes().find(expected), std::string::npos) << c.code << log.Bytes();
      EXPECT_EQ(after.GetInt(fValueInt), 1) << c.code;
      EXPECT_TRUE(t.calls.empty()) << c.code;
      // The record is where skipped parts leave the scene and character to end on, so a refused
      // part must not write a target there.
      EXPECT_TRUE(t.record.scene.IsNull() && t.record.character.IsNull()) << c.code;
    }
  }
  // Below its level the refusal is silent.
  SceneWorld t;
  testsupport::TLogCapture log;
  actiontest::ScopedLogLevel level(kLogError);
  t.changing = true;
  t.RunParts({{acChangeCharacter, 0, 0, 0, t.hero}}, false);
  EXPECT_EQ(log.Bytes().find("Change character"), std::string::npos);
}

TEST_F(SceneParts, ChangeSceneWaitsForItsFadesThenGoesOn) {
  // Makes a recorded change set `changing`, which then answers IsSceneChanging until the test
  // clears it, like a fade that is still running.
  changeStartsFade = true;
  const TQelObjRef after = Value("After", 0);
  TGAction* action = actions.AddAction(Action("Parts", {{acChangeScene, 1, 2, 0, door, hero}, {acSetValue, 0, 1, 0, after}}));
  Frame(10);
  // The part's first number asks for the fade and its second is the direction.
  EXPECT_EQ(calls, std::vector<std::string>{"beam Hero to Door 2 fade"});
  EXPECT_TRUE(action->changingScene);
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 0);
  // Stands for the end of the fades. The next frame sees that the change is over and runs the
  // value part in that same frame.
  changing = false;
  Frame(10);
  EXPECT_EQ(after.GetInt(fValueInt), 1);
  EXPECT_EQ(calls.size(), 1u);  // the change is not started again
}

TEST_F(SceneParts, SceneChangesWithoutFadeGoOnAtOnce) {
  const TQelObjRef after = Value("After", 0);
  // Here `changing` stays false after each call, so no part has anything to wait for.
  // acShowCharacter changes to the scene its character is on, hence the second Yard.
  RunParts({{acShowScene, 0, 0, 0, other}, {acShowCharacter, 1, 0, 0, hero}, {acChangeCharacter, 1, 0, 0, hero},
       {acSetValue, 0, 1, 0, after}},
      false);
  EXPECT_EQ(calls, (std::vector<std::string>{"change scene Yard", "change scene Yard fade", "switch to Hero fade"}));
  EXPECT_EQ(after.GetInt(fValueInt), 1);
}

TEST_F(SceneParts, SkippedSceneChangePlacesTheCharacter) {
  TGAction* action = actions.AddAction(Action("Parts", {{acChangeScene, 1, 3, 0, door, hero}}));
  ExecuteActionParts(actions, *action, 10, true, record);
  // The part asks for a fade, but a skip places the character at once and only records the door's
  // scene as the one to end on.
  EXPECT_EQ(calls, std::vector<std::string>{"place Hero at Door 3"});
  EXPECT_EQ(record.scene, other);
  EXPECT_TRUE(action->changingScene);  // no change starts, so nothing clears it
}

TEST(ScenePartTable, SkipModeRecordsTheTargets) {
  struct Case {
    std::function<TPartSpec(SceneWorld&)> part;
    const char* character;
    const char* scene;
  };
  // acShowCharacter records just the scene its character is on, while acChangeCharacter records
  // the character as well.
  const Case cases[] = {
      {[](SceneWorld& t) { return TPartSpec{acShowScene, 1, 0, 0, t.other}; }, "none", "Yard"},
      {[](SceneWorld& t) { return TPartSpec{acShowCharacter, 1, 0, 0, t.hero}; }, "none", "Yard"},
      {[](SceneWorld& t) { return TPartSpec{acChangeCharacter, 1, 0, 0, t.hero}; }, "Hero", "Yard"},
  };
  for (const Case& c : cases) {
    SceneWorld t;
    t.RunParts({c.part(t)}, true);
    EXPECT_EQ(t.Name(t.record.character), c.character);
    EXPECT_EQ(t.Name(t.record.scene), c.scene);
    EXPECT_TRUE(t.calls.empty());
  }
}

TEST_F(SceneParts, ChangeCharacterWaitsForNoTextAndNeverWaits) {
  textIdle = false;
  const TQelObjRef after = Value("After", 0);
  // While a text is running the switch is dropped, not put off: the action runs to its end and no
  // switch is ever asked for.
  RunParts({{acChangeCharacter, 0, 0, 0, hero}, {acSetValue, 0, 1, 0, after}}, false);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(after.GetInt(fValueInt), 1);
}

TEST_F(SceneParts, LightMapFadesOnlyOnTheCurrentScene) {
  // The first part links no scene and so means the current one; the second links Yard, which is
  // not on screen, so no fade is asked for.
  RunParts({{acSetLightmap, 300, 0, 0, {}, {}}, {acSetLightmap, 500, 0, 0, other}}, false);
  EXPECT_EQ(calls, std::vector<std::string>{"light map fade 300"});
}

TEST_F(SceneParts, ObjectHintsInSkipModeAreOnlyHidden) {
  // The first number 0 shows the hints and 1 hides them. In the skip run below, the show with 400
  // leaves no call and the hide with 500 does.
  RunParts({{acShowHideSnoopAnimations, 0, 200}, {acShowHideSnoopAnimations, 1, 300}}, false);
  RunParts({{acShowHideSnoopAnimations, 0, 400}, {acShowHideSnoopAnimations, 1, 500}}, true);
  EXPECT_EQ(calls, (std::vector<std::string>{"show hints 200", "hide hints 300", "hide hints 500"}));
}

}  // namespace
