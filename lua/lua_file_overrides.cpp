// require and dofile over the engine's file layer: while the editor serves the game's files a
// relative path is read from its machine, otherwise from the working directory.
#include "lua/lua_file_overrides.h"

#include <lua.hpp>

#include <string>

#include "base/fileops.h"
#include "base/log.h"
#include "lua/lua_run.h"

namespace {

enum TModuleLoad { kNoModuleFile, kModuleLoaded, kModuleFailed };

// Leaves the loaded chunk, or the loader's message, on the stack when there was a file. Text
// only: Lua 5.3 runs bytecode without checking it.
TModuleLoad LoadGameModule(lua_State* L, const char* name) {
  std::string text = LoadFileToString((std::string(name) + ".lua").c_str());
  if (text.size() < 2) return kNoModuleFile;
  text += '\n';
  const std::string chunkName = std::string("@") + name;
  return luaL_loadbufferx(L, text.data(), text.size(), chunkName.c_str(), "t") == LUA_OK ? kModuleLoaded
                                                                                          : kModuleFailed;
}

// module name -> loaded chunk, or the "no file" line that require collects
int LuaGameFileSearcher(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  switch (LoadGameModule(L, name)) {
    case kModuleLoaded: return 1;
    case kModuleFailed: return luaL_error(L, "error loading module '%s':\n\t%s", name, lua_tostring(L, -1));
    case kNoModuleFile: break;
  }
  lua_pushfstring(L, "\n\tno file '%s'", name);
  return 1;
}

// The path with every occurrence of the local resources directory and a leading '/' taken away,
// so that it names a game file relative to the game.
std::string GameFilePath(std::string path, const std::string& resourcesDir) {
  if (!resourcesDir.empty())
    for (size_t at = path.find(resourcesDir); at != std::string::npos; at = path.find(resourcesDir, at))
      path.erase(at, resourcesDir.size());
  if (!path.empty() && path[0] == '/') path.erase(0, 1);
  return path;
}

void RunGameFile(const char* requested, const char* resourcesDir) {
  const std::string path = GameFilePath(requested, resourcesDir ? resourcesDir : "");
  RunLuaString(LoadFileToString(path.c_str()), "@" + path, "t");
}

// Errors are logged, not raised, and the chunk's results are dropped.
int LuaDoFileOverride(lua_State* L) {
  const char* path = luaL_checkstring(L, 1);
  lua_getglobal(L, "localResourcesDir");
  const char* resourcesDir = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : nullptr;
  RunGameFile(path, resourcesDir);
  return 0;
}

}  // namespace

int InstallLuaFileOverrides(lua_State* L) {
  const int top = lua_gettop(L);
  if (luaL_loadstring(L, "table.insert(package.searchers, 1, ...)") == LUA_OK) {
    lua_pushcfunction(L, LuaGameFileSearcher);
    if (lua_pcall(L, 1, 0, 0) != LUA_OK && gLogLevel >= kLogError)
      LogWithUTF8(kLogError, L"The game-file searcher was not installed: %s", lua_tostring(L, -1));
  }
  lua_settop(L, top);
  lua_pushcfunction(L, LuaDoFileOverride);
  lua_setglobal(L, "dofile");
  InstallLuaEngineFileOverrides(L);
  return 0;
}
