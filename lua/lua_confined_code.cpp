// No process start and no native code for a game's scripts, chunks as text only (Lua runs
// bytecode unchecked, and made-up bytecode reaches past every check), and require's file
// searchers confined to the game's folder and the player's folders.
#include "lua/lua_confinement.h"

#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "base/log.h"
#include "base/path_policy.h"
#include "base/tstring.h"

namespace {

int Refuse(lua_State* L, const char* user, const char* what) {
  if (gLogLevel >= kLogWarning) LogWithUTF8(kLogWarning, L"%s", std::string(user) + ": refused: games may not " + what);
  return luaL_error(L, "%s: games may not %s", user, what);
}

// Without a command it asks for a shell, and there is none for a game.
int RefusedExecute(lua_State* L) {
  if (lua_isnoneornil(L, 1)) {
    lua_pushboolean(L, 0);
    return 1;
  }
  return Refuse(L, "os.execute", "start processes");
}

int RefusedPopen(lua_State* L) { return Refuse(L, "io.popen", "start processes"); }
int RefusedLoadlib(lua_State* L) { return Refuse(L, "package.loadlib", "load native code"); }

std::string Replaced(std::string text, const std::string& what, const std::string& by) {
  if (what.empty()) return text;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
    text.replace(at, what.size(), by);
  return text;
}

bool Readable(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (file) std::fclose(file);
  return file != nullptr;
}

// The first file of the templates that the policy lets the game read and that opens; else
// empty, with require's "no file" lines in tried. A search of require's is not logged: the
// standard templates name system folders that every search passes.
std::string SearchPath(lua_State* L, const std::string& name, const std::string& templates, bool logged,
                       std::string& tried) {
  const TPathPolicy* paths = FindLuaPathPolicy(L);
  size_t start = 0;
  while (start <= templates.size()) {
    size_t end = templates.find(';', start);
    if (end == std::string::npos) end = templates.size();
    const std::string candidate = Replaced(templates.substr(start, end - start), "?", name);
    start = end + 1;
    if (candidate.empty()) continue;
    std::string refusal = paths ? paths->Refusal(candidate, TPathAccess::kRead) : "no folders are known";
    if (!refusal.empty() && logged && paths) paths->Permits("package.searchpath", candidate, TPathAccess::kRead);
    if (refusal.empty() && Readable(candidate)) return candidate;
    tried += "\n\tno file '" + candidate + "'" + (refusal.empty() ? "" : " (refused: " + refusal + ")");
  }
  return {};
}

// Name with separator replaced, searched along templates: pushes the file's name and returns
// 1, or pushes nil and the "no file" lines and returns 2.
int PushSearch(lua_State* L, const char* name, const char* templates, const char* separator, const char* replacement,
               bool logged) {
  std::string tried;
  const std::string found = SearchPath(L, Replaced(name, separator, replacement), templates, logged, tried);
  if (!found.empty()) {
    lua_pushstring(L, found.c_str());
    return 1;
  }
  lua_pushnil(L);
  lua_pushstring(L, tried.c_str());
  return 2;
}

// package.searchpath(name, path [, sep [, rep]]) as the standard one, over SearchPath.
int ConfinedSearchPath(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const char* templates = luaL_checkstring(L, 2);
  const char* separator = luaL_optstring(L, 3, ".");
  const char* replacement = luaL_optstring(L, 4, LUA_DIRSEP);
  return PushSearch(L, name, templates, separator, replacement, true);
}

// The standard Lua searcher over SearchPath; upvalue 1 is the package table.
int ConfinedLuaSearcher(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  lua_getfield(L, lua_upvalueindex(1), "path");
  const char* templates = lua_tostring(L, -1);
  if (!templates) return luaL_error(L, "'package.path' must be a string");
  if (PushSearch(L, name, templates, ".", LUA_DIRSEP, false) == 2) return 1;
  const char* file = lua_tostring(L, -1);
  if (luaL_loadfilex(L, file, "t") != LUA_OK)
    return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name, file, lua_tostring(L, -1));
  lua_insert(L, -2);
  return 2;
}

// In place of the C and all-in-one searchers: one line in require's message.
int NativeSearcher(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  if (gLogLevel >= kLogWarning)
    LogWithUTF8(kLogWarning, L"%s", std::string("require: refused native module '") + name + "': games may not load native code");
  lua_pushfstring(L, "\n\tno native module '%s': games may not load native code", name);
  return 1;
}

// Pushes the "no file" line when the policy refuses the game file the module name makes; false
// when it permits it.
bool PushGameFileRefusal(lua_State* L, const char* name) {
  const std::string file = std::string(name) + ".lua";
  const TPathPolicy* paths = FindLuaPathPolicy(L);
  const std::string refusal = paths ? paths->Refusal(file, TPathAccess::kRead) : "no folders are known";
  if (refusal.empty()) return false;
  lua_pushfstring(L, "\n\tno file '%s' (refused: %s)", file.c_str(), refusal.c_str());
  return true;
}

