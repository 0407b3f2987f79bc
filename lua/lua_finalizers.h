// A script's __gc finalizers under the engine's time limit.
#pragma once

struct lua_State;

/// Lua runs a finalizer with its hooks off, where the count hook of the time limit cannot stop
/// one that loops. setmetatable and debug.setmetatable of the loaded libraries put each Lua
/// __gc they are given behind a C function that runs it in a thread of its own, whose hook is
/// on, under the limit: past it the finalizer fails as any script does. Inside a call of
/// LuaProtectedCall its error is that call's; outside every call (the close) it is logged.
void GuardLuaFinalizers(lua_State* L);
