/*
 * Drives the scene control through scene changes with a fake clock, a recording renderer and a
 * fake host, and checks when each change switches scenes and when it ends. The fade settings are
 * written into the game object, ChangeScene starts or queues a change, and the drawing calls move
 * it on as the clock advances. FinishTransition skips the waiting where the timing does not
 * matter. What the control asked of its surroundings is read back as short strings from the host
 * and the renderer.
 */
#include "app/scene_control.h"

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "ecs/entity_registry.h"
#include "frame_fakes.h"
#include "scene/component_context.h"
#include "scene/scene.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the surroundings of the scene control. Sound and music requests become strings
// with their milliseconds, so a test can compare a whole call; cursor, placement and end of change
// are kept as plain values.
struct FakeHost : TSceneChangeHost {
  TQelObjRef GetGameObject() override { return game; }
  void FadeOutSounds(int32_t ms) override { calls.push_back("sounds " + std::to_string(ms)); }
  void StopMusic(bool fade) override { calls.push_back(fade ? "music stop fading" : "music stop"); }
  void PlayMusic(const TQelObjRef&, int32_t fadeMs) override { calls.push_back("music " + std::to_string(fadeMs)); }
  void SetSceneBuses(const TQelObjRef&) override {}
  void SetCursorShown(bool on) override { shown = on; }
  void PlaceCharacter(TGScene&, const TQelObjRef& character, TPoint position, int32_t direction) override {
    placed = character;
    placedAt = position;
    placedDirection = direction;
  }
  void SceneChangeEnded() override { ++ended; }
  // Matches the whole string, which keeps "music stop" apart from "music stop fading".
  bool Has(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }

  TQelObjRef game;
  std::vector<std::string> calls;
  bool shown = true;
  int ended = 0;
  TQelObjRef placed;
  TPoint placedAt;
  int32_t placedDirection = 0;
};

class SceneControlTest : public ::testing::Test {
protected:
  SceneControlTest() {
    host_.game = db_.GetGameObjectRef();
    hall_ = Scene();
    cellar_ = Scene();
    // The hall is current from the start, so the first change of a test has a scene to leave.
    control_.SetCurrentSceneData(hall_);
  }
  TQelObjRef Scene() { return db_.CreateObject(eScenes, db_.GetGameObjectRef(), fGameSceneLinks, false); }
  void Fade(int32_t effect, int32_t delay) {
    host_.game.SetInt(fGameFadeEffect, effect, smAlways);
    host_.game.SetInt(fGameFadeDelay, delay, smAlways);
  }
  // Frames 50 ms apart until the change ends; the ticks at which it switched and ended.
  std::pair<int, int> RunFrames(const TQelObjRef& target) {
    // Looked at before the first frame as well, since a change without a fade-out has already
    // switched inside ChangeScene. A value still at -1 on return means it never happened.
    int switched = control_.GetCurrentSceneData() == target ? static_cast<int>(ticks_.now) : -1;
    int ended = control_.IsInTransition() ? -1 : static_cast<int>(ticks_.now);
    // Forty frames are 2000 ms, more than the longest case needs, so a change that never ends
    // fails the comparison and does not hang the test.
    for (int frame = 0; frame < 40 && ended < 0; ++frame) {
      ticks_.now += 50;
      control_.Draw();
      control_.DrawTransition();
      if (switched < 0 && control_.GetCurrentSceneData() == target) switched = static_cast<int>(ticks_.now);
      if (!control_.IsInTransition()) ended = static_cast<int>(ticks_.now);
    }
    return {switched, ended};
  }

  TQuenvalineGame db_;
  FakeHost host_;
  FakeTicks ticks_;
  RecordingRenderer renderer_;
  TComponentContext components_{GetRegistry()};  // no game runs
  TSceneControl control_{host_, components_};
  TQelObjRef hall_, cellar_;
};

