// Characters on the running scene: who stands on it, and placing them at objects and positions.
#include "ecs/logic_components.h"
#include "tests/scene/scene_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using runscene::RunningSceneFixture;

// Checks how a running scene takes characters in, lets them go and places them. Plain
// FakeCharacter objects pose as TGCharacter pointers, and the scene reaches them through
// FakeCharacters, which casts them back and logs what it is asked to do. Hero begins on the
// running scene and Cat on a second one, so both sides of each rule can be seen. The tests then
// compare the log, the data links and the registry's parents and components. Starting the scene
// already logs calls, so tests that look at later ones clear the log first.
struct FakeCharacter {
  TQelObjRef data;
  EntityId entity = kNoEntity;
};

struct FakeCharacters : TSceneCharacters {
  // Undoes the cast made in the SceneCharactersTest constructor. The pointer never refers to a
  // real TGCharacter, so only pointers to FakeCharacter may be passed in.
  static FakeCharacter& Of(TGCharacter* c) { return *reinterpret_cast<FakeCharacter*>(c); }
  std::string Name(TGCharacter* c) { return Of(c).data.GetName().CStr(); }
  TQelObjRef GetData(TGCharacter* c) override { return Of(c).data; }
  EntityId GetEntity(TGCharacter* c) override { return Of(c).entity; }
  void UpdateWalkingSound(TGCharacter* c) override { calls.push_back("walking sound " + Name(c)); }
  void StopWalkingSound(TGCharacter* c) override { calls.push_back("stop walking sound " + Name(c)); }
  void ChooseRandomIdleTime(TGCharacter* c) override { calls.push_back("idle time " + Name(c)); }
  void RebuildScaleTable(TGCharacter* c) override { calls.push_back("scale table " + Name(c)); }
  void StopAllAnimations(TGCharacter* c) override { calls.push_back("stop animations " + Name(c)); }
  void UnloadOutfitAnimations(TGCharacter* c) override { calls.push_back("unload outfit " + Name(c)); }
  // Moves the scene link as well as logging, so that a scene reading the link afterwards finds the
  // character in its new place. The barrel test depends on this when it expects Hero to be gone
  // from the list.
  void PlaceOnScene(TGCharacter* c, const TQelObjRef& scene, const TPoint& p, int32_t direction) override {
    calls.push_back("place " + Name(c) + " on " + scene.GetName().CStr() + " at " + std::to_string(p.x) + "," +
                    std::to_string(p.y) + " facing " + std::to_string(direction));
    Of(c).data.SetLink(fCharacterScene, scene, true);
  }
  // No test passes 45 as a direction, so a 45 in the log or the data can only have come from here.
  int32_t GetDisplayDirection(TGCharacter*) override { return 45; }
  void SetWaySystem(TGCharacter* c, const TQelObjRef&) override { calls.push_back("way system " + Name(c)); }
  std::vector<std::string> calls;
};

class SceneCharactersTest : public RunningSceneFixture {
protected:
  SceneCharactersTest() {
    context.characters = &access;
    cellar = Create(db.GetGameObject(), eScenes, fGameSceneLinks, "Cellar");
    for (const char* name : {"Hero", "Cat"}) {
      // This reference holds only until the next emplace_back, which may move the elements.
      FakeCharacter& c = people.emplace_back();
      c.data = TQelObjRef(Create(db.GetGameObject(), eCharacters, fGameCharacterLinks, name));
      c.entity = registry.CreateEntity();
    }
    // The addresses are taken in a second loop, once the vector has its final size. Taken in the
    // first one, Hero's pointer could dangle after Cat is added.
    for (FakeCharacter& c : people) control.characters.push_back(reinterpret_cast<TGCharacter*>(&c));
    people[0].data.SetLink(fCharacterScene, TQelObjRef(sceneData), false);
    people[1].data.SetLink(fCharacterScene, TQelObjRef(cellar), false);
  }
  // The scene has to go first: the base destructor runs only after access and people are
  // destroyed, and the scene still refers to both. The entities need destroying by hand because
  // the registry is shared by all tests.
  ~SceneCharactersTest() override {
    scene.reset();
    for (FakeCharacter& c : people) registry.DestroyEntity(c.entity);
  }
  TGCharacter* Hero() { return control.characters[0]; }
  TGCharacter* Cat() { return control.characters[1]; }

  FakeCharacters access;
  std::vector<FakeCharacter> people;
  TQuenvalineObject* cellar = nullptr;
};

