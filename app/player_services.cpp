// Which implementation serves which slot while a game runs, and the order they come and go in.
#include "app/player_services.h"

#include "actions/action_game_control.h"
#include "actions/action_services.h"
#include "actions/animation/animation_services.h"
#include "actions/animation/animation_slots.h"
#include "actions/animation/frame_sounds.h"
#include "app/frame_pump.h"
#include "app/game_character_services.h"
#include "app/game_command_host.h"
#include "app/game_component_texts.h"
#include "app/game_control.h"
#include "app/game_controllers.h"
#include "app/game_frame_client.h"
#include "app/game_interaction_services.h"
#include "app/game_object_movies.h"
#include "app/game_platform_host.h"
#include "app/game_scene_services.h"
#include "app/game_text_services.h"
#include "app/particle_services.h"
#include "app/savegame_services.h"
#include "app/script_behaviour_services.h"
#include "app/script_delay_services.h"
#include "app/scroll_pane_services.h"
#include "app/model_services.h"
#include "app/skeleton_services.h"
#include "commands/player/player_command_hosts.h"
#include "commands/player/shader_commands.h"
#include "ecs/draw_services.h"
#include "ecs/shader_list.h"
#include "lua/lua_hosts.h"
#include "lua/lua_state.h"
#include "scene/characters/character_services.h"
#include "scene/component_movie.h"
#include "scene/objects/object_host.h"
#include "scene/scene_drawing.h"
#include "scene/texts/text_host.h"
#include "scene/texts/text_services.h"

// Holds every implementation that needs the game control. The slots and the Lua hosts keep plain
// pointers to these members, so the struct must stay at one address while they are installed; the
// owner keeps it on the heap for that.
struct TPlayerServices::TParts {
  explicit TParts(TGameControl& control)
      : scene(control), characters(control), interaction(control), texts(control), frameClient(control),
        savegames(control), commands(control), componentTexts(control), objectMovies(control), platform(control),
        scriptBehaviours(control), scriptDelays(control),
        commandHosts{&commands, &platform, &control.GetGameController()} {}

  TGameSceneServices scene;
  TGameCharacterServices characters;
  TGameInteractionServices interaction;
  TGameTextServices texts;
  TGameFrameClient frameClient;
  TPlayerSavegames savegames;
  TGameCommandHost commands;
  TGameComponentTexts componentTexts;
  TGameObjectMovies objectMovies;
  TGamePlatformHost platform;
  TScriptBehaviourServices scriptBehaviours;
  TScriptDelayServices scriptDelays;
  // Stays empty when the control has no sound interface.
  std::unique_ptr<TFrameSoundsOnInterface> frameSounds;
  // Built from the addresses of platform and commands, like commandHosts below. Members are
  // constructed in the order they are declared, so keep both hosts after the services they point
  // to.
  TLuaHosts luaHosts{&platform, &commands};
  TPlayerCommandHosts commandHosts;
};

