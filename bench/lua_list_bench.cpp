// Finding an object by name in a link-list array from Lua (list.Door) against the same name in
// a plain Lua table, for arrays of 10, 100 and 1,000 objects with the wanted one last.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <string>

#include "bench/lua_bench_loop.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

class LuaListState {
public:
  explicit LuaListState(int count) {
    db.NewGame();
    hall = db.CreateObject(eScenes, db.GetGameObjectRef(), fGameSceneLinks, false);
    for (int i = 0; i < count; ++i)
      db.CreateObject(eObjects, hall, fSceneObjects, false).SetName(TCharString((i + 1 == count ? std::string("Door") : "Thing" + std::to_string(i)).c_str()));
    SetObjectRefDatabase(&db);
    InitLua(&db, L"", L"", L"");
    PushObjectRef(GetLuaState(), hall);
    lua_setglobal(GetLuaState(), "hall");
  }
  ~LuaListState() {
    CloseLua();
    SetObjectRefDatabase(nullptr);
  }
  TQuenvalineGame db;
  TQelObjRef hall;
};

void RunLoop(benchmark::State& state, const char* body) {
  LuaListState lua(static_cast<int>(state.range(0)));
  RunLuaBenchLoop(state, "local list = hall.SceneObjects local t = {} for _, o in ipairs(list) do t[o.name] = o end local v", body);
}

void BM_LinkArrayName(benchmark::State& state) { RunLoop(state, "v = list.Door"); }
void BM_PlainTableName(benchmark::State& state) { RunLoop(state, "v = t.Door"); }

BENCHMARK(BM_LinkArrayName)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PlainTableName)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
