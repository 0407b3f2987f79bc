// Named Lua hooks and registered functions called with typed arguments and typed results.
#pragma once

#include <string>
#include <vector>

class TCommandValue;
class TQelObjRef;

using TCommandValues = std::vector<TCommandValue*>;

/// Calls the global function of that name. Each result's kind is set beforehand; the first
/// result is filled from the function's last value. False for an argument of a kind that has
/// no Lua form, a Lua error (a yield included), a missing function and a Bool, Int, Float,
/// String or Path result of the wrong type; a Point, Rect or Object result of the wrong type
/// keeps its value. Each mismatch is logged.
bool CallLuaHook(const std::string& name, const TCommandValues& args, const TCommandValues& results);
/// One object argument (an empty handle gives the empty object), no results.
bool CallLuaHookWithObject(const std::string& name, const TQelObjRef& object);
/// CallLuaHook for the function under a registry reference.
bool CallLuaRefHook(int ref, const TCommandValues& args, const TCommandValues& results);
