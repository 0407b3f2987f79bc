// The engine's Lua state: creation for a game database, its globals, the record of the
// engine's own globals, print, and closing.
#include "lua/lua_state.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/hashmap.h"
#include "base/log.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"
#include "lua/graphics_shaders.h"
#include "lua/lua_constants.h"
#include "lua/lua_curves.h"
#include "lua/lua_convert.h"
#include "lua/lua_error_handler.h"
#include "lua/lua_exit.h"
#include "lua/lua_limits.h"
#include "lua/lua_link_tables.h"
#include "lua/lua_object.h"
#include "lua/lua_object_trees.h"
#include "lua/lua_particles.h"
#include "lua/lua_preload.h"
#include "lua/lua_sprite.h"
#include "lua/lua_utf8.h"

namespace {

// Holds one Lua state and the database it was built for in two pointers that InitLua sets and
// CloseLua clears. InitLua closes an earlier state, opens the libraries, adds the engine's types
// and constants, and last copies the names of the globals into a record kept apart from the state.
// The registration helpers read gState instead of taking a state and return silently while it is
// null, so it has to be set before they run; the table names need gDatabase as well.
lua_State* gState = nullptr;
TQuenvaline* gDatabase = nullptr;

constexpr int kFirstFieldXmlId = 101;
constexpr int kLastFieldXmlId = 916;
constexpr int kFirstTableId = -1;
constexpr int kLastTableId = 43;
// More than a log line holds, in UTF-8 of up to four bytes a character.
constexpr size_t kMaxPrintedBytes = 64 * 1024;

TStringHashMap<TString, bool>& BuiltinGlobals() {
  static TStringHashMap<TString, bool> record(1024);
  return record;
}

// The final 1 makes luaL_requiref set the global besides package.loaded. It also leaves the module
// on the stack, hence the pop. The utf8 entry is the engine's own opener, not Lua's.
void OpenStandardLibraries(lua_State* L) {
  static const luaL_Reg kLibraries[] = {
      {"_G", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package}, {LUA_COLIBNAME, luaopen_coroutine},
      {LUA_TABLIBNAME, luaopen_table}, {LUA_IOLIBNAME, luaopen_io},       {LUA_OSLIBNAME, luaopen_os},
      {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},  {LUA_UTF8LIBNAME, OpenUtf8Library},
      {LUA_DBLIBNAME, luaopen_debug},
  };
  for (const luaL_Reg& library : kLibraries) {
    luaL_requiref(L, library.name, library.func, 1);
    lua_pop(L, 1);
  }
}

void SetGlobalObject(lua_State* L, const char* name, const TQelObjRef& handle) {
  PushObjectRef(L, handle);
  lua_setglobal(L, name);
}

void SetDirGlobal(lua_State* L, const char* name, const TString& dir) {
  if (dir.IsEmpty()) return;
  const std::string text = ToUTF8(dir);
  lua_pushlstring(L, text.data(), text.size());
  lua_setglobal(L, name);
}

// debugfunc looks up the global debugerror each time it runs, so that global must stay defined for
// errors to reach LuaErrorHandler.
void DefineDebugFunc(lua_State* L) {
  lua_pushcfunction(L, LuaErrorHandler);
  lua_setglobal(L, "debugerror");
  static const char kDebugFunc[] = "function debugfunc(err) debugerror(err) end";
  if (luaL_loadstring(L, kDebugFunc) == LUA_OK)
    lua_call(L, 0, 0);
  else
    lua_pop(L, 1);
}

// As the auxiliary library's: an error outside any protected call can only be told, not caught.
int Panic(lua_State* L) {
  // Null for an error value that is neither a string nor a number.
  const char* text = lua_tostring(L, -1);
  std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", text ? text : "error object is not a string");
  // Lua aborts the process once a panic function returns.
  return 0;
}

void LogPrinted(const char* text, size_t length) {
  LogMessage(kLogInfo, L"%s", FromUTF8(std::string(text, length)).c_str());
}

}  // namespace

lua_State* GetLuaState() { return gState; }
TQuenvaline* GetLuaGameData() { return gDatabase; }

