// The game control's frame: engine events, scrolling, animations, texts, actions, sound,
// uploads, tweens and delayed calls, Lua main-loop handlers, the quake and the entity systems.
#include "app/game_control.h"

#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/engine.h"
#include "app/engine_events.h"
#include "app/frame_ticks.h"
#include "app/profile_scope.h"
#include "assets/pictures/preloadqueue.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "ecs/entity_events.h"
#include "ecs/entity_update.h"
#include "ecs/physics_system.h"
#include "graphics/renderer.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "platform/store/game_client_sdk.h"
#include "scene/entity_owner.h"
#include "scene/scene.h"
#include "script/binding/script_frame_calls.h"
#include "sound/soundinterface.h"

#include <lua.hpp>

// Advances the running game by one frame and hands queued engine events to the Lua handlers.
// MainLoop drives it: events first, then animations, characters, texts, actions, sound and tweens,
// then the Lua and script handlers, and last the entities and behaviours. pauseEngineUpdate holds
// back scrolling, animations, texts and tweens, pauseMainLoops only the handlers; actions, sound
// and entities go on under either. ShowCursorForm runs a second time when an action gives input
// back to the player.
void TGameControl::EngineEventHandler(const TString& name, const TString& data) {
  for (const std::string& handler : GetLuaHandlers().GetEngineEventHandlers()) {
    SetCurrentHookName(L"EngineEventHandler");
    TCommandValue nameValue, dataValue;
    nameValue.SetString(name);
    dataValue.SetString(data);
    CallLuaHook(handler, {&nameValue, &dataValue}, {});
  }
}

void TGameControl::ShowCursorForm() {
  TFrameStages* stages = GetSlots().frameStages.Find();
  if (stages && (stages->IsDialogChoiceHighlighted() || stages->HasInteractionTarget()))
    GetCursorControl().SetActive();
  else
    GetCursorControl().SetInactive();
}

void TGameControl::MainLoop() {
  const int32_t delta = mainLoop_.NextFrameTime();
  // During the intro wait the events aren't taken, so they stay queued for the first frame after
  // it.
  if (IsIntroWait()) return;
  // Taken whole: an event that a handler queues waits for the next frame.
  for (const TEngineEvent& event : engineEvents_.Take()) EngineEventHandler(event.name, event.data);
  // Read after the event handlers have run and then kept, so a handler above can still pause this
  // frame, while a change made by a later step counts from the next one.
  const bool paused = GetEngine().pauseEngineUpdate;
  TGScene* scene = sceneControl_.GetCurrentScene();
  TFrameStages* stages = GetSlots().frameStages.Find();
  if (!paused) {
    scroller_.UpdateScroll(delta);
    {
      TProfileScope section(GetEngine().debugger.get(), pcLogic, "Animations");
      GetSession().animations.UpdateAnimations(delta);
    }
    if (stages && !scene->IsMenu()) stages->UpdateCharacters(delta);
  }
  ShowCursorForm();
  if (!paused) {
    TProfileScope section(GetEngine().debugger.get(), pcLogic, "Texts");
    GetSession().texts.UpdateTexts(delta);
  }

  TCursorControl& cursor = GetCursorControl();
  // OnMouseMove stops early while interaction is off, so what lies under the cursor may be out of
  // date. If the actions switch interaction on, the last position is replayed below, and the hover
  // and cursor form are right without waiting for the mouse to move.
  const bool interactionBefore = cursor.interaction;
  GetSession().actions.RunActions(delta, false);
  {
    TProfileScope section(GetEngine().debugger.get(), pcLogic, "DeleteActions");
    GetSession().actions.DeleteActions();
  }
  if (!interactionBefore && cursor.interaction) {
    OnMouseMove(GetLastCursorPosition());
    ShowCursorForm();
  }
  if (!paused) {
    scroller_.ScrollAtCursorEdge(delta);
    // The scene is asked for again instead of using `scene`: the actions run since then may have
    // changed it.
    sceneControl_.GetCurrentScene()->UpdateHintFade(delta);
  }
  if (TSoundInterface* sound = GetSoundInterface()) {
    TProfileScope section(GetEngine().debugger.get(), pcLogic, "Sound");
    sound->Update();
  }
  if (gRenderer) {
    if (TPicturePreloadQueue* queue = gRenderer->GetPreloadQueue()) queue->TakeDone();
    if (mainLoop_.SpriteCountChanged(gRenderer->GetSpriteCacheUsage())) gRenderer->TrimSpriteCache();
  }
  if (!paused) {
    TProfileScope section(GetEngine().debugger.get(), pcLogic, "Tweens");
    mainLoop_.UpdateCallbackTweens(delta);
    objectTweens_.Update(static_cast<float>(delta));
    mainLoop_.UpdateVariablesAndDelays(delta);
  }
  std::vector<std::string>& handlers = GetLuaHandlers().GetMainLoopHandlers();
  if (!handlers.empty() && !GetEngine().pauseMainLoops) {
    SetCurrentHookName(L"MainLoop");
    // A handler may register or remove handlers: the size is read again each step.
    for (size_t i = 0; i < handlers.size(); ++i) {
      // Each handler starts with an empty Lua stack, whatever the one before it left there.
      if (lua_State* L = GetLuaState()) lua_settop(L, 0);
      CallLuaHook(handlers[i], {}, {});
    }
  }
  // The script language's Qel.MainLoop pauses with the Lua handlers.
  if (!GetEngine().pauseMainLoops) CallScriptMainLoop();
  GetGameClientSDK().RunFrame();
  // The quake fields are read after the actions and handlers, so a quake they start or stop shows
  // in this same frame.
  const TQelObjRef game = game_->GetGameObjectRef();
  const TPoint quake = mainLoop_.UpdateQuake(game.GetBool(fGameQuake), game.GetInt(fGameQuakeSpeed),
                                             game.GetInt(fGameQuakeForceX), game.GetInt(fGameQuakeForceY), delta);
  const int32_t shake[2] = {quake.x, quake.y};
  UpdateEntities(GetEntityRegistry(), GetPhysicsSystem(), delta, shake);
  // The behaviours of every running scene, object, character, button and interface.
  int32_t frameMs = delta;
  BroadcastEntityEvent<AuxiliaryEvent>(GetEntityRegistry(), &frameMs);
  // This stands outside the pause checks: behaviours get the frame's full delta even while the
  // engine update is paused.
  GetGameBehaviours().ForEach([delta](TCountedBehaviour& behaviour) { behaviour.Update(delta); });
}
