// Which implementation serves which slot while a game runs, and the order they come and go in.
#include "app/startup/player_services.h"

#include "actions/action_game_control.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/frame_sounds.h"
#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "app/engine.h"
#include "app/frame_pump.h"
#include "app/services/game_character_services.h"
#include "app/services/game_command_host.h"
#include "app/services/game_component_texts.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "app/services/game_frame_client.h"
#include "app/services/game_interaction_services.h"
#include "app/services/game_object_movies.h"
#include "app/services/game_platform_host.h"
#include "app/services/game_scene_services.h"
#include "app/services/game_text_services.h"
#include "app/services/particle_services.h"
#include "app/services/savegame_services.h"
#include "app/services/script_behaviour_services.h"
#include "app/services/script_delay_services.h"
#include "app/services/scroll_pane_services.h"
#include "app/services/model_services.h"
#include "app/services/skeleton_services.h"
#include "commands/player/player_command_hosts.h"
#include "commands/player/shader_commands.h"
#include "ecs/draw_services.h"
#include "ecs/entity_registry.h"
#include "ecs/shader_list.h"
#include "lua/lua_exit.h"
#include "lua/lua_hosts.h"
#include "lua/lua_state.h"
#include "scene/characters/character_services.h"
#include "scene/component_movie.h"
#include "scene/objects/object_host.h"
#include "scene/scene_drawing.h"
#include "scene/texts/text_services.h"
#include "script/binding/script_game_hosts.h"

#include <utility>

// Builds the player's service objects and hooks them into the game control's contexts and slots,
// the entity registry and the Lua state. The constructor makes this struct first and then hands
// out raw pointers into it, so they hold only while parts_ lives. Teardown has two stages:
// WithdrawControl clears the pointers that lead into the control while the control is still there,
// and the destructor then removes the services that the entities needed until the end. A service
// added to the constructor therefore needs its counterpart in one of those two.
struct TPlayerServices::TParts {
  explicit TParts(TGameControl& control)
      : control(&control), entitySlots(control.GetEntityRegistry().GetServices()), scene(control.GetSceneServices()),
        objectMovies(control.GetObjectMovies()), characters(control), interaction(control), texts(control),
        frameClient(control), savegames(control), commands(control), componentTexts(control), platform(control),
        scrollPanes(control), scriptBehaviours(control), scriptDelays(control.GetMainLoop()),
        commandHosts{&commands, &platform, &control.GetGameController(), &control.GetGameClientSDK(),
                     &control.GetSession().actions} {}

  TGameControl* control;  // whose contexts and slots it fills; null once withdrawn
  TEcsServices& entitySlots;  // the control's registry's, which outlives this object
  TGameSceneServices& scene;  // the control's
  TGameObjectMovies& objectMovies;  // the control's
  TGameCharacterServices characters;
  TGameInteractionServices interaction;
  TGameTextServices texts;
  TGameFrameClient frameClient;
  TPlayerSavegames savegames;
  TGameCommandHost commands;
  TGameComponentTexts componentTexts;
  TGamePlatformHost platform;
  TGameScrollPaneHost scrollPanes;
  TScriptBehaviourServices scriptBehaviours;
  TScriptDelayServices scriptDelays;
  TSceneDrawer sceneDrawer{&GetSceneCharacters()};
  // Stays empty when the control has no sound interface.
  std::unique_ptr<TFrameSoundsOnInterface> frameSounds;
  // These three start out empty: the TPlayerServices constructor makes them at their place in the
  // install order, and its destructor resets them in the opposite order.
  std::unique_ptr<TParticleServices> particles;
  std::unique_ptr<TSkeletonServices> skeletons;
  std::unique_ptr<TModelServices> models;
  // This initializer reads the member control, so control has to be declared above it: members are
  // built in declaration order, whatever order the constructor's list has.
  TLuaHosts luaHosts{&platform, &commands, &scrollPanes, &control->GetGameClientSDK(), &objectMovies,
                     &control->GetFontManager(), &control->GetEntityRegistry()};
  TPlayerCommandHosts commandHosts;
};