TEST_F(SceneCharactersTest, CharactersOfTheSceneJoinItsRootAndTheOthersLeave) {
  StartScene();
  EXPECT_EQ(scene->GetSceneCharacters(), std::vector<TGCharacter*>{Hero()});
  EXPECT_EQ(registry.GetParent(people[0].entity), scene->GetEntity());
  EXPECT_TRUE(registry.Has<ECharacterOnScene>(people[0].entity));
  EXPECT_TRUE(registry.Has<ERenderable>(people[0].entity));
  EXPECT_FALSE(registry.Has<ECharacterOnScene>(people[1].entity));
  // Cat gets a stop call although it never stood here. The second half of the test shows the same
  // call again, so it belongs to each update and not to leaving.
  EXPECT_EQ(access.calls, (std::vector<std::string>{"walking sound Hero", "idle time Hero", "scale table Hero",
                                                    "stop walking sound Cat"}));

  access.calls.clear();
  people[0].data.SetLink(fCharacterScene, TQelObjRef(cellar), false);
  scene->UpdateCharacters();
  EXPECT_TRUE(scene->GetSceneCharacters().empty());
  EXPECT_EQ(registry.GetParent(people[0].entity), kNoEntity);
  EXPECT_FALSE(registry.Has<ERenderable>(people[0].entity));
  // Stopping the animations and unloading the outfit happen only for Hero, who really left; Cat
  // was already elsewhere.
  EXPECT_EQ(access.calls, (std::vector<std::string>{"stop walking sound Hero", "stop animations Hero",
                                                    "unload outfit Hero", "stop walking sound Cat"}));
}

// A menu shown over the scene replaces it while its characters stay there.
TEST_F(SceneCharactersTest, TheSceneGoingAwayLeavesItsCharactersAlive) {
  StartScene();
  // Without this check the last expectation would also pass for a character that never had a
  // parent.
  ASSERT_EQ(registry.GetParent(people[0].entity), scene->GetEntity());
  scene.reset();
  EXPECT_TRUE(registry.IsAlive(people[0].entity));
  EXPECT_EQ(registry.GetParent(people[0].entity), kNoEntity);
}

TEST_F(SceneCharactersTest, PlacingAtAnObjectAddsItsOffsetOnlyOnAnotherScene) {
  TQuenvalineObject* chair = AddObject("Chair");
  chair->SetPoint(fObjectPosition, TPoint(50, 60), smAlways);
  chair->SetPoint(fObjectOffset, TPoint(5, 5), smAlways);
  TQuenvalineObject* barrel = Create(cellar, eObjects, fSceneObjects, "Barrel");
  barrel->SetPoint(fObjectPosition, TPoint(70, 80), smAlways);
  barrel->SetPoint(fObjectOffset, TPoint(-3, 2), smAlways);
  StartScene();
  access.calls.clear();

  // Hero is already on the chair's scene, so the offset of 5,5 is left out and the result is
  // 50,60, not 55,65. The data is written directly, without a call to PlaceOnScene.
  scene->PlaceCharacterAtObject(Hero(), TQelObjRef(chair), 90);
  EXPECT_EQ(people[0].data.GetPoint(fCharacterPosition), TPoint(50, 60));
  EXPECT_EQ(people[0].data.GetInt(fCharacterDirection), 90);
  EXPECT_TRUE(access.calls.empty());

  scene->PlaceCharacterAtObject(Hero(), TQelObjRef(barrel), -1);
  ASSERT_FALSE(access.calls.empty());
  // The barrel is on another scene, so its offset counts: 70 - 3 = 67 and 80 + 2 = 82. The
  // direction -1 is handed on unchanged.
  EXPECT_EQ(access.calls.front(), "place Hero on Cellar at 67,82 facing -1");
  EXPECT_TRUE(scene->GetSceneCharacters().empty());  // it left this scene
  EXPECT_EQ(control.calls.back(), "reset used item");
}

TEST_F(SceneCharactersTest, AnUnsetPositionOnAnotherSceneTakesThisScenesFirstObject) {
  TQuenvalineObject* chair = AddObject("Chair");
  chair->SetPoint(fObjectPosition, TPoint(50, 60), smAlways);
  StartScene();
  access.calls.clear();
  // Cat stands in the cellar, so Hall is another scene to it. The point 0,0 counts as unset and is
  // replaced by the position of the chair, the first object of Hall.
  scene->SetCharacterPosition(Cat(), TQelObjRef(sceneData), TPoint(0, 0), 180);
  EXPECT_EQ(access.calls.front(), "place Cat on Hall at 50,60 facing 180");
  EXPECT_EQ(scene->GetSceneCharacters().size(), 2u);
  // With an empty scene reference the point is used as given and ends up in Cat's data.
  scene->SetCharacterPosition(Cat(), TQelObjRef(), TPoint(7, 8), -1);
  EXPECT_EQ(people[1].data.GetPoint(fCharacterPosition), TPoint(7, 8));
}

TEST_F(SceneCharactersTest, ANewCurrentWaySystemGoesToTheCharactersOfItsScene) {
  StartScene();
  access.calls.clear();
  TQuenvalineObject* paths = Create(sceneData, eWaySystems, fSceneWaySystems, "Paths");
  // Nothing is called on the scene itself: it learns of the new link through the data object it
  // observes. Cat is on the cellar and must not appear in the log.
  sceneData->SetLink(fSceneCurrentWaySystem, paths->GetKey(), true);
  EXPECT_EQ(access.calls, std::vector<std::string>{"way system Hero"});
}

}  // namespace
