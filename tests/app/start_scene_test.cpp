/*
 * Checks that EnterStartScene moves a running game to the scene of a given name, with that scene's
 * test character as the current one, and stays put when the name is unknown. Enter saves the
 * fixture and loads the result, so objects have to be placed before it is called.
 */
#include "app/startup/start_scene.h"

#include "app/game_control.h"
#include "scene/characters/character.h"
#include "tests/app/game_fixture.h"

namespace {

std::string Name(const TQelObjRef& object) { return object.GetName().CStr(); }

// A second scene, "garden", whose test character is the sidekick.
class StartScene : public GameLoadingFixture {
protected:
  void SetUp() override {
    garden_ = fixture_.Create(eScenes, TQelObjRef(), -1, "garden");
    garden_.SetLink(fSceneTestCharacter, fixture_.sidekick, false);
  }
  TQelObjRef Object(const char* name, TPoint position) {
    TQelObjRef object = fixture_.Create(eObjects, garden_, fSceneObjects, name);
    object.SetPoint(fObjectPosition, position, smAlways);
    return object;
  }
  void Enter(const wchar_t* name) {
    ASSERT_TRUE(Load(Save(fixture_))) << log.Bytes();
    control.StartFirstScene();
    // The change into the first scene has to end before the next is asked for.
    control.GetSceneControl()->FinishTransition();
    EnterStartScene(control.GetSession().actions, name);
    control.GetSceneControl()->FinishTransition();
  }

  TFixtureGame fixture_;
  TQelObjRef garden_;
};

TEST_F(StartScene, TheTestCharacterEntersTheNamedScene) {
  Object("edge", TPoint(0, 50));  // x below 1: not a place to stand
  Object("bench", TPoint(40, 50));
  Enter(L"garden");
  EXPECT_EQ(Name(control.GetCurrentSceneData()), "garden");
  ASSERT_NE(control.GetCurrentCharacter(), nullptr);
  EXPECT_EQ(Name(*control.GetCurrentCharacter()), "sidekick");
  // The game's data and the roster have to agree with the running character.
  EXPECT_EQ(Name(control.GetGame().GetGameObjectRef().GetLink(fGameCurrentCharacter)), "sidekick");
  EXPECT_EQ(control.GetRoster().GetFollowed(), control.GetCurrentCharacter());
}

TEST_F(StartScene, AGardenWithoutPlacedObjectsIsStillEntered) {
  // Here x is fine but y is 0, so the garden offers no place to stand and must be entered all the
  // same.
  Object("edge", TPoint(5, 0));
  Enter(L"garden");
  EXPECT_EQ(Name(control.GetCurrentSceneData()), "garden");
}

TEST_F(StartScene, AnUnknownNameChangesNothing) {
  Enter(L"cellar");
  EXPECT_EQ(Name(control.GetCurrentSceneData()), "hall");
  EXPECT_EQ(Name(*control.GetCurrentCharacter()), "hero");
}

}  // namespace
