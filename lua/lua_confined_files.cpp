// The path checks in front of the standard and LuaFileSystem functions that take a path, and
// an os.tmpname that makes its file in the player's cache folder.
#include "lua/lua_confinement.h"

#include <lua.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "base/path_policy.h"
#include "lua/state_pointers.h"

namespace {

// How a function uses an argument that names a file.
enum TArgumentUse { kNoPath, kReads, kWrites, kByMode };

// What a refusal gives back: the function's own failure results (nil, "path: why", errno), or
// an error for the functions that raise when they cannot open.
enum TRefusalForm { kFailureResults, kRaises };

struct TConfinedFunction {
  const char* table;  // a global table, or null for a global function
  const char* name;
  const char* user;   // the name the log and the message give
  TArgumentUse first, second;
  TRefusalForm form;
};

const TConfinedFunction kConfinedFunctions[] = {
    {"io", "open", "io.open", kByMode, kNoPath, kFailureResults},
    {"io", "lines", "io.lines", kReads, kNoPath, kRaises},
    {"io", "input", "io.input", kReads, kNoPath, kRaises},
    {"io", "output", "io.output", kWrites, kNoPath, kRaises},
    {"os", "remove", "os.remove", kWrites, kNoPath, kFailureResults},
    {"os", "rename", "os.rename", kWrites, kWrites, kFailureResults},
    {nullptr, "dofile", "dofile", kReads, kNoPath, kRaises},
    {nullptr, "loadfile", "loadfile", kReads, kNoPath, kFailureResults},
    {"lfs", "attributes", "lfs.attributes", kReads, kNoPath, kFailureResults},
    {"lfs", "symlinkattributes", "lfs.symlinkattributes", kReads, kNoPath, kFailureResults},
    {"lfs", "dir", "lfs.dir", kReads, kNoPath, kRaises},
    {"lfs", "chdir", "lfs.chdir", kReads, kNoPath, kFailureResults},
    {"lfs", "mkdir", "lfs.mkdir", kWrites, kNoPath, kFailureResults},
    {"lfs", "rmdir", "lfs.rmdir", kWrites, kNoPath, kFailureResults},
    {"lfs", "touch", "lfs.touch", kWrites, kNoPath, kFailureResults},
    {"lfs", "link", "lfs.link", kWrites, kWrites, kFailureResults},
    {"lfs", "lock_dir", "lfs.lock_dir", kWrites, kNoPath, kFailureResults},
};

TPathAccess AccessOf(lua_State* L, TArgumentUse use) {
  if (use != kByMode) return use == kReads ? TPathAccess::kRead : TPathAccess::kWrite;
  // A mode that is no string is the standard function's to refuse.
  const char* mode = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "r";
  return std::strpbrk(mode, "wa+") ? TPathAccess::kWrite : TPathAccess::kRead;
}

// Pushes why the call may not go on, "<path>: refused: <why>", and logs it; false, pushing
// nothing, when every path it names is permitted. A state that was handed no policy may touch
// nothing.
bool PushRefusal(lua_State* L, const TConfinedFunction& function) {
  const TPathPolicy* paths = FindLuaPathPolicy(L);
  const TArgumentUse uses[] = {function.first, function.second};
  for (int n = 0; n < 2; ++n) {
    const int type = lua_type(L, n + 1);
    if (uses[n] == kNoPath || (type != LUA_TSTRING && type != LUA_TNUMBER)) continue;
    const std::string path = lua_tostring(L, n + 1);
    const TPathAccess access = AccessOf(L, uses[n]);
    if (paths && paths->Permits(function.user, path, access)) continue;
    const std::string why = paths ? paths->Refusal(path, access) : "the game's folders are not known";
    if (function.form == kRaises) lua_pushfstring(L, "%s: '%s' refused: %s", function.user, path.c_str(), why.c_str());
    else lua_pushfstring(L, "%s: refused: %s", path.c_str(), why.c_str());
    return true;
  }
  return false;
}

int Returned(lua_State* L, int, lua_KContext) { return lua_gettop(L); }

// Upvalue 1 the standard function, 2 its entry. A refusal gives the function's own failure
// results (nil, message, errno), or raises for the functions that raise when they can't open.
// Errors are raised here, where no C++ object lives that Lua's jump would leave behind.
int ConfinedCall(lua_State* L) {
  const auto& function = *static_cast<const TConfinedFunction*>(lua_touserdata(L, lua_upvalueindex(2)));
  if (PushRefusal(L, function)) {
    if (function.form == kRaises) return lua_error(L);
    lua_pushnil(L);
    lua_insert(L, -2);
    lua_pushinteger(L, EACCES);
    return 3;
  }
  // A chunk run by dofile may yield, as under the standard one.
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, Returned);
  return Returned(L, 0, 0);
}

// Pushes the table the function lives in (the globals for a global function); false when there
// is none.
bool PushHome(lua_State* L, const TConfinedFunction& function) {
  if (!function.table) {
    lua_pushglobaltable(L);
    return true;
  }
  if (lua_getglobal(L, function.table) == LUA_TTABLE) return true;
  lua_pop(L, 1);
  return false;
}

void Confine(lua_State* L, const TConfinedFunction& function) {
  if (!PushHome(L, function)) return;
  if (lua_getfield(L, -1, function.name) != LUA_TFUNCTION) {
    lua_pop(L, 2);
    return;
  }
  lua_pushlightuserdata(L, const_cast<TConfinedFunction*>(&function));
  lua_pushcclosure(L, ConfinedCall, 2);
  lua_setfield(L, -2, function.name);
  lua_pop(L, 1);
}

// A new empty file of the cache folder, as the standard one makes in the system's.
bool PushCacheTmpName(lua_State* L) {
  const TPathPolicy* paths = FindLuaPathPolicy(L);
  if (!paths || paths->GetCacheFolder().empty()) return false;
  std::string name = paths->GetCacheFolder() + "/lua_XXXXXX";
  const int file = mkstemp(name.data());
  if (file == -1) return false;
  close(file);
  lua_pushstring(L, name.c_str());
  return true;
}

int CacheTmpName(lua_State* L) { return PushCacheTmpName(L) ? 1 : luaL_error(L, "unable to generate a unique filename"); }

}  // namespace

void ConfineLuaFiles(lua_State* L) {
  for (const TConfinedFunction& function : kConfinedFunctions) Confine(L, function);
  if (lua_getglobal(L, "os") == LUA_TTABLE) {
    lua_pushcfunction(L, CacheTmpName);
    lua_setfield(L, -2, "tmpname");
  }
  lua_pop(L, 1);
}

const TPathPolicy* FindLuaPathPolicy(lua_State* L) { return FindHanded<TPathPolicy>(L); }

void ConfineLuaState(lua_State* L, const TPathPolicy& paths) {
  HandToState(L, const_cast<TPathPolicy*>(&paths));
  // The path checks go in front of the text-only dofile and loadfile.
  ConfineLuaNativeCode(L);
  ConfineLuaFiles(L);
  ConfineLuaDebug(L);
}