TEST_F(SceneControlTest, EachFadeEffectSwitchesAndEndsWhenItsPhasesAreOver) {
  // Requested at 1000; frames from 1050 on, and each phase's clock starts at its first frame.
  struct Case {
    int32_t effect, delay;
    bool fade;
    int switchAt, endAt;
    const char* firstFade;  // the first fade drawn, "" none
    const char* sounds;     // "" when the sounds are not faded
    bool keepsLeftScene;
  };
  // Effect 3 with 400 ms gives each half 200 ms: the fade-out starts at the frame at 1050 and
  // switches at 1250, the fade-in starts at the next frame, 1300, and ends at 1500. Effect 1
  // switches at once and runs its 400 ms from 1050 to 1450. Effect 2 spends the whole delay fading
  // out, so it switches and ends together. With delay 0 its first frame already draws the finished
  // fade, 1.000.
  const Case cases[] = {
      {0, 400, true, 1000, 1000, "", "sounds 20", false},
      {3, 400, false, 1000, 1000, "", "sounds 20", false},
      {1, 400, true, 1000, 1450, "fade 1 0.000", "", false},
      {2, 400, true, 1450, 1450, "fade 2 0.000", "sounds 400", false},
      {2, 0, true, 1050, 1050, "fade 2 1.000", "sounds 0", false},
      {3, 400, true, 1250, 1500, "fade 2 0.000", "sounds 200", false},
      {4, 400, true, 1000, 1450, "fade 4 0.000", "", true},
      {5, 400, true, 1000, 1450, "fade 5 0.000", "", true},
      {7, 400, true, 1000, 1450, "fade 9 0.000", "sounds 200", true},
      {11, 400, true, 1000, 1450, "fade 11 0.000", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "effect " << c.effect << " delay " << c.delay << " fade " << c.fade);
    ticks_.now = 1000;
    host_.calls.clear();
    renderer_.calls.clear();
    // The control carries over from case to case, so the target alternates; changing to the scene
    // already shown would prove nothing.
    const TQelObjRef target = control_.GetCurrentSceneData() == hall_ ? cellar_ : hall_;
    Fade(c.effect, c.delay);
    control_.ChangeScene(target, c.fade, false);
    // An end at 1000 means the change was over before ChangeScene returned.
    EXPECT_EQ(control_.IsInTransition(), c.endAt > 1000);
    EXPECT_FALSE(host_.shown && control_.IsInTransition());
    const auto [switched, ended] = RunFrames(target);
    EXPECT_EQ(switched, c.switchAt);
    EXPECT_EQ(ended, c.endAt);
    std::string first;
    for (const std::string& call : renderer_.calls)
      if (call.rfind("fade", 0) == 0) {
        first = call;
        break;
      }
    EXPECT_EQ(first, c.firstFade);
    int soundFades = 0;
    for (const std::string& call : host_.calls) soundFades += call.rfind("sounds", 0) == 0;
    EXPECT_EQ(soundFades, *c.sounds ? 1 : 0);
    if (*c.sounds) {
      EXPECT_TRUE(host_.Has(c.sounds));
    }
    // The scene left is drawn into the first buffer while it is kept.
    EXPECT_EQ(renderer_.Count("begin 1 clear") > 0, c.keepsLeftScene);
    EXPECT_EQ(host_.game.GetLink(fGameCurrentScene), target);
    EXPECT_TRUE(host_.shown);
    EXPECT_EQ(control_.GetQueuedChanges(), 0u);
  }
}

TEST_F(SceneControlTest, AChangeRequestedDuringAnotherWaitsForItsEnd) {
  Fade(3, 400);
  const TQelObjRef attic = Scene();
  control_.ChangeScene(cellar_, true, false);
  control_.ChangeScene(attic, true, false);
  control_.ChangeScene(TQelObjRef(), true, false);  // nothing to change to
  // The running change is counted along with the waiting one, and the request without a target is
  // not counted.
  EXPECT_EQ(control_.GetQueuedChanges(), 2u);
  std::vector<std::pair<int, std::string>> events;
  TQelObjRef shown = hall_;
  while (control_.IsInTransition() && ticks_.now < 3000) {
    ticks_.now += 50;
    // The end count is taken before drawing so that an end in this very frame is noticed; a switch
    // in the same frame would be listed ahead of it.
    const int endedBefore = host_.ended;
    control_.DrawTransition();
    if (control_.GetCurrentSceneData() != shown) {
      shown = control_.GetCurrentSceneData();
      events.push_back({static_cast<int>(ticks_.now), shown == cellar_ ? "cellar" : "attic"});
    }
    if (host_.ended != endedBefore) events.push_back({static_cast<int>(ticks_.now), "ended"});
  }
  // The second fades out only once the first has faded in completely.
  const std::vector<std::pair<int, std::string>> expected = {
      {1250, "cellar"}, {1500, "ended"}, {1750, "attic"}, {2000, "ended"}};
  EXPECT_EQ(events, expected);
}

