// Reading and writing an object field from Lua against a plain Lua table field, 100,000
// accesses per run in one state.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "bench/lua_bench_loop.h"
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
  // The order matters: the scene needs the game, and PushObjectRef needs the state that InitLua
  // sets up. The global hall is what the prelude in RunLoop picks up.
  LuaBenchState() {
    db.NewGame();
    hall = db.CreateObject(eScenes, db.GetGameObjectRef(), fGameSceneLinks, false);
    SetObjectRefDatabase(&db);
    InitLua(&db, L"", L"", L"");
    PushObjectRef(GetLuaState(), hall);
    lua_setglobal(GetLuaState(), "hall");
  }
  // Lua is closed while the database is still alive and registered; db itself is destroyed after
  // this body.
  ~LuaBenchState() {
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }
  TQuenvalineGame db;
  TQelObjRef hall;
};

void RunLoop(benchmark::State& state, const char* body) {
  LuaBenchState lua;
  // The hall on the right is still the global, since Lua's new locals come into scope after the
  // statement. From then on the body reaches all four names as upvalues, with no global lookup in
  // the measured accesses.
  RunLuaBenchLoop(state, "local t, hall, id, v = {MusicVolume = 1}, hall, VSceneMusicVolume", body);
}

void BM_TableFieldRead(benchmark::State& state) { RunLoop(state, "v = t.MusicVolume"); }
void BM_ObjectFieldRead(benchmark::State& state) { RunLoop(state, "v = hall.MusicVolume"); }
// Takes the field by its id instead of its name, at the price of a method lookup and a call.
void BM_ObjectGetInt(benchmark::State& state) { RunLoop(state, "v = hall:getInt(id)"); }
// Other kinds of value: a flag, a link (the linked object's userdata) and a path (a new string).
void BM_ObjectBoolRead(benchmark::State& state) { RunLoop(state, "v = hall.ContinueMusic"); }
void BM_ObjectLinkRead(benchmark::State& state) { RunLoop(state, "v = hall.Cursor"); }
void BM_ObjectPathRead(benchmark::State& state) { RunLoop(state, "v = hall.BackgroundMusic"); }
// i is the loop's counter, 1 to 100000, so no write repeats the value stored just before it.
void BM_TableFieldWrite(benchmark::State& state) { RunLoop(state, "t.MusicVolume = i"); }
void BM_ObjectFieldWrite(benchmark::State& state) { RunLoop(state, "hall.MusicVolume = i"); }
void BM_ObjectSetValue(benchmark::State& state) { RunLoop(state, "hall:setValue(id, i)"); }

// An iteration is 100,000 accesses, so a reported 1 ms means 10 ns for each, loop overhead
// included.
BENCHMARK(BM_TableFieldRead);
BENCHMARK(BM_ObjectFieldRead);
BENCHMARK(BM_ObjectGetInt);
BENCHMARK(BM_ObjectBoolRead);
BENCHMARK(BM_ObjectLinkRead);
BENCHMARK(BM_ObjectPathRead);
BENCHMARK(BM_TableFieldWrite);
BENCHMARK(BM_ObjectFieldWrite);
BENCHMARK(BM_ObjectSetValue);

}  // namespace