// Installs first the services that don't take the control, then the slots served by the parts.
// What is added here needs its counterpart in WithdrawControl or in the destructor, or its slot
// would keep a pointer to a deleted part.
TPlayerServices::TPlayerServices(TGameControl& control) : parts_(std::make_unique<TParts>(control)) {
  TParts& parts = *parts_;
  RunningActionServices().control = &control;
  InstallAnimationServices();
  InstallCharacterServices();
  InstallTextServices();
  InstallParticleServices();
  InstallSkeletonServices();
  InstallModelServices();
  InstallEntityMovieServices();
  gSceneDrawing.Install(&GetSceneDrawer());
  gCharacterAnimations.Install(&parts.characters);
  gTextSpeakers.Install(&parts.texts);
  gObjectInteraction.Install(&control.GetInteraction());
  gSceneGameControl.Install(&parts.scene);
  gSceneRuntime.Install(&parts.scene);
  gCharacterFrames.Install(&parts.scene);
  gCharacterGameControl.Install(&parts.characters);
  gInteractionHost.Install(&parts.interaction);
  gInterfaceGameControl.Install(&parts.interaction);
  gFrameStages.Install(&parts.interaction);
  gGameFieldServices.Install(&parts.interaction);
  gTextGameControl.Install(&parts.texts);
  gSavegameStore.Install(&parts.savegames);
  gSavegameFiles.Install(&parts.savegames);
  InstallScrollPaneServices(control);
  gScriptShaderList.Install(&ScriptShaderList());
  gComponentTexts.Install(&parts.componentTexts);
  gObjectMovieHost.Install(&parts.objectMovies);
  gEntityMoviePlayer.Install(&parts.objectMovies);
  // There may be no Lua state yet; HandHostsTo can hand the hosts to one later, once the parts
  // exist.
  if (lua_State* L = GetLuaState()) HandHostsTo(L);
  gScriptBehaviourHost.Install(&parts.scriptBehaviours);
  gBehaviourFactory.Install(&parts.scriptBehaviours);
  gScriptDrawCalls.Install(&parts.scriptBehaviours);
  gScriptDelayHost.Install(&parts.scriptDelays);
  // The frame sounds keep to this sound interface, so they are made only when there is one;
  // otherwise the animations' sounds pointer is not set here.
  if (TSoundInterface* sound = control.GetSoundInterface()) {
    parts.frameSounds = std::make_unique<TFrameSoundsOnInterface>(*sound);
    RunningAnimationServices().sounds = parts.frameSounds.get();
  }
  // Comes last, so the frame client is put to use only when all the slots above are filled.
  // WithdrawControl takes it away first for the same reason.
  SetFrameClient(&parts.frameClient);
}

// The state receives pointers, not copies, so they have to be withdrawn before the parts are
// deleted.
void TPlayerServices::HandHostsTo(lua_State* L) {
  HandToState(L, &parts_->luaHosts);
  HandToState(L, &parts_->commandHosts);
}

// Undoes the control's share of the constructor, largely in reverse. Character animations, text
// speakers, object interaction and scene drawing stay installed until the destructor. The
// destructor calls this whether or not it ran before, so each step must bear being repeated.
void TPlayerServices::WithdrawControl() {
  SetFrameClient(nullptr);
  gScriptDelayHost.Install(nullptr);
  gScriptDrawCalls.Install(nullptr);
  gBehaviourFactory.Install(nullptr);
  gScriptBehaviourHost.Install(nullptr);
  if (lua_State* L = GetLuaState()) {
    // The host type is written out because a bare nullptr gives the template nothing to deduce it
    // from.
    HandToState<TPlayerCommandHosts>(L, nullptr);
    HandToState<TLuaHosts>(L, nullptr);
  }
  gEntityMoviePlayer.Install(nullptr);
  gObjectMovieHost.Install(nullptr);
  gComponentTexts.Install(nullptr);
  // The frame sounds object lives on in the parts until the destructor ends, but animations can't
  // reach it from here on.
  RunningAnimationServices().sounds = nullptr;
  gScriptShaderList.Install(nullptr);
  UninstallScrollPaneServices();
  gSavegameFiles.Install(nullptr);
  gSavegameStore.Install(nullptr);
  gTextGameControl.Install(nullptr);
  gGameFieldServices.Install(nullptr);
  gFrameStages.Install(nullptr);
  gInterfaceGameControl.Install(nullptr);
  gInteractionHost.Install(nullptr);
  gCharacterGameControl.Install(nullptr);
  gCharacterFrames.Install(nullptr);
  gSceneRuntime.Install(nullptr);
  gSceneGameControl.Install(nullptr);
  RunningActionServices().control = nullptr;
}

// The body runs before parts_ is destroyed, so every slot that points into the parts is emptied
// while its target still exists.
TPlayerServices::~TPlayerServices() {
  WithdrawControl();
  gObjectInteraction.Install(nullptr);
  gTextSpeakers.Install(nullptr);
  gCharacterAnimations.Install(nullptr);
  gSceneDrawing.Install(nullptr);
  // The services go in exactly the reverse of the order they were installed: entity movies,
  // installed last, leave first, and animation, installed first, leaves last. A new pair should
  // keep to this, so that a service can rely on those installed before it.
  UninstallEntityMovieServices();
  UninstallModelServices();
  UninstallSkeletonServices();
  UninstallParticleServices();
  UninstallTextServices();
  UninstallCharacterServices();
  UninstallAnimationServices();
}
