// getObject("(0,3)") and getTime() through their command entries beside hand-written Lua C
// functions doing the same look-up and push, each called from Lua in the same state. The
// counters give the heap blocks (C++ and Lua) each call takes.
#include <benchmark/benchmark.h>

// The counting operator new below hands out malloc's blocks, which GCC takes for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <lua.hpp>

#include <cstdlib>
#include <new>

#include "base/clock.h"
#include "commands/script_commands.h"
#include "data/game/game_database.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "lua/lua_object.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

// Each benchmark iteration runs a compiled Lua loop of 1,000 calls, and the heap blocks taken are
// divided by the calls made. Two process-wide counters are behind the figures: the replaced
// operator new raises one, an allocator hooked into the Lua state the other. The state object
// comes first, since it registers the globals the loop calls, and the counters are zeroed after
// the loop is compiled.
size_t gCxxAllocations = 0;
size_t gLuaAllocations = 0;
lua_Alloc gLuaAlloc = nullptr;
void* gLuaAllocData = nullptr;

void* CountingLuaAlloc(void* ud, void* block, size_t oldSize, size_t newSize) {
  // For a new block Lua passes null and oldSize holds a type tag, not a size, hence the separate
  // null test. Growing from 32 to 64 bytes counts once; shrinking and freeing do not count.
  if (newSize > 0 && (!block || newSize > oldSize)) ++gLuaAllocations;
  return gLuaAlloc(ud, block, oldSize, newSize);
}

TStopWatch gHandWatch;

int HandGetObject(lua_State* L) {
  TQelObjRef handle;
  ParseObjectRefText(FromUTF8(luaL_checkstring(L, 1)), handle, true);
  PushObjectRef(L, handle);
  return 1;
}

int HandGetTime(lua_State* L) {
  lua_pushinteger(L, gHandWatch.Time());
  return 1;
}

class CommandsBenchState {
public:
  CommandsBenchState() {
    db.NewGame();
    for (int i = 0; i < 4; ++i) db.CreateObject(eCharacters, db.GetGameObjectRef(), fGameCharacterLinks, false);
    RegisterScriptCommands(&db, L"", L"", L"");
    L = GetLuaState();
    lua_register(L, "handGetObject", HandGetObject);
    lua_register(L, "handGetTime", HandGetTime);
    gLuaAlloc = lua_getallocf(L, &gLuaAllocData);
    // Blocks made before this point stay valid, as the counting function forwards to the allocator
    // just saved, with its own user data.
    lua_setallocf(L, CountingLuaAlloc, gLuaAllocData);
  }
  ~CommandsBenchState() {
    // The saved allocator returns before the commands shut down; db, a member, is destroyed only
    // after this body.
    lua_setallocf(L, gLuaAlloc, gLuaAllocData);
    ShutdownScriptCommands();
  }
  TQuenvalineGame db;
  lua_State* L = nullptr;
};

// A Lua loop of 1,000 calls of the expression, per benchmark iteration.
void RunLuaLoop(benchmark::State& state, const char* call) {
  CommandsBenchState bench;
  const std::string code = std::string("local n = 0 for i = 1, 1000 do local v = ") + call + " n = n + 1 end";
  if (luaL_loadstring(bench.L, code.c_str()) != LUA_OK) {
    state.SkipWithError("chunk does not load");
    return;
  }
  // luaL_ref pops the function into the registry; each iteration pushes it again because lua_pcall
  // consumes it.
  const int chunk = luaL_ref(bench.L, LUA_REGISTRYINDEX);
  gCxxAllocations = gLuaAllocations = 0;
  for (auto _ : state) {
    lua_rawgeti(bench.L, LUA_REGISTRYINDEX, chunk);
    if (lua_pcall(bench.L, 0, 0, 0) != LUA_OK) {
      state.SkipWithError(lua_tostring(bench.L, -1));
      return;
    }
  }
  // Three iterations are 3,000 calls, so 6,000 blocks would read as 2 per call.
  const double calls = static_cast<double>(state.iterations()) * 1000;
  state.SetItemsProcessed(static_cast<int64_t>(calls));
  state.counters["cxx_allocs_per_call"] = static_cast<double>(gCxxAllocations) / calls;
  state.counters["lua_allocs_per_call"] = static_cast<double>(gLuaAllocations) / calls;
}

void BM_GetObjectEntry(benchmark::State& state) { RunLuaLoop(state, "getObject('(0,3)')"); }
void BM_GetObjectHandWritten(benchmark::State& state) { RunLuaLoop(state, "handGetObject('(0,3)')"); }
void BM_GetTimeEntry(benchmark::State& state) { RunLuaLoop(state, "getTime()"); }
void BM_GetTimeHandWritten(benchmark::State& state) { RunLuaLoop(state, "handGetTime()"); }
BENCHMARK(BM_GetObjectEntry);
BENCHMARK(BM_GetObjectHandWritten);
BENCHMARK(BM_GetTimeEntry);
BENCHMARK(BM_GetTimeHandWritten);

}  // namespace

void* operator new(size_t size) {
  ++gCxxAllocations;
  // malloc(0) may return null, which would look like exhausted memory here, so zero bytes become
  // one.
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
