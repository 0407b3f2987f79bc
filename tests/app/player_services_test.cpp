/*
 * Checks which services TPlayerServices installs for the game control and the entity registry,
 * which of them WithdrawControl() takes away, and which stay until the services are destroyed.
 * Each slot is held as a name with a function that reads it, so one list can be checked again
 * after every step. The other tests run a loaded game with the services in place: one enters a
 * start scene, the other lets the control go before the services do.
 */
#include "app/startup/player_services.h"

#include "actions/action_game_control.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/running_animations.h"
#include "app/engine.h"
#include "app/field_reactions.h"
#include "app/game_queries.h"
#include "app/main_loop.h"
#include "app/scene_scroll.h"
#include "app/services/game_text_services.h"
#include "app/startup/start_scene.h"
#include "ecs/animation_rect.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/update_services.h"
#include "scene/characters/character.h"
#include "scene/characters/character_host.h"
#include "scene/characters/character_services.h"
#include "scene/component_walk.h"
#include "scene/interaction_services.h"
#include "scene/interface_services.h"
#include "scene/objects/object_host.h"
#include "scene/savegame_slots.h"
#include "scene/scene_context.h"
#include "scene/scene_host.h"
#include "scene/texts/text_host.h"
#include "tests/app/game_fixture.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using TSlotProbe = std::pair<const char*, std::function<const void*()>>;

// Keeps a reference to the slot and asks it at each call, so a probe may not outlive its slot. The
// cast to a plain pointer lets slots of different interfaces share one list.
template <class TInterface>
TSlotProbe Probe(const char* name, TServiceSlot<TInterface>& slot) {
  return {name, [&slot] { return static_cast<const void*>(slot.Find()); }};
}

/// A member of a context the player's services fill, read afresh at each call.
template <class TRead>
TSlotProbe Member(const char* name, TRead read) {
  return {name, [read] { return static_cast<const void*>(read()); }};
}

// The slots and context members whose implementations call into the game control.
std::vector<TSlotProbe> ControlSlots(TGameControl& control) {
  // The functions refer to the control and fetch its contexts anew each time. The list may
  // therefore be used only while the control lives, but it follows members that are set or cleared
  // after it was made.
  return {Member("scene game control", [&control] { return control.GetSceneControl()->GetSceneContext().control; }),
          Member("scene actions", [&control] { return control.GetSceneControl()->GetSceneContext().actions; }),
          Member("scene animations", [&control] { return control.GetSceneControl()->GetSceneContext().animations; }),
          Member("character scene control", [&control] { return control.GetCharacterContext().scene; }),
          Member("scene runtime", [&control] { return control.GetComponentContext().runtime; }),
          Member("character runtime", [&control] { return control.GetCharacterContext().runtime; }),
          Member("character actions", [&control] { return control.GetCharacterContext().actions; }),
          Probe("character frames", control.GetSlots().characterFrames),
          Member("character game control", [&control] { return control.GetCharacterContext().control; }),
          Member("character roster", [&control] { return control.GetCharacterContext().characters; }),
          Member("interaction host", [&control] { return control.GetInteraction().GetContext().host; }),
          Member("interface game control", [&control] { return control.GetInterfaceContext().control; }),
          Probe("frame stages", control.GetSlots().frameStages),
          Probe("game field services", control.GetSlots().fieldServices), 
          Member("text game control", [&control] { return control.GetTextContext().control; }),
          Member("interaction characters", [&control] { return control.GetInteraction().GetContext().characters; }),
          Member("animation pictures", [&control] { return control.GetInteraction().GetContext().animationPictures; }),
          Member("savegame store", [&control] { return control.GetSceneControl()->GetSceneContext().savegames; }),
          Probe("savegame files", control.GetSlots().savegameFiles),
          Member("component texts", [&control] { return control.GetComponentContext().texts; }),
          Member("behaviour factory", [&control] { return control.GetComponentContext().behaviours; }),
          {"frame client", [&control] { return static_cast<const void*>(control.GetEngine().client); }}};
}

// The ones that stay while the control's scenes, characters and interfaces are taken down.
std::vector<TSlotProbe> GameSlots() {
  // These slots belong to the global registry and not to a control, so no control is needed to
  // read them.
  TEcsServices& ecs = GetRegistry().GetServices();
  return {Probe("entity characters", ecs.entityCharacters),
          Probe("animation drawing", ecs.animationDrawing), Probe("animation frames", ecs.animationFrames),
          Probe("entity animations", ecs.entityAnimations),
          Probe("entity texts", ecs.entityTexts),
          Probe("text drawing", ecs.textDrawing),
          Probe("scene drawing", ecs.sceneDrawing)};
}

using PlayerServices = GameLoadingFixture;

