// Reading and writing an object field from Lua against a plain Lua table field, 100,000
// accesses per run in one state.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

class LuaBenchState {
public:
  LuaBenchState() {
    db.NewGame();
    hall = db.CreateObject(eScenes, db.GetGameObjectRef(), fGameSceneLinks, false);
    SetObjectRefDatabase(&db);
    InitLua(&db, L"", L"", L"");
    PushObjectRef(GetLuaState(), hall);
    lua_setglobal(GetLuaState(), "hall");
  }
  ~LuaBenchState() {
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }
  TQuenvalineGame db;
  TQelObjRef hall;
};

void RunLoop(benchmark::State& state, const char* body) {
  LuaBenchState lua;
  lua_State* L = GetLuaState();
  const std::string code = std::string("local t, hall, id, v = {MusicVolume = 1}, hall, VSceneMusicVolume\n"
                                       "return function() for i = 1, 100000 do ") + body + " end end";
  if (luaL_loadstring(L, code.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK) {
    state.SkipWithError(lua_tostring(L, -1));
    return;
  }
  for (auto _ : state) {
    lua_pushvalue(L, -1);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(L, -1));
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_TableFieldRead(benchmark::State& state) { RunLoop(state, "v = t.MusicVolume"); }
void BM_ObjectFieldRead(benchmark::State& state) { RunLoop(state, "v = hall.MusicVolume"); }
void BM_ObjectGetInt(benchmark::State& state) { RunLoop(state, "v = hall:getInt(id)"); }
void BM_TableFieldWrite(benchmark::State& state) { RunLoop(state, "t.MusicVolume = i"); }
void BM_ObjectFieldWrite(benchmark::State& state) { RunLoop(state, "hall.MusicVolume = i"); }
void BM_ObjectSetValue(benchmark::State& state) { RunLoop(state, "hall:setValue(id, i)"); }

BENCHMARK(BM_TableFieldRead);
BENCHMARK(BM_ObjectFieldRead);
BENCHMARK(BM_ObjectGetInt);
BENCHMARK(BM_TableFieldWrite);
BENCHMARK(BM_ObjectFieldWrite);
BENCHMARK(BM_ObjectSetValue);

}  // namespace
