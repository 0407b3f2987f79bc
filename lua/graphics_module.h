// The Lua module "graphics": one global table read and written through its metatable, and the
// companion globals "sha1", "md5", "startCallbackTween" and "setDelay".
#pragma once

struct lua_State;

/// Once, when the engine's Lua state is set up; empties the stack first.
void OpenGraphicsModule(lua_State* L);
