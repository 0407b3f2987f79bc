// The global "debugerror": how a script error is reported to the log.
#pragma once

struct lua_State;

/// Logs the error text on top of the stack and a traceback, each at Info; returns no value.
/// "debugfunc" calls it as the message handler of the engine's protected calls.
int LuaErrorHandler(lua_State* L);
