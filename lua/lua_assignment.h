// Assignments to a Lua target ("q", "t.x", "a.b[2]") compiled once and run with a number, for
// what the engine writes into script variables every frame.
#pragma once

#include <string>

/// The registry reference of a chunk that assigns its first argument to the target; LUA_NOREF,
/// with the Lua message logged, when "<target> = ..." does not compile.
int CompileLuaAssignment(const std::string& target);
/// Runs the compiled assignment with the value under "debugfunc"; false, logged, on a Lua error.
bool RunLuaAssignment(int reference, double value);