// Goes through three states: after construction both groups are filled, after WithdrawControl()
// only the registry's group is, and after the services' destruction neither. The inner block is
// there to bring on that last step while the control still exists.
TEST_F(PlayerServices, FillEverySlotOfTheRunningGameAndEmptyThemAllAgain) {
  {
    TPlayerServices services(control);
    // The name is printed on failure, as the pointer alone would not tell which slot was empty.
    for (const auto& [name, installed] : ControlSlots(control)) EXPECT_NE(installed(), nullptr) << name;
    for (const auto& [name, installed] : GameSlots()) EXPECT_NE(installed(), nullptr) << name;
    services.WithdrawControl();
    for (const auto& [name, installed] : ControlSlots(control)) EXPECT_EQ(installed(), nullptr) << name << " after the withdrawal";
    for (const auto& [name, installed] : GameSlots()) EXPECT_NE(installed(), nullptr) << name << " after the withdrawal";
    // The control's own teardown lets go of its characters and their animations with them.
    EXPECT_EQ(control.GetSceneControl()->GetSceneContext().characters, &GetSceneCharacters());
    // These members are compared by address and not just for null: after the withdrawal they must
    // point at the session's own containers. They are left out of ControlSlots(), whose entries
    // must all be null by then.
    EXPECT_EQ(control.GetCharacterContext().animations, &control.GetSession().animations.GetCharacterAnimations());
    EXPECT_EQ(control.GetComponentContext().animations, &control.GetSession().animations.GetObjectAnimations());
    EXPECT_EQ(control.GetComponentContext().interaction, &control.GetInteraction());
    EXPECT_EQ(control.GetTextContext().speakers, &GameTextSpeakers());
  }
  // Read after the services are gone but with the control alive, so this also shows that the
  // destructor puts nothing back.
  for (const auto& [name, installed] : ControlSlots(control)) EXPECT_EQ(installed(), nullptr) << name;
  for (const auto& [name, installed] : GameSlots()) EXPECT_EQ(installed(), nullptr) << name;
}

// The start scene of the command line: the scene's test character stands at the first object
// placed at x >= 1 and y >= 1, and the game logs no service as missing on the way.
TEST_F(PlayerServices, TheStartSceneTakesItsTestCharacterToTheFirstPlacedObject) {
  TFixtureGame fixture;
  TQelObjRef garden = fixture.Create(eScenes, TQelObjRef(), -1, "garden");
  garden.SetLink(fSceneTestCharacter, fixture.sidekick, false);
  // The order matters, since the first fitting object wins. "edge" at (0, 50) fails on x, "top" at
  // (70, 0) fails on y, and "bench" at (40, 60) is the first with both at least 1, so the
  // character must stand at (40, 60).
  for (const auto& [name, position] : {std::pair{"edge", TPoint(0, 50)}, {"top", TPoint(70, 0)}, {"bench", TPoint(40, 60)}}) {
    TQelObjRef object = fixture.Create(eObjects, garden, fSceneObjects, name);
    object.SetPoint(fObjectPosition, position, smAlways);
  }
  // Installed before the game is loaded, because the log is searched at the end for services used
  // before they were there.
  TPlayerServices services(control);
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();
  control.StartFirstScene();
  // Completes the change to the first scene, so that entering the garden starts from a settled
  // scene.
  control.GetSceneControl()->FinishTransition();
  EnterStartScene(control.GetSession().actions, L"garden");
  // The garden is entered through a scene change as well, which has to be finished before the
  // character's scene and position are read.
  control.GetSceneControl()->FinishTransition();
  const TGCharacter* sidekick = control.GetCurrentCharacter();
  ASSERT_NE(sidekick, nullptr);
  EXPECT_STREQ(sidekick->GetName().CStr(), "sidekick");
  EXPECT_STREQ(sidekick->GetLink(fCharacterScene).GetName().CStr(), "garden");
  EXPECT_EQ(sidekick->GetPoint(fCharacterPosition), TPoint(40, 60));
  // Searches for a part of the message, so it catches the report whichever service it names.
  EXPECT_EQ(log.Bytes().find("is used before it is installed"), std::string::npos) << log.Bytes();
  services.WithdrawControl();
}

// As at shutdown: the services outlive the game control, which goes with its running scene
// and characters while the characters' slots are still filled.
struct TServicesHolder {
  std::unique_ptr<TPlayerServices> services;
};
// The order of the bases is the point of this class. Bases are destroyed in reverse, so
// GameLoadingFixture goes first with its control, and the holder with the services after it.
// Swapped, the services would go first and the test would no longer match a shutdown.
class PlayerShutdown : public TServicesHolder, public GameLoadingFixture {};

TEST_F(PlayerShutdown, TheSceneLetsGoOfTheCharactersBeforeTheyGo) {
  // Made here and not in the holder, because the holder is constructed before the control that the
  // services need.
  services = std::make_unique<TPlayerServices>(control);
  TFixtureGame fixture;
  ASSERT_TRUE(Load(Save(fixture))) << log.Bytes();
  control.StartFirstScene();
  control.GetSceneControl()->FinishTransition();
  ASSERT_NE(control.GetCurrentCharacter(), nullptr);
  // Makes sure that the character really is in the running scene, as otherwise the teardown would
  // have nothing to let go of.
  EXPECT_EQ(control.GetCurrentCharacter()->GetLink(fCharacterScene), control.GetCurrentSceneData());
  // What the test is about happens after this line, when the fixture is destroyed. No check
  // follows it, so a wrong order would show as a crash or a memory checker's report.
  services->WithdrawControl();
}

}  // namespace
