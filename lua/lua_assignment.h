// Assignments to a Lua target ("q", "t.x", "a.b[2]") compiled once and run with a number, for
// what the engine writes into script variables every frame.
#pragma once

#include <string>
#include <vector>

/// The registry reference of a chunk that assigns its first argument to the target; LUA_NOREF,
/// with the Lua message logged, when "<target> = ..." does not compile.
int CompileLuaAssignment(const std::string& target);
struct TLuaAssignment {
  int reference;  ///< from CompileLuaAssignment
  double value;
};
/// Runs each assignment with its value, in order, under one protected call with "debugfunc";
/// one that raises an error is logged and the rest still run.
void RunLuaAssignments(const std::vector<TLuaAssignment>& assignments);
