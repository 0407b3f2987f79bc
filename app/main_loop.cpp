// The game's frame: engine events, scrolling, animations, texts, actions, sound, uploads,
// tweens and delayed calls, Lua main-loop handlers, the quake and the entity systems.
#include "app/main_loop.h"

#include "actions/animation/running_animations.h"
#include "actions/running_actions.h"
#include "app/cursor_control.h"
#include "app/engine_events.h"
#include "app/engine.h"
#include "app/frame_ticks.h"
#include "app/game_control.h"
#include "app/profile_scope.h"
#include "assets/pictures/preloadqueue.h"
#include "commands/command_value.h"
#include "commands/lua_hook.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "ecs/entity_update.h"
#include "graphics/renderer.h"
#include "lua/lua_assignment.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "platform/store/game_client_sdk.h"
#include "scene/scene.h"
#include "script/binding/script_frame_calls.h"
#include "sound/soundinterface.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kLongestFrameMs = 299;
constexpr int32_t kStallFrameMs = 50;

void ClearLuaStack() {
  if (lua_State* L = GetLuaState()) lua_settop(L, 0);
}

void ReleaseLuaReference(int function) {
  if (lua_State* L = GetLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, function);
}

// Runs the due entries of one delayed list; entries added while it runs wait for the next frame.
template <class TPayload, class TRun>
void RunDueCalls(std::vector<TDelayedCall<TPayload>>& list, double frameMs, TRun&& run) {
  size_t count = list.size();
  for (size_t i = 0; i < count && i < list.size();) {
    list[i].remainingMs -= frameMs;
    if (list[i].remainingMs > 0) {
      ++i;
      continue;
    }
    TPayload payload = list[i].payload;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    --count;
    run(payload);
  }
}

}  // namespace

TMainLoop::~TMainLoop() { Clear(); }

int32_t TMainLoop::NextFrameTime() {
  if (!started_) {
    lastTick_ = FrameTicks();
    started_ = true;
  }
  const uint32_t now = FrameTicks();
  delta_ = static_cast<int32_t>(now - lastTick_);
  lastTick_ = FrameTicks();
  if (delta_ > kLongestFrameMs) delta_ = kStallFrameMs;
  return delta_;
}

bool TMainLoop::AddLuaTween(const TTween& tween, const std::string& name) {
  int assignment = LUA_NOREF;
  if (name.find('.') != std::string::npos && (assignment = CompileLuaAssignment(name)) == LUA_NOREF) return false;
  std::erase_if(luaTweens_, [&](const TLuaVariableTween& entry) {
    if (entry.name != name) return false;
    ReleaseLuaReference(entry.assignment);
    return true;
  });
  luaTweens_.push_back({tween, name, assignment});
  return true;
}

void TMainLoop::AddLuaCallbackTween(const TTween& tween, int function) { callbackTweens_.push_back({tween, function}); }

void TMainLoop::AddDelayedLuaString(const std::string& code, double delayMs) { delayedStrings_.push_back({delayMs, code}); }

void TMainLoop::AddDelayedLuaFunction(int function, double delayMs) { delayedFunctions_.push_back({delayMs, function}); }

void TMainLoop::AddDelayedScriptCallback(TScriptCallback& callback, double delayMs) {
  callback.Incref();
  delayedCallbacks_.push_back({delayMs, &callback});
}