// Contexts take plain pointers, while slots take theirs through Install. Neither owns what it is
// given; the objects belong to TParts, to the control or to the modules that return them.
TPlayerServices::TPlayerServices(TGameControl& control) : parts_(std::make_unique<TParts>(control)) {
  TParts& parts = *parts_;
  TControlSlots& slots = control.GetSlots();
  TEcsServices& entitySlots = parts.entitySlots;
  TSceneContext& sceneContext = control.GetSceneControl()->GetSceneContext();
  TRunningAnimations& animations = control.GetSession().animations;
  // First in, and last out in the destructor.
  animations.InstallInRegistry(entitySlots);
  InstallCharacterServices(entitySlots);
  control.GetInteraction().GetContext().characters = &GetInteractionCharacters();
  control.GetInteraction().GetContext().animationPictures = &animations.GetPictures();
  InstallTextServices(entitySlots);
  parts.particles = std::make_unique<TParticleServices>(entitySlots);
  parts.skeletons = std::make_unique<TSkeletonServices>();
  parts.models = std::make_unique<TModelServices>();
  // Borrowed from the unique pointers above. WithdrawControl sets both back to null, so that the
  // destructor can free the objects with no pointer to them left here.
  animations.GetServices().skeletons = &parts.skeletons->GetSkeletons();
  animations.GetServices().models = &parts.models->GetModels();
  InstallEntityMovieServices(entitySlots);
  entitySlots.sceneDrawing.Install(&parts.sceneDrawer);
  control.GetTextContext().speakers = &GameTextSpeakers();
  control.GetComponentContext().animations = &animations.GetObjectAnimations();
  control.GetComponentContext().interaction = &control.GetInteraction();
  // One object plays several parts: the scene context's control, the character context's scene and
  // runtime, the component context's runtime and the characterFrames slot. WithdrawControl has to
  // clear all five.
  sceneContext.control = &parts.scene;
  sceneContext.actions = &control.GetSession().actions;
  sceneContext.animations = &animations.GetSceneAnimations();
  control.GetCharacterContext().scene = &parts.scene;
  control.GetComponentContext().runtime = &parts.scene;
  control.GetCharacterContext().runtime = &parts.scene;
  slots.characterFrames.Install(&parts.scene);
  control.GetCharacterContext().control = &parts.characters;
  control.GetCharacterContext().characters = &control.GetSession().roster;
  control.GetCharacterContext().actions = &control.GetSession().actions;
  control.GetCharacterContext().animations = &animations.GetCharacterAnimations();
  // The interaction services are spread in the same way, over the interaction and interface
  // contexts, two slots and, further down, the script hosts.
  control.GetInteraction().GetContext().host = &parts.interaction;
  control.GetInterfaceContext().control = &parts.interaction;
  slots.frameStages.Install(&parts.interaction);
  slots.fieldServices.Install(&parts.interaction);
  control.GetTextContext().control = &parts.texts;
  control.GetTextContext().fonts = &control.GetFontManager();
  sceneContext.savegames = &parts.savegames;
  sceneContext.characters = &GetSceneCharacters();
  slots.savegameFiles.Install(&parts.savegames);
  InstallScrollPaneServices(entitySlots);
  entitySlots.scriptShaderList.Install(&ScriptShaderList());
  control.GetComponentContext().texts = &parts.componentTexts;
  control.GetComponentContext().movies = &parts.objectMovies;
  slots.entityMovies.Install(&parts.objectMovies);
  // There may be no Lua state yet. EngineInit makes these services before it registers the script
  // commands, and calls HandHostsTo itself once a state is there.
  if (lua_State* L = GetLuaState()) HandHostsTo(L);
  ScriptGameHosts() = {&parts.scriptBehaviours, &parts.scriptDelays, &parts.interaction, &parts.objectMovies};
  control.GetComponentContext().behaviours = &parts.scriptBehaviours;
  entitySlots.scriptDrawCalls.Install(&parts.scriptBehaviours);
  // Sound is optional: without an interface the animations are given no sound service.
  if (TSoundInterface* sound = control.GetSoundInterface()) {
    parts.frameSounds = std::make_unique<TFrameSoundsOnInterface>(*sound);
    animations.GetServices().sounds = parts.frameSounds.get();
  }
  // Set last, when the services installed above are in place for the frame client.
  control.GetEngine().client = &parts.frameClient;
}

