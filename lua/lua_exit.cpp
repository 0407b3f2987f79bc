// The engine's os.exit.
#include "lua/lua_exit.h"

#include "base/log.h"
#include "lua/state_pointers.h"

#include <lua.hpp>

#include <cstdlib>

namespace {

// As the standard one reads its status: true, false or a number, none for success. The call
// returns: the rest of the frame runs, as it does after the Quit action.
int LuaExit(lua_State* L) {
  int status = EXIT_SUCCESS;
  if (lua_isboolean(L, 1)) status = lua_toboolean(L, 1) ? EXIT_SUCCESS : EXIT_FAILURE;
  else status = static_cast<int>(luaL_optinteger(L, 1, EXIT_SUCCESS));
  if (TLuaExitHost* host = FindHanded<TLuaExitHost>(L)) host->EndGame(status);
  else if (gLogLevel >= kLogWarning) LogMessage(kLogWarning, L"os.exit: no running game to end");
  return 0;
}

}  // namespace

void ReplaceLuaExit(lua_State* L) {
  if (lua_getglobal(L, "os") == LUA_TTABLE) {
    lua_pushcfunction(L, LuaExit);
    lua_setfield(L, -2, "exit");
  }
  lua_pop(L, 1);
}