void TMainLoop::UpdateCallbackTweens(int32_t frameMs) {
  const float dt = static_cast<float>(frameMs);
  for (size_t i = 0; i < callbackTweens_.size();) {
    TLuaCallbackTween& entry = callbackTweens_[i];
    entry.tween.Update(dt);
    bool ran = false;
    if (lua_State* L = GetLuaState()) {
      lua_settop(L, 0);
      lua_pushnumber(L, entry.tween.value);
      ran = RunLuaReference(entry.function, 1);
    }
    if (ran && !callbackTweens_[i].tween.IsFinished()) {
      ++i;
      continue;
    }
    ReleaseLuaReference(callbackTweens_[i].function);
    callbackTweens_.erase(callbackTweens_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TMainLoop::UpdateVariablesAndDelays(int32_t frameMs) {
  const float dt = static_cast<float>(frameMs);
  lua_State* L = GetLuaState();
  if (L) lua_settop(L, 0);
  std::vector<TLuaAssignment> dotted;
  // By index: a global's metamethod may start a tween and grow the list.
  for (size_t i = 0; i < luaTweens_.size(); ++i) {
    TLuaVariableTween& entry = luaTweens_[i];
    entry.tween.Update(dt);
    if (!L) continue;
    if (entry.assignment != LUA_NOREF) {
      dotted.push_back({entry.assignment, entry.tween.value});
    } else {
      lua_pushnumber(L, entry.tween.value);
      lua_setglobal(L, entry.name.c_str());
    }
  }
  // Together: one protected call for all of them.
  RunLuaAssignments(dotted);
  std::erase_if(luaTweens_, [](const TLuaVariableTween& entry) {
    if (!entry.tween.IsFinished()) return false;
    ReleaseLuaReference(entry.assignment);
    return true;
  });
  const double ms = static_cast<double>(frameMs);
  RunDueCalls(delayedStrings_, ms, [](const std::string& code) {
    ClearLuaStack();
    if (GetLuaState()) RunLuaCode(code);
  });
  RunDueCalls(delayedCallbacks_, ms, [](TScriptCallback* callback) {
    callback->Invoke();
    callback->Deref();
  });
  RunDueCalls(delayedFunctions_, ms, [](int function) {
    ClearLuaStack();
    if (GetLuaState()) RunLuaReference(function, 0);
    ReleaseLuaReference(function);
  });
}

void TMainLoop::Clear() {
  for (const TLuaCallbackTween& entry : callbackTweens_) ReleaseLuaReference(entry.function);
  for (const auto& entry : delayedFunctions_) ReleaseLuaReference(entry.payload);
  for (const auto& entry : delayedCallbacks_) entry.payload->Deref();
  for (const TLuaVariableTween& entry : luaTweens_) ReleaseLuaReference(entry.assignment);
  callbackTweens_.clear();
  delayedFunctions_.clear();
  delayedCallbacks_.clear();
  luaTweens_.clear();
  delayedStrings_.clear();
}

TPoint TMainLoop::UpdateQuake(bool quake, int32_t speed, int32_t forceX, int32_t forceY, int32_t frameMs) {
  if (!quake) {
    quakeOffset_ = TPoint();
    return quakeOffset_;
  }
  quakeCounter_ += frameMs;
  if (quakeCounter_ > speed) {
    quakeOffset_ = TPoint();
    if (forceX >= 1) quakeOffset_.x = std::rand() % (2 * forceX) - forceX;
    if (forceY >= 1) quakeOffset_.y = std::rand() % (2 * forceY) - forceY;
    quakeCounter_ = 0;
  }
  return quakeOffset_;
}

bool TMainLoop::SpriteCountChanged(int32_t count) {
  if (count == spriteCount_) return false;
  spriteCount_ = count;
  return true;
}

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
  if (IsIntroWait()) return;
  // Taken whole: an event that a handler queues waits for the next frame.
  for (const TEngineEvent& event : engineEvents_.Take()) EngineEventHandler(event.name, event.data);
  const bool paused = GetEngine().pauseEngineUpdate;
  TGScene* scene = sceneControl_.GetCurrentScene();
  TFrameStages* stages = GetSlots().frameStages.Find();
  if (!paused) {
    scroller_.UpdateScroll(delta);
    {
      TProfileScope section(GetEngine().debugger.get(), pcLogic, "Animations");
      UpdateAnimations(delta);
    }
    if (stages && !scene->IsMenu()) stages->UpdateCharacters(delta);
  }
  ShowCursorForm();
  if (!paused) {
    TProfileScope section(GetEngine().debugger.get(), pcLogic, "Texts");
    texts_.UpdateTexts(delta);
  }

  TCursorControl& cursor = GetCursorControl();
  const bool interactionBefore = cursor.interaction;
  RunActions(delta, false);
  {
    TProfileScope section(GetEngine().debugger.get(), pcLogic, "DeleteActions");
    DeleteActions();
  }
  if (!interactionBefore && cursor.interaction) {
    OnMouseMove(GetLastCursorPosition());
    ShowCursorForm();
  }
  if (!paused) {
    ScrollAtCursorEdge(delta);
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
      ClearLuaStack();
      CallLuaHook(handlers[i], {}, {});
    }
  }
  // The script language's Qel.MainLoop pauses with the Lua handlers.
  if (!GetEngine().pauseMainLoops) CallScriptMainLoop();
  GetGameClientSDK().RunFrame();
  const TQelObjRef game = game_->GetGameObjectRef();
  const TPoint quake = mainLoop_.UpdateQuake(game.GetBool(fGameQuake), game.GetInt(fGameQuakeSpeed),
                                             game.GetInt(fGameQuakeForceX), game.GetInt(fGameQuakeForceY), delta);
  const int32_t shake[2] = {quake.x, quake.y};
  UpdateEntities(delta, shake);
  GetGameBehaviours().ForEach([delta](TCountedBehaviour& behaviour) { behaviour.Update(delta); });
}
