// Tracing aids for a developer chasing a script: a Lua hook that logs every call, return and
// line, hook installers, and a hex dump to the log. The player itself switches none of them on.
#pragma once

#include <cstddef>

struct lua_Debug;
struct lua_State;

/// Empties L's stack and hooks it for calls, returns and lines with the debugger's hook.
void InstallDebugHook(lua_State* L);
/// The same with LuaTraceHook.
void InstallTraceHook(lua_State* L);
void RemoveLuaHook(lua_State* L);
/// Logs at Info "<indent>call  <source> <what> <line> <name>" and "<indent>{" for a call,
/// "<indent> }" for a return and "<indent><line>" for a line; the indent is a space a stack level below the
/// event's function (one more for a call of a Lua function), at most 39.
void LuaTraceHook(lua_State* L, lua_Debug* record);
/// Logs count bytes at Info, 50 a line: each as two hex digits and a blank, then each as itself
/// when printable ASCII, else '.'.
void LogHexDump(const void* bytes, size_t count);
