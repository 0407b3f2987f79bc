// A game database with a few named objects and the engine's Lua state built for it.
#pragma once

#include <gtest/gtest.h>
#include <lua.hpp>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/log.h"
#include "data/eventhandler.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "lua/lua_object.h"
#include "lua/lua_limits.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/support.h"

namespace luatest {

/// Sets the log level for a scope.
class ScopedLogLevel {
public:
  explicit ScopedLogLevel(int level) : saved_(gLogLevel) { SetLogLevel(level); }
  ~ScopedLogLevel() { SetLogLevel(saved_); }

private:
  int saved_;
};

/// The script time limit for one scope, the default again after it.
class ScopedTimeLimit {
public:
  explicit ScopedTimeLimit(int ms) { SetLuaTimeLimitMs(ms); }
  ~ScopedTimeLimit() { SetLuaTimeLimitMs(kDefaultLuaTimeLimitMs); }
  ScopedTimeLimit(const ScopedTimeLimit&) = delete;
  ScopedTimeLimit& operator=(const ScopedTimeLimit&) = delete;
};

/// Whether any logged line contains the text.
inline bool Logged(const testsupport::TLogCapture& log, const std::string& text) {
  return log.Bytes().find(text) != std::string::npos;
}

/// Debian's lua5.3 running the script as the chunk of that name, and writing out the global
/// result: the reference of what the engine's state gives.
inline testsupport::CommandResult RunInLua53(const std::string& script, const std::string& chunk) {
  testsupport::TempDir dir;
  const std::string file = dir.File(chunk + ".lua");
  testsupport::WriteFileBytes(file, script);
  return testsupport::RunCommand("lua5.3 -e \"load(io.open('" + file + "'):read('a'), '=" + chunk +
                                 "')() io.write(result)\"");
}

/// Records the fields its observed objects report changed.
class TFieldCounter final : public TEventHandlerInterface {
public:
  void OnFieldChanged(int fieldId, TQuenvalineObject*) override { fields.push_back(fieldId); }
  std::vector<int> fields;
};

// Scenes[Hall] holds Door, Window and a second Door; the game's current scene is Hall; Door
// owns the animation Swing; a condition, a text, a particle and a block stand alone.
class LuaGameFixture {
public:
  explicit LuaGameFixture(const TString& appDir = L"/app/dir") {
    db.NewGame();
    TQelObjRef game = db.GetGameObjectRef();
    hall = db.CreateObject(eScenes, game, fGameSceneLinks, false);
    hall.SetName("Hall");
    door = AddObject("Door");
    window = AddObject("Window");
    secondDoor = AddObject("Door");
    game.SetLink(fGameCurrentScene, hall, false);
    animation = db.CreateObject(eAnimations, door, fObjectAnimations, false);
    animation.SetName("Swing");
    condition = db.CreateObject(eConditions, TQelObjRef(), -1, false);
    text = db.CreateObject(eTexts, TQelObjRef(), -1, false);
    particle = db.CreateObject(eParticles, TQelObjRef(), -1, false);
    block = db.CreateObject(eBlocks, TQelObjRef(), -1, false);
    SetObjectRefDatabase(&db);
    InitLua(&db, appDir, L"", L"/support");
    L = GetLuaState();
  }
  ~LuaGameFixture() {
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }

  /// Runs a chunk; the error text, or "" when it ran.
  std::string Run(const std::string& code) {
    std::string error;
    if (luaL_loadbuffer(L, code.data(), code.size(), "test") != LUA_OK || lua_pcall(L, 0, 0, 0) != LUA_OK) {
      error = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
      lua_pop(L, 1);
    }
    return error;
  }
  /// Runs a chunk that must run cleanly; a failure shows the error and the chunk.
  void Check(const std::string& code) {
    const std::string error = Run(code);
    if (!error.empty()) ADD_FAILURE() << error << "\nin:" << code;
  }
  /// A chunk and a piece of the error it must raise.
  struct TErrorCase {
    std::string code;
    std::string error;
  };
  /// Each chunk must fail with an error that holds its piece.
  void CheckErrors(std::initializer_list<TErrorCase> cases) {
    for (const TErrorCase& c : cases) {
      const std::string error = Run(c.code);
      if (error.find(c.error) == std::string::npos) ADD_FAILURE() << c.code << " raised \"" << error << "\", not " << c.error;
    }
  }
  void SetGlobal(const char* name, const TQelObjRef& object) {
    PushObjectRef(L, object);
    lua_setglobal(L, name);
  }

  TQuenvalineGame db;
  TQelObjRef hall, door, window, secondDoor, animation, condition, text, particle, block;
  lua_State* L = nullptr;

private:
  TQelObjRef AddObject(const char* name) {
    TQelObjRef object = db.CreateObject(eObjects, hall, fSceneObjects, false);
    object.SetName(name);
    return object;
  }
};

}  // namespace luatest
