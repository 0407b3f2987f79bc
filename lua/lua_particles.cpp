// The particle class: construction through the description reader, the per-frame calls and
// single properties set later.
#include "lua/lua_particles.h"

#include <lua.hpp>

#include <cstring>

#include "assets/particles/particle_description.h"
#include "assets/particles/particles.h"
#include "base/log.h"
#include "base/matrix.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"

namespace {

TParticles*& CheckBlock(lua_State* L) { return *static_cast<TParticles**>(luaL_checkudata(L, 1, kParticlesMetatable)); }

// particleSystem:new(description); called without the colon the description comes first, and
// anything but a table counts as an empty description.
int NewSystem(lua_State* L) {
  const int description = lua_istable(L, 1) && lua_istable(L, 2) ? 2 : 0;
  auto** block = static_cast<TParticles**>(lua_newuserdata(L, sizeof(TParticles*)));
  *block = nullptr;
  luaL_setmetatable(L, kParticlesMetatable);
  *block = description ? ReadParticleDescription(L, description).release() : new TParticles();
  return 1;
}

int Update(lua_State* L) {
  if (TParticles* system = CheckBlock(L)) system->Update();
  return 0;
}

int Draw(lua_State* L) {
  TParticles* system = CheckBlock(L);
  const auto opacity = static_cast<float>(luaL_optnumber(L, 2, 1));
  if (system) system->Draw(TMatrix3(), opacity);
  return 0;
}

int UpdateDraw(lua_State* L) {
  Update(L);
  return Draw(L);
}

// A handle on an entity's system carries true as its user value: the entity owns that system.
bool IsBorrowed(lua_State* L, int index) {
  const bool borrowed = lua_getuservalue(L, index) == LUA_TBOOLEAN;
  lua_pop(L, 1);
  return borrowed;
}

int Collect(lua_State* L) {
  TParticles*& system = CheckBlock(L);
  if (!IsBorrowed(L, 1)) delete system;
  system = nullptr;
  return 0;
}

int Assign(lua_State* L) {
  TParticles* system = CheckBlock(L);
  size_t length = 0;
  const char* key = luaL_checklstring(L, 2, &length);
  if (system) ApplyParticleKey(*system, L, std::string(key, length), 3);
  return 0;
}

int Index(lua_State* L);

const luaL_Reg kEntries[] = {
    {"new", NewSystem},   {"draw", Draw},         {"update", Update},   {"updateDraw", UpdateDraw},
    {"__index", Index},   {"__newindex", Assign}, {"__gc", Collect},    {nullptr, nullptr},
};

// Only the entries are found; properties cannot be read back.
int Index(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* key = lua_tostring(L, 2);
  for (const luaL_Reg* entry = kEntries; entry->name; ++entry)
    if (std::strcmp(key, entry->name) == 0) {
      lua_pushcfunction(L, entry->func);
      return 1;
    }
  return 0;
}

}  // namespace

void RegisterParticleModule(lua_State* L) {
  luaL_newmetatable(L, kParticlesMetatable);
  luaL_setfuncs(L, kEntries, 0);
  lua_newtable(L);
  lua_insert(L, -2);
  lua_setmetatable(L, -2);
  lua_setglobal(L, "particleSystem");
}

std::unique_ptr<TParticles> TakeParticleSystem(lua_State* L, int index) {
  auto** block = static_cast<TParticles**>(luaL_testudata(L, index, kParticlesMetatable));
  if (!block || IsBorrowed(L, index)) return nullptr;
  std::unique_ptr<TParticles> system(*block);
  *block = nullptr;
  return system;
}

void PushParticlesHandle(lua_State* L, TParticles* system) {
  auto** block = static_cast<TParticles**>(lua_newuserdata(L, sizeof(TParticles*)));
  *block = system;
  luaL_setmetatable(L, kParticlesMetatable);
  lua_pushboolean(L, 1);
  lua_setuservalue(L, -2);
}

void ReleaseParticlesHandle(lua_State* L, int reference) {
  // A script may still hold the handle: it must not reach the system its entity has freed.
  if (lua_rawgeti(L, LUA_REGISTRYINDEX, reference) == LUA_TUSERDATA)
    if (auto** block = static_cast<TParticles**>(luaL_testudata(L, -1, kParticlesMetatable))) *block = nullptr;
  lua_pop(L, 1);
  luaL_unref(L, LUA_REGISTRYINDEX, reference);
}

std::unique_ptr<TParticles> NewParticleSystemFromText(const std::string& description) {
  lua_State* L = GetLuaState();
  if (!L) return nullptr;
  const int top = lua_gettop(L);
  RunLuaStringWithResult("return particleSystem:new(" + description + ")", "=particle system");
  std::unique_ptr<TParticles> system = lua_gettop(L) > top ? TakeParticleSystem(L, -1) : nullptr;
  lua_settop(L, top);
  if (!system && gLogLevel >= kLogError) LogMessage(kLogError, L"%s", L"The particle system description gives no system");
  return system;
}
