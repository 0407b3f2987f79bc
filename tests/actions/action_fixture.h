// A real game database with Lua, a fake game control that owns the object tweens, and helpers
// that build actions part by part.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

#include "actions/interpreter.h"
#include "actions/object_tweens.h"
#include "actions/running_actions.h"
#include "base/log.h"
#include "data/game/action_commands.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"
#include "tests/actions/null_game_control.h"

namespace actiontest {

/// One part as a test writes it; unset operands stay at their defaults.
struct TPartSpec {
  int32_t code;
  int32_t number = 0;     // ActionPartInt
  int32_t alt = 0;        // ActionPartAltInt
  int32_t alt2 = 0;       // ActionPartAltInt2
  TQelObjRef link{};      // ActionPartLink
  TQelObjRef altLink{};   // ActionPartAltLink
  std::wstring text{};    // ActionPartString
  bool disabled = false;
};

// Holds the global log level at a chosen value for one scope. saved_ is filled in the initialiser
// list, before the body calls SetLogLevel, so the destructor puts back the level that was in
// force, and nested guards unwind correctly.
class ScopedLogLevel {
public:
  explicit ScopedLogLevel(int level) : saved_(gLogLevel) { SetLogLevel(level); }
  ~ScopedLogLevel() { SetLogLevel(saved_); }

private:
  int saved_;
};

// The fixture is itself the game control that the running actions talk to. Most overrides append a
// line to calls instead of doing anything, so a test can check both which requests were made and
// their order.
class ActionFixture : public TNullGameControl {
public:
  // The database is registered for object references before Lua starts on it, and L can only be
  // fetched once InitLua has run.
  ActionFixture() {
    db.NewGame();
    game = db.GetGameObjectRef();
    SetObjectRefDatabase(&db);
    InitLua(&db, L"/app", L"", L"/support");
    L = GetLuaState();
  }
  // Running actions and the part registries go first, while Lua and the database still exist:
  // Plugin stores references into the Lua registry, which mean nothing after CloseLua.
  ~ActionFixture() {
    actions.ClearActions();
    ClearActionPartRegistries();
    SetActionTrace(false);
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }

  TQuenvaline* GetGameDb() override { return &db; }
  // Tweens are only collected here. Frame does not step them, so a test that needs their progress
  // has to drive tweens itself.
  void AddObjectTween(const TObjectTween& tween) override { tweens.Add(tween); }
  TQelObjRef GetCurrentCharacterData() override { return currentCharacter; }
  TQelObjRef GetCurrentSceneData() override { return currentScene; }
  void FinishCharacterWalks() override { calls.push_back("finish walks"); }
  void ApplyScrollTarget() override { calls.push_back("apply scroll"); }
  void CancelInteraction() override { calls.push_back("cancel interaction"); }
  void ChangeCharacter(const TQelObjRef& character, const TQelObjRef& scene) override {
    calls.push_back("change to " + std::string(character.GetName().CStr()) + " on " + scene.GetName().CStr());
  }
  void SetStoredPoint(const TPoint& point) override {
    calls.push_back("stored point " + std::to_string(point.x) + "," + std::to_string(point.y));
  }

  // Builds a free-standing action and adds its parts in the order of the vector. The numbers and
  // the disabled flag are written for each part, while links and text are written only when the
  // test gave them.
  TQelObjRef Action(const char* name, const std::vector<TPartSpec>& parts) {
    TQelObjRef action = db.CreateObject(eActions, TQelObjRef(), -1, false);
    action.SetName(name);
    for (const TPartSpec& spec : parts) {
      TQelObjRef part = db.CreateObject(eActionParts, action, fActionActionParts, false);
      part.SetInt(fActionPartCommand, spec.code, smAlways);
      part.SetInt(fActionPartInt, spec.number, smAlways);
      part.SetInt(fActionPartAltInt, spec.alt, smAlways);
      part.SetInt(fActionPartAltInt2, spec.alt2, smAlways);
      // A null link is skipped, so the field stays as CreateObject left it.
      if (!spec.link.IsNull()) part.Get()->SetLink(fActionPartLink, spec.link.GetKey(), false);
      if (!spec.altLink.IsNull()) part.Get()->SetLink(fActionPartAltLink, spec.altLink.GetKey(), false);
      if (!spec.text.empty()) part.Get()->SetString(fActionPartString, spec.text, smAlways);
      part.SetBool(fActionPartDisabled, spec.disabled, smAlways);
    }
    return action;
  }
  TQelObjRef Value(const char* name, int32_t number) {
    TQelObjRef value = db.CreateObject(eValues, TQelObjRef(), -1, false);
    value.SetName(name);
    value.SetInt(fValueInt, number, smAlways);
    return value;
  }
  TQelObjRef Condition(const char* name, bool on) {
    TQelObjRef condition = db.CreateObject(eConditions, TQelObjRef(), -1, false);
    condition.SetName(name);
    condition.SetBool(fConditionValue, on, smAlways);
    return condition;
  }
  /// One frame of the main loop's action stages.
  void Frame(int32_t frameMs) {
    actions.RunActions(frameMs, false);
    actions.DeleteActions();
  }
  /// Registers a Lua function, given as an expression, for a plug-in code.
  void Plugin(int32_t code, const std::string& function) {
    // The prefix turns the expression into a chunk that leaves the function on the stack, where
    // luaL_ref pops it and returns its registry key.
    luaL_dostring(L, ("return " + function).c_str());
    SetPluginActionPart(code, luaL_ref(L, LUA_REGISTRYINDEX));
  }

  // Declared before actions and tweens, so it is destroyed after them.
  TQuenvalineGame db;
  TRunningActionsOver actions{*this};
  TQelObjRef game;
  TObjectTweens tweens;
  TQelObjRef currentCharacter, currentScene;
  std::vector<std::string> calls;  // what the actions asked of the game control, in order
  lua_State* L = nullptr;
};

}  // namespace actiontest