void InitLua(TQuenvaline* database, const TString& appDir, const TString& resourcesDir,
             const TString& appSupportDir) {
  CloseLua();
  lua_State* L = lua_newstate(LimitedLuaAlloc, nullptr);
  // CloseLua has already cleared both pointers, so after a failure the engine simply has no Lua
  // state.
  if (!L) {
    LogMessage(kLogError, L"%s", L"Lua state could not be created");
    return;
  }
  lua_atpanic(L, Panic);
  InstallLuaLimitHook(L);
  gState = L;
  OpenStandardLibraries(L);
  ReplaceLuaExit(L);
  // Has to follow the base library, whose print it overwrites.
  lua_register(L, "print", LuaPrint);
  PreloadLuaSocket(L);
  // Set before the registrations: RegisterTableIdGlobals defines nothing without it.
  gDatabase = database;
  RegisterObjectMetatable(L);
  RegisterCurveMethods(L);
  RegisterObjectTreeMethods(L);
  RegisterSpriteMetatable(L);
  RegisterParticleModule(L);
  for (int id = kFirstFieldXmlId; id <= kLastFieldXmlId; ++id) RegisterFieldIdGlobal(id);
  RegisterTableIdGlobals();
  RegisterLuaConstants(L);
  ApplyLuaLimitsToLibraries(L);
  if (database) {
    SetGlobalObject(L, "emptyObject", database->GetNullObjectRef());
    SetGlobalObject(L, "game", database->GetGameObjectRef());
  }
  PushPoint(L, TPoint(-10000, -10000));
  lua_setglobal(L, "DIVIDING_POINT");
  RegisterLocalDirGlobals(appDir, resourcesDir, appSupportDir);
  DefineDebugFunc(L);
  // Last, so that everything defined above is on record, while names that scripts add later are
  // not.
  RecordBuiltinGlobals();
}

void CloseLua() {
  if (!gState) return;
  // The objects' userdata go with the state; their cached references must go first, so that
  // a later deletion does not reach into a closed state.
  ForgetLuaObjectHooks();
  ForgetShaderDrawVertexTable();
  CloseLimitedLuaState(gState);
  // Cleared only after the close, so finalizers that run during it still get the state from
  // GetLuaState.
  gState = nullptr;
  gDatabase = nullptr;
}

void RecordBuiltinGlobals() {
  lua_State* L = gState;
  if (!L) return;
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  // A nil key starts the walk. Each round pops the value and keeps the key for lua_next, which
  // pops the last key itself at the end.
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    lua_pop(L, 1);
    // A copy of the key: tostring on the key itself would confuse lua_next.
    lua_pushvalue(L, -1);
    if (const char* name = lua_tostring(L, -1)) BuiltinGlobals()[FromUTF8(name)] = true;
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

bool IsBuiltinGlobal(const TString& name) { return BuiltinGlobals().Find(name) != nullptr; }

void RegisterFieldIdGlobal(int id) {
  lua_State* L = gState;
  if (!L) return;
  const char* xmlName = GetXMLNameChars(id);
  if (!*xmlName) return;  // an id the game does not name
  const std::string name = std::string("V") + xmlName;
  // Pushed as a float: id 101 prints as 101.0 in Lua, yet compares equal to 101.
  lua_pushnumber(L, static_cast<lua_Number>(id));
  lua_setglobal(L, name.c_str());
}

void RegisterTableIdGlobals() {
  lua_State* L = gState;
  if (!L || !gDatabase) return;
  for (int id = kFirstTableId; id <= kLastTableId; ++id) {
    const std::string& name = gDatabase->GetTableQelName(id, false);
    if (name.empty()) continue;
    lua_pushinteger(L, id);
    lua_setglobal(L, name.c_str());
  }
}

void RegisterLocalDirGlobals(const TString& appDir, const TString& resourcesDir, const TString& appSupportDir) {
  lua_State* L = gState;
  if (!L) return;
  SetDirGlobal(L, "localAppDir", appDir);
  SetDirGlobal(L, "localResourcesDir", resourcesDir);
  SetDirGlobal(L, "localAppSupportDir", appSupportDir);
}

int LuaPrint(lua_State* L) {
  const int count = lua_gettop(L);
  lua_getglobal(L, "tostring");
  // An absolute index, because the buffer may keep values of its own on the stack while it grows,
  // which would shift a relative one.
  const int tostring = count + 1;
  luaL_Buffer buffer;
  luaL_buffinit(L, &buffer);
  size_t kept = 0;
  for (int i = 1; i <= count; ++i) {
    if (i > 1 && kept < kMaxPrintedBytes) luaL_addchar(&buffer, '\t');
    lua_pushvalue(L, tostring);
    lua_pushvalue(L, i);
    // Unprotected: an error raised by a __tostring passes on to the script that called print.
    lua_call(L, 1, 1);
    if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
    // The log cuts a line long before this: the rest of a huge text would only be copied
    // and decoded to be dropped.
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // kept also counts one separator per argument and can pass the limit; the inner min stops the
    // unsigned subtraction from wrapping. After a first text of 70000 bytes, cut to 65536, kept is
    // 65537 and the room left is 0, so later arguments add empty strings.
    const size_t room = kMaxPrintedBytes - std::min(kept, kMaxPrintedBytes);
    if (length > room) {
      // The cut copy is pushed before the original is removed, as text points into the original.
      lua_pushlstring(L, text, room);
      lua_remove(L, -2);
    }
    kept += std::min(length, room) + 1;
    // Takes the value from the top of the stack, so nothing may be left above it.
    luaL_addvalue(&buffer);
  }
  luaL_pushresult(&buffer);
  size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  if (gLogLevel >= kLogInfo) LogPrinted(text, length);
  lua_pop(L, 1);
  return 0;
}
