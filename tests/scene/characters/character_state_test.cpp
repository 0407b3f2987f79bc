// A running character's move to another scene, its rebuild after a savegame, and the fields
// it hands on to the game.
#include "tests/scene/characters/character_fixture.h"

namespace chartest {
namespace {

// Adds nothing to the fixture and only gives these tests a suite name of their own.
class CharacterState : public CharacterFixture {};

TEST_F(CharacterState, ASceneChangeGoesThroughTheSceneControlOrTheRunningScene) {
  TQelObjRef cellar = Create(game, eScenes, fGameSceneLinks, "Cellar");
  // Cellar has an object and the move goes to its position, 77,88. Attic has none, so the
  // character keeps its own 50,50.
  Create(cellar, eObjects, fSceneObjects, "Stairs").SetPoint(fObjectPosition, TPoint(77, 88), smAlways);
  TQelObjRef attic = Create(game, eScenes, fGameSceneLinks, "Attic");
  Place({50, 50}, 0);
  struct Case {
    bool current;
    TQelObjRef scene;
    const char* expected;
  };
  for (const Case& c : {Case{false, cellar, "move Hero to Cellar 77,88"}, Case{false, attic, "move Hero to Attic 50,50"},
                        Case{true, cellar, "change scene Cellar"}}) {
    // The link stays set for later passes, so the case with the current character has to come
    // last.
    if (c.current) game.SetLink(fGameCurrentCharacter, data, false);
    control.events.clear();
    data.SetLink(fCharacterScene, c.scene, true);
    EXPECT_EQ(control.events, std::vector<std::string>{c.expected});
    EXPECT_EQ(Name(data.GetLink(fCharacterScene)), "Hall");  // until the scene code moves it
  }
}

TEST_F(CharacterState, LoadingASavegameResumesTheWalkFromTheSavedPosition) {
  Place({20, 50}, 0);
  // Silent writes put the saved values into the data without the running character reacting. An
  // announced position, for instance, would end the walk.
  data.SetPoint(fCharacterDestination, TPoint(180, 50), smChangedSilent);
  data.SetInt(fCharacterState, csWalking, smChangedSilent);
  // The saved mode does not match a walking character; the first update after loading sets it to
  // eWalkAnim.
  data.SetInt(fCharacterAnimState, eRandomAnim, smChangedSilent);
  data.SetPoint(fCharacterPosition, TPoint(100, 50), smChangedSilent);
  hero->LoadFromData();
  EXPECT_EQ(hero->GetPosition(), TPoint(100, 50));
  EXPECT_EQ(hero->GetState(), csWalking);
  EXPECT_EQ(Shown(), "walk0");
  // 100 ms at 100 pixels a second are 10 pixels, from 100 to 110.
  Frame(100);
  EXPECT_EQ(hero->GetPosition(), TPoint(110, 50));
  EXPECT_EQ(data.GetInt(fCharacterAnimState), eWalkAnim);
}

TEST_F(CharacterState, TheActiveCommandBecomesTheGamesAndThePositionScrollsTheScrollCharacter) {
  Place({20, 50}, 0);
  TQelObjRef panel = Create(game, eInterfaces, fGameInterfaces, "Panel");
  TQelObjRef look = Create(panel, eButtons, fInterfaceButtons, "Look");
  data.SetLink(fCharacterActiveCommand, look, true);
  EXPECT_EQ(Name(game.GetLink(fGameActiveCommand)), "Look");
  data.SetPoint(fCharacterPosition, TPoint(30, 50), smChanged);
  EXPECT_TRUE(control.events.empty());
  // Until this link is set, a changed position raises no event, as the move to 30 has just shown.
  game.SetLink(fGameScrollCharacter, data, false);
  data.SetPoint(fCharacterPosition, TPoint(40, 50), smChanged);
  EXPECT_EQ(control.events, std::vector<std::string>{"scroll"});
}

}  // namespace
}  // namespace chartest