TEST_F(SceneControlTest, FinishTransitionSwitchesAndEndsAtOnce) {
  // Effect 2 switches at the end of its fade-out, so here FinishTransition has to do both the
  // switch and the end.
  Fade(2, 1000);
  control_.ChangeScene(cellar_, true, false);
  ASSERT_TRUE(control_.IsInTransition());
  control_.FinishTransition();
  EXPECT_FALSE(control_.IsInTransition());
  EXPECT_EQ(control_.GetCurrentSceneData(), cellar_);
  // Effect 4 has switched by the time ChangeScene returns, which leaves FinishTransition just the
  // end.
  Fade(4, 1000);
  control_.ChangeScene(hall_, true, false);
  control_.FinishTransition();
  EXPECT_FALSE(control_.IsInTransition());
  EXPECT_EQ(control_.GetCurrentSceneData(), hall_);
  EXPECT_EQ(host_.ended, 2);
}

TEST_F(SceneControlTest, MenusTakeAScreenshotOnlyWhenEnteredFromAGameScene) {
  TQelObjRef menu = Scene(), options = Scene();
  menu.SetBool(fSceneIsMenu, true, smAlways);
  options.SetBool(fSceneIsMenu, true, smAlways);
  // Without a fade the change is complete on return, so the next request starts from the menu and
  // is not queued.
  control_.ChangeScene(menu, false, false);
  EXPECT_EQ(renderer_.Count("screenshot"), 1);
  control_.ChangeScene(options, false, false);
  EXPECT_EQ(renderer_.Count("screenshot"), 1);
  EXPECT_TRUE(control_.WasPreviousSceneMenu());
  control_.ChangeScene(hall_, false, false);
  EXPECT_EQ(renderer_.Count("screenshot"), 1);
}

TEST_F(SceneControlTest, MusicContinuesStopsOrFadesByTheSceneAndEffect) {
  hall_.SetPath(fSceneBackgroundMusic, wxFileName(L"hall.ogg"), smAlways);
  cellar_.SetBool(fSceneContinueMusic, true, smAlways);
  Fade(3, 400);
  // This has to come before the continuing change below, which writes the hall's music into the
  // cellar and would spoil the check that the path is unset.
  control_.ChangeScene(cellar_, true, true);  // ignoring the continuation, as savegames do
  EXPECT_FALSE(cellar_.GetPath(fSceneBackgroundMusic).IsSet());
  control_.FinishTransition();
  EXPECT_TRUE(host_.Has("music stop fading"));
  control_.ChangeScene(hall_, false, false);
  host_.calls.clear();
  // Now the continuation counts: the cellar takes over the hall's path as soon as the change is
  // requested, and the music fades over half of the 400 ms.
  control_.ChangeScene(cellar_, true, false);
  EXPECT_EQ(cellar_.GetPath(fSceneBackgroundMusic).GetFullName(), L"hall.ogg");
  control_.FinishTransition();
  EXPECT_TRUE(host_.Has("music 200"));
  // A scene with neither music nor continuation stops the music, and effect 2, having no fade-in,
  // stops it without fading.
  const TQelObjRef quiet = Scene();
  Fade(2, 400);
  host_.calls.clear();
  control_.ChangeScene(quiet, true, false);
  control_.FinishTransition();
  EXPECT_TRUE(host_.Has("music stop"));
}

TEST_F(SceneControlTest, BeamingPlacesTheCharacterFacingAwayFromTheObject) {
  const TQelObjRef hero = db_.CreateObject(eCharacters, db_.GetGameObjectRef(), fGameCharacterLinks, false);
  host_.game.SetLink(fGameCurrentCharacter, hero, false);
  TQelObjRef door = db_.CreateObject(eObjects, cellar_, fSceneObjects, false);
  door.SetPoint(fObjectPosition, TPoint(30, 40), smAlways);
  door.SetInt(fObjectDirection, 270, smAlways);
  // An object that belongs to no scene gives nowhere to go, so the hall stays current.
  const TQelObjRef loose = db_.CreateObject(eObjects, TQelObjRef(), -1, false);
  control_.BeamCharacterToObject(TQelObjRef(), loose, false, -1);
  EXPECT_EQ(control_.GetCurrentSceneData(), hall_);
  // The empty character reference falls back to the game's current character. The door's 270
  // degrees turn into the opposite 90.
  control_.BeamCharacterToObject(TQelObjRef(), door, false, -1);
  EXPECT_EQ(control_.GetCurrentSceneData(), cellar_);
  EXPECT_EQ(host_.placed, hero);
  EXPECT_EQ(host_.placedAt, TPoint(30, 40));
  EXPECT_EQ(host_.placedDirection, 90);
}

}  // namespace
