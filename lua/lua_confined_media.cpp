// The pictures, sounds and movies a confined state's scripts name, held to its path policy.
#include "lua/lua_confinement.h"

#include "lua/media_path_policy.h"

bool LuaMayOpenMedia(lua_State* L, const char* user, const std::string& path) {
  const TPathPolicy* paths = L ? FindLuaPathPolicy(L) : nullptr;
  return !paths || PermitsMediaPath(*paths, user, path);
}