void TPlayerServices::HandHostsTo(lua_State* L) {
  HandToState(L, &parts_->luaHosts);
  HandToState(L, &parts_->commandHosts);
  // The type is spelled out because deduction would give the platform host's own class rather than
  // TLuaExitHost, the type under which WithdrawControl takes it back.
  HandToState<TLuaExitHost>(L, &parts_->platform);
}

// Clears pointers only; the parts themselves live on until the destructor. EngineShutdown relies
// on this: it calls this method, then destroys the control, and destroys the services after that.
// The first call leaves parts_->control null, so a second one returns without touching the
// control.
void TPlayerServices::WithdrawControl() {
  // Once: the destructor asks again when the control may be gone.
  TGameControl* control = std::exchange(parts_->control, nullptr);
  if (!control) return;
  // The registry and the animations stay with the contexts.
  TCharacterContext& characters = control->GetCharacterContext();
  // The context's animations pointer is left in place on purpose, as are animations and
  // interaction in the component context below.
  characters.control = nullptr;
  characters.scene = nullptr;
  characters.runtime = nullptr;
  characters.characters = nullptr;
  characters.actions = nullptr;
  control->GetInterfaceContext().control = nullptr;
  TComponentContext& components = control->GetComponentContext();
  components.behaviours = nullptr;
  components.texts = nullptr;
  components.runtime = nullptr;
  components.movies = nullptr;
  control->GetInteraction().GetContext().host = nullptr;
  control->GetInteraction().GetContext().characters = nullptr;
  control->GetInteraction().GetContext().animationPictures = nullptr;
  TSceneContext& sceneContext = control->GetSceneControl()->GetSceneContext();
  sceneContext.control = nullptr;
  sceneContext.actions = nullptr;
  sceneContext.animations = nullptr;
  sceneContext.savegames = nullptr;
  TControlSlots& slots = control->GetSlots();
  control->GetEngine().client = nullptr;
  // Assigning an empty value resets the four script hosts together.
  ScriptGameHosts() = {};
  parts_->entitySlots.scriptDrawCalls.Install(nullptr);
  if (lua_State* L = GetLuaState()) {
    // A bare nullptr gives the template nothing to deduce from, so each type is named; they have
    // to match the three that HandHostsTo hands over.
    HandToState<TPlayerCommandHosts>(L, nullptr);
    HandToState<TLuaHosts>(L, nullptr);
    HandToState<TLuaExitHost>(L, nullptr);
  }
  slots.entityMovies.Install(nullptr);
  // The models and skeletons stay until the services go: the animations that go with the control
  // let go of theirs then.
  TAnimationServices& animationServices = control->GetSession().animations.GetServices();
  // Points into frameSounds, which TParts owns and which goes with it.
  animationServices.sounds = nullptr;
  animationServices.models = nullptr;
  animationServices.skeletons = nullptr;
  parts_->entitySlots.scriptShaderList.Install(nullptr);
  UninstallScrollPaneServices(parts_->entitySlots);
  slots.savegameFiles.Install(nullptr);
  control->GetTextContext().control = nullptr;
  // The font manager is the control's own, so this pointer has to go before the control does.
  control->GetTextContext().fonts = nullptr;
  slots.fieldServices.Install(nullptr);
  slots.frameStages.Install(nullptr);
  slots.characterFrames.Install(nullptr);
}

// Removes what WithdrawControl left, from the newest to the oldest. The call at the top does the
// first stage for an owner that has not asked for it; after an earlier withdrawal it has no
// effect.
TPlayerServices::~TPlayerServices() {
  WithdrawControl();
  TEcsServices& entitySlots = parts_->entitySlots;
  // The drawer is a member of TParts, so the slot has to let go of it before parts_ is destroyed.
  entitySlots.sceneDrawing.Install(nullptr);
  UninstallEntityMovieServices(entitySlots);
  // Reset by hand because parts_ is destroyed only after this body ends. Left to that, the three
  // would outlast the text and character services, which were installed before them.
  parts_->models.reset();
  parts_->skeletons.reset();
  parts_->particles.reset();
  UninstallTextServices(entitySlots);
  UninstallCharacterServices(entitySlots);
  // A static call that needs only the slots: the animations object belongs to the control's
  // session, which may be gone by now.
  TRunningAnimations::UninstallFromRegistry(entitySlots);
}
