// The fixture game loaded and its hall shown with the hero as the current character, for input
// that needs a running scene and characters.
#pragma once

#include "actions/action_game_control.h"
#include "app/game_control.h"
#include "scene/characters/character.h"
#include "scene/scene.h"
#include "tests/app/game_fixture.h"

class RunningHall : public GameLoadingFixture {
protected:
  /// Loads the fixture game as it is now and shows its first scene.
  void Start() {
    ASSERT_TRUE(Load(Save(fixture_))) << log.Bytes();
    control.StartFirstScene();
    control.GetSceneControl()->FinishTransition();
    ASSERT_NE(control.GetCurrentCharacter(), nullptr);
    ASSERT_NE(control.GetSceneControl()->GetCurrentScene(), nullptr);
  }
  TGScene& Scene() { return *control.GetSceneControl()->GetCurrentScene(); }
  EntityId HeroEntity() { return control.GetCurrentCharacter()->GetEntity(); }

  TFixtureGame fixture_;
};
