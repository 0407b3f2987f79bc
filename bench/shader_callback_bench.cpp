// A draw callback per quad, 1,000 quads a frame, against a plain lua_pcall loop that calls the
// same function with a reused 16-number table; the Lua allocations of each call are counted.
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include "lua/graphics_shaders.h"
#include "lua/lua_state.h"

namespace {

// Two benchmarks call the same Lua function kQuads times an iteration, each on its own
// CallbackBenchState, which puts a counting allocator in front of the state's own. Each has its
// vertex table ready before it reads the count, and Report divides the growth since then by the
// calls made.
constexpr int kQuads = 1000;
// In the plain loop v[1] is 0, v[16] is 1 and w equals h, so a call adds 0 + 1 + 64 - 64 = 1 to
// sum.
constexpr char kCallback[] = "function quad(v, w, h) sum = (sum or 0) + v[1] + v[16] + w - h end";

// Counts the allocations of the state on top of its own allocator.
struct TCountingAllocator {
  lua_Alloc inner = nullptr;
  void* innerData = nullptr;
  int64_t allocations = 0;

  static void* Alloc(void* self, void* block, size_t oldSize, size_t newSize) {
    auto* counter = static_cast<TCountingAllocator*>(self);
    // New blocks and growth count: 32 to 64 bytes adds one, 64 to 32 or a free adds none. The null
    // test comes first because Lua then passes a type tag, not a size, in oldSize.
    if (newSize > 0 && (!block || newSize > oldSize)) ++counter->allocations;
    return counter->inner(counter->innerData, block, oldSize, newSize);
  }
};

class CallbackBenchState {
public:
  CallbackBenchState() {
    InitLua(nullptr, L"", L"", L"");
    L = GetLuaState();
    luaL_dostring(L, kCallback);
    allocator.inner = lua_getallocf(L, &allocator.innerData);
    // Lua keeps this address, so the object must not move until the destructor puts the inner
    // allocator back.
    lua_setallocf(L, TCountingAllocator::Alloc, &allocator);
  }
  ~CallbackBenchState() {
    lua_setallocf(L, allocator.inner, allocator.innerData);
    CloseLua();
  }
  lua_State* L = nullptr;
  TCountingAllocator allocator;
  float vertices[16] = {0, 0, 0, 0, 64, 0, 1, 0, 64, 64, 1, 1, 0, 64, 0, 1};
};

void Report(benchmark::State& state, const CallbackBenchState& lua, int64_t before) {
  state.SetItemsProcessed(state.iterations() * kQuads);
  state.counters["allocations per call"] =
      static_cast<double>(lua.allocator.allocations - before) / static_cast<double>(state.iterations() * kQuads);
}

void BM_ShaderDrawCallback(benchmark::State& state) {
  CallbackBenchState lua;
  TShaderDrawCallback& callback = LuaShaderDrawCallback();
  callback.RunDrawCallback("quad", lua.vertices, 64, 64, nullptr);  // makes the vertex table
  const int64_t before = lua.allocator.allocations;
  for (auto _ : state)
    for (int i = 0; i < kQuads; ++i) callback.RunDrawCallback("quad", lua.vertices, 64, 64, nullptr);
  Report(state, lua, before);
}
BENCHMARK(BM_ShaderDrawCallback);

void BM_PlainPcallWithReusedTable(benchmark::State& state) {
  CallbackBenchState lua;
  lua_State* L = lua.L;
  // The 16 array slots are reserved before counting starts, so writing keys 1 to 16 does not grow
  // the table.
  lua_createtable(L, 16, 0);
  const int table = luaL_ref(L, LUA_REGISTRYINDEX);
  const int64_t before = lua.allocator.allocations;
  for (auto _ : state)
    for (int i = 0; i < kQuads; ++i) {
      lua_getglobal(L, "quad");
      lua_rawgeti(L, LUA_REGISTRYINDEX, table);
      for (int k = 0; k < 16; ++k) {
        lua_pushnumber(L, lua.vertices[k]);
        lua_rawseti(L, -2, k + 1);
      }
      lua_pushinteger(L, 64);
      lua_pushinteger(L, 64);
      if (lua_pcall(L, 3, 0, 0) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        return;
      }
    }
  Report(state, lua, before);
}
BENCHMARK(BM_PlainPcallWithReusedTable);

}  // namespace
