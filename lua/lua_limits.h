// Bounds on a game's scripts, so that none can freeze the player or take all its memory: how
// long one call from the engine may run, and how much memory the scripts may hold together.
#pragma once

#include <cstddef>

struct lua_State;
class TString;

constexpr int kDefaultLuaTimeLimitMs = 5000;
constexpr size_t kDefaultLuaMemoryLimit = size_t{512} << 20;

/// Milliseconds one call from the engine may run, nested calls included; 0 switches it off.
/// It is off too while the editor's debugger is connected, which may hold a script at a
/// breakpoint.
void SetLuaTimeLimitMs(int ms);
int GetLuaTimeLimitMs();
/// Bytes the state may hold; 0 switches it off.
void SetLuaMemoryLimit(size_t bytes);
size_t GetLuaMemoryLimit();

/// The allocator of the engine's state: growth past the memory limit is refused while a call
/// of LuaProtectedCall runs (between calls a refusal would end the program in Lua's panic).
void* LimitedLuaAlloc(void* userData, void* block, size_t oldSize, size_t newSize);
/// The bytes the allocator holds for every state made with it.
size_t LuaBytesInUse();
/// The count hook that stops a call past the time limit; threads made from L inherit it.
void InstallLuaLimitHook(lua_State* L);

/// Closes the libraries' ways around the time limit: debug.sethook, which would take the
/// engine's hook away, is refused, the string library's pattern functions are the engine's,
/// which look at the clock while they backtrack, and the finalizers that setmetatable is given
/// run under the limit (lua_finalizers.h). Runs once the libraries are open.
void ApplyLuaLimitsToLibraries(lua_State* L);
/// How long past the time limit a call or close that the limit could not stop may run before
/// the player is ended with a log line: the hook does not fire in a finalizer (Lua runs them
/// with its hooks off) or in a C function that blocks. Not while the limit is off.
constexpr int kLuaWatchdogGraceMs = 5000;

/// lua_close under the time limit and its watchdog: the finalizers it runs, a script's __gc
/// among them, run with Lua's hooks off.
void CloseLimitedLuaState(lua_State* L);
/// lua_pcall under the limits. The outermost call starts the clock and the watchdog; between
/// outermost calls the collector, unless a script stopped it, is held, so that finalizers run
/// only where the watchdog looks. A call that ran out of memory leaves, instead of Lua's bare
/// "not enough memory", a text naming the script and line.
/// The profiler section of the call is named after the hook being run.
int LuaProtectedCall(lua_State* L, int argCount, int resultCount, int handler);
/// The same inside a profiler section of that name; none for null.
int LuaProtectedCall(lua_State* L, int argCount, int resultCount, int handler, const TString* section);
/// Whether a call of LuaProtectedCall runs, whose error an error raised now would be.
bool LuaProtectedCallRuns();
/// Safe from any thread once the player is told to end: from then on a call that runs longer
/// than 100 ms stops with an error, whatever the time limit or the debugger, so that the frame
/// a stuck script holds ends and the player can shut down in order.
void StopLuaScripts();
/// For C functions that may run long without returning to Lua (a pattern match): raises the
/// time-limit error, naming the calling script and line, once the running call is over time.
void CheckLuaTimeLimit(lua_State* L);