// The engine's own searchers read the module name with ".lua" from the game's files; upvalue
// 1 is the searcher.
int ConfinedGameFileSearcher(lua_State* L) {
  if (PushGameFileRefusal(L, luaL_checkstring(L, 1))) return 1;
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// load and loadfile with their mode argument (upvalue 2 its index) made "t"; upvalue 1 is the
// standard function. An argument after the mode stays absent when it was.
int TextOnlyLoad(lua_State* L) {
  const int mode = static_cast<int>(lua_tointeger(L, lua_upvalueindex(2)));
  if (lua_gettop(L) < mode) lua_settop(L, mode);
  lua_pushliteral(L, "t");
  lua_replace(L, mode);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

int DoneFile(lua_State* L, int, lua_KContext) { return lua_gettop(L) - 1; }

// The standard dofile, with its chunk read as text.
int TextOnlyDoFile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  lua_settop(L, 1);
  if (luaL_loadfilex(L, name, "t") != LUA_OK) return lua_error(L);
  lua_callk(L, 0, LUA_MULTRET, 0, DoneFile);
  return DoneFile(L, 0, 0);
}

void WrapLoad(lua_State* L, const char* name, int mode) {
  lua_getglobal(L, name);
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  lua_pushinteger(L, mode);
  lua_pushcclosure(L, TextOnlyLoad, 2);
  lua_setglobal(L, name);
}

// The base library's own dofile; the engine's replacement reads text already.
bool IsStandardDoFile(lua_State* L) {
  lua_State* scratch = luaL_newstate();
  if (!scratch) return false;
  luaL_requiref(scratch, "_G", luaopen_base, 1);
  lua_getglobal(scratch, "dofile");
  const lua_CFunction standard = lua_tocfunction(scratch, -1);
  lua_close(scratch);
  lua_getglobal(L, "dofile");
  const bool same = lua_tocfunction(L, -1) == standard;
  lua_pop(L, 1);
  return same;
}

void ConfineChunksToText(lua_State* L) {
  WrapLoad(L, "load", 3);
  WrapLoad(L, "loadfile", 2);
  if (!IsStandardDoFile(L)) return;
  lua_pushcfunction(L, TextOnlyDoFile);
  lua_setglobal(L, "dofile");
}

// The standard searchers' functions, in their order: preload, Lua, C, all-in-one.
std::vector<lua_CFunction> StandardSearchers() {
  std::vector<lua_CFunction> searchers;
  lua_State* scratch = luaL_newstate();
  if (!scratch) return searchers;
  luaL_requiref(scratch, LUA_LOADLIBNAME, luaopen_package, 0);
  lua_getfield(scratch, -1, "searchers");
  for (lua_Integer n = 1; lua_rawgeti(scratch, -1, n) == LUA_TFUNCTION; ++n) {
    searchers.push_back(lua_tocfunction(scratch, -1));
    lua_pop(scratch, 1);
  }
  lua_close(scratch);
  return searchers;
}

// Pops the searcher on top of the stack and pushes the one that takes its place; false, with
// nothing pushed, for a native searcher after the first. package is the package table's index.
bool ReplaceSearcher(lua_State* L, int package, const std::vector<lua_CFunction>& standard, bool& nativeDone) {
  const lua_CFunction function = lua_tocfunction(L, -1);
  const auto is = [&](size_t n) { return standard.size() > n && function == standard[n]; };
  if (is(0)) return true;  // preload reads no file
  if (is(1)) {
    lua_pop(L, 1);
    lua_pushvalue(L, package);
    lua_pushcclosure(L, ConfinedLuaSearcher, 1);
    return true;
  }
  if (is(2) || is(3)) {
    lua_pop(L, 1);
    if (nativeDone) return false;
    nativeDone = true;
    lua_pushcfunction(L, NativeSearcher);
    return true;
  }
  lua_pushcclosure(L, ConfinedGameFileSearcher, 1);
  return true;
}

void ConfineSearchers(lua_State* L, int package) {
  if (lua_getfield(L, package, "searchers") != LUA_TTABLE) {
    lua_pop(L, 1);
    return;
  }
  const int searchers = lua_gettop(L);
  const std::vector<lua_CFunction> standard = StandardSearchers();
  const lua_Integer count = luaL_len(L, searchers);
  std::vector<int> kept;
  bool nativeDone = false;
  for (lua_Integer n = 1; n <= count; ++n) {
    lua_rawgeti(L, searchers, n);
    if (ReplaceSearcher(L, package, standard, nativeDone)) kept.push_back(lua_gettop(L));
  }
  for (lua_Integer n = count; n >= 1; --n) {
    if (n <= static_cast<lua_Integer>(kept.size())) lua_pushvalue(L, kept[static_cast<size_t>(n - 1)]);
    else lua_pushnil(L);
    lua_rawseti(L, searchers, n);
  }
  lua_settop(L, searchers - 1);
}

void SetFunction(lua_State* L, const char* table, const char* name, lua_CFunction function) {
  if (lua_getglobal(L, table) == LUA_TTABLE) {
    lua_pushcfunction(L, function);
    lua_setfield(L, -2, name);
  }
  lua_pop(L, 1);
}

}  // namespace

void ConfineLuaNativeCode(lua_State* L) {
  ConfineChunksToText(L);
  SetFunction(L, "os", "execute", RefusedExecute);
  SetFunction(L, "io", "popen", RefusedPopen);
  SetFunction(L, LUA_LOADLIBNAME, "loadlib", RefusedLoadlib);
  SetFunction(L, LUA_LOADLIBNAME, "searchpath", ConfinedSearchPath);
  if (lua_getglobal(L, LUA_LOADLIBNAME) == LUA_TTABLE) ConfineSearchers(L, lua_gettop(L));
  lua_pop(L, 1);
}
