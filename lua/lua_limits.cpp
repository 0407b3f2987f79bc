// The time limit of the engine's calls into Lua (a count hook and a clock started by the
// outermost call) and the memory limit of the state (its allocator).
#include "lua/lua_limits.h"

#include <lua.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "base/editor_channel.h"
#include "base/log.h"
#include "base/process_registries.h"
#include "lua/lua_call_sections.h"
#include "lua/lua_finalizers.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "lua/lua_utf8_pattern.h"
#include "lua/state_pointers.h"

namespace {

using TClock = std::chrono::steady_clock;

// A thousand instructions take microseconds: the clock is read often enough to stop a loop
// on time and rarely enough to cost nothing a game would notice.
constexpr int kHookInstructions = 1000;

int gTimeLimitMs = kDefaultLuaTimeLimitMs;
size_t gMemoryLimit = kDefaultLuaMemoryLimit;
size_t gBytesInUse = 0;
int gCallDepth = 0;  // LuaProtectedCall's nesting
TClock::time_point gDeadline;
TClock::time_point gCallStart;  // the outermost call's
// Once the player is told to end (by the terminate signals' watcher thread), the steady clock's
// ticks then; 0 before. A call may then run this long, from its start or from then.
std::atomic<TClock::rep> gEndingSince{0};
constexpr std::chrono::milliseconds kEndingCallLimit{100};
// Between the engine's calls the collector is held, so that no finalizer runs where the watchdog
// does not look: the engine's own use of the state between calls would run a collection step.
// Only a collector that ran is held, and restarted by the next call; a script may stop it.
bool gCollectorHeld = false;
// Where the last refused allocation of the running outermost call happened; empty when none.
char gRefusedAt[LUA_IDSIZE + 16];

// The limits a test set go back to their defaults; the bytes in use stay the live state's.
const TProcessRegistry kLuaLimitsRegistry(L"Lua limits", [] {
  gTimeLimitMs = kDefaultLuaTimeLimitMs;
  gMemoryLimit = kDefaultLuaMemoryLimit;
  gEndingSince.store(0);
});

void TimeLimitHook(lua_State* L, lua_Debug*);

bool DebuggerAttached() {
  const TEditorChannel* channel = gEditorChannel.Find();
  return channel && channel->IsConnected();
}

bool Stopped() {
  const TClock::rep since = gEndingSince.load();
  if (gCallDepth == 0 || since == 0) return false;
  return TClock::now() > std::max(gCallStart, TClock::time_point(TClock::duration(since))) + kEndingCallLimit;
}

bool OverTime() {
  if (Stopped()) return true;
  return gCallDepth > 0 && gTimeLimitMs > 0 && TClock::now() > gDeadline && !DebuggerAttached();
}

// level 0 names the running Lua function (inside a hook), 1 the caller of a C function.
[[noreturn]] void RaiseTimeLimitError(lua_State* L, int level) {
  luaL_where(L, level);
  if (Stopped())
    lua_pushliteral(L, "the script was stopped: the player is ending");
  else if (gTimeLimitMs % 1000 == 0)
    lua_pushfstring(L, "the script ran longer than %d s without returning and was stopped", gTimeLimitMs / 1000);
  else
    lua_pushfstring(L, "the script ran longer than %d ms without returning and was stopped", gTimeLimitMs);
  lua_concat(L, 2);
  lua_error(L);
  std::abort();  // lua_error does not return
}

void TimeLimitHook(lua_State* L, lua_Debug*) {
  if (OverTime()) {
    // Past the limit every instruction raises the error again, so that a script catching it
    // in a loop (pcall) is stopped at its next instruction outside the protected call.
    lua_sethook(L, TimeLimitHook, LUA_MASKCOUNT, 1);
    RaiseTimeLimitError(L, 0);
  }
  if (lua_gethookcount(L) != kHookInstructions) InstallLuaLimitHook(L);
}

// Runs inside the allocator, so it must not allocate: the stack walk and the debug record
// only read what the state holds. Names the innermost Lua function of the main thread, or,
// while a coroutine runs, the script that resumed it.
void NoteRefusalPlace() {
  lua_State* L = GetLuaState();
  if (!L) return;
  lua_Debug record;
  for (int level = 0; lua_getstack(L, level, &record); ++level) {
    if (lua_getinfo(L, "Sl", &record) && record.currentline > 0) {
      std::snprintf(gRefusedAt, sizeof gRefusedAt, "%s:%d", record.short_src, record.currentline);
      return;
    }
  }
}

// What the count hook cannot stop: Lua runs finalizers, a script's __gc among them, with its hooks
// off (every finalizer left runs so in lua_close), and a C function may block. A thread of its own
// watches the outermost call and each close, and ends the player once one is this far past the
// time limit: engine code does not stop it, and a frozen player is worse than an ended one.
constexpr auto kWatchGrace = std::chrono::milliseconds(kLuaWatchdogGraceMs);
constexpr auto kWatchInterval = std::chrono::milliseconds(100);
// Steady-clock ticks when the watched call or close is due; 0 while none runs or the limit is off.
std::atomic<TClock::rep> gCallEndsAt{0};
std::atomic<TClock::rep> gCloseEndsAt{0};

bool Due(const std::atomic<TClock::rep>& endsAt) {
  const TClock::rep at = endsAt.load();
  return at != 0 && TClock::now().time_since_epoch().count() >= at;
}

[[noreturn]] void EndPlayer(const char* why) {
  LogMessage(kLogError, L"%s", FromUTF8(why).c_str());
  std::fprintf(stderr, "%s\n", why);
  std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void WatchLuaCalls() {
  for (;;) {
    std::this_thread::sleep_for(kWatchInterval);
    if (Due(gCloseEndsAt))
      EndPlayer("A script's __gc finalizer ran past the time limit while the game's Lua state closed, where Lua "
                "cannot stop it: the player ends");
    if (Due(gCallEndsAt))
      EndPlayer("A script's call did not return within its time limit, where Lua cannot stop it (a __gc finalizer, "
                "which Lua runs with its hooks off, or a C function that blocks): the player ends");
  }
}

// Arms the watch of endsAt, due a grace period after deadline; not while the limit is off.
void Watch(std::atomic<TClock::rep>& endsAt, TClock::time_point deadline) {
  if (gTimeLimitMs == 0 || DebuggerAttached()) return;
  static const bool watching = [] {
    std::thread(WatchLuaCalls).detach();
    return true;
  }();
  (void)watching;
  endsAt = (deadline + kWatchGrace).time_since_epoch().count();
}

int RefuseSetHook(lua_State* L) {
  return luaL_error(L, "debug.sethook is not available to game scripts: the engine's time limit uses the hook");
}

}  // namespace

void StopLuaScripts() { gEndingSince.store(std::max<TClock::rep>(1, TClock::now().time_since_epoch().count())); }

void SetLuaTimeLimitMs(int ms) { gTimeLimitMs = ms > 0 ? ms : 0; }
int GetLuaTimeLimitMs() { return gTimeLimitMs; }
void SetLuaMemoryLimit(size_t bytes) { gMemoryLimit = bytes; }
size_t GetLuaMemoryLimit() { return gMemoryLimit; }
size_t LuaBytesInUse() { return gBytesInUse; }

void* LimitedLuaAlloc(void*, void* block, size_t oldSize, size_t newSize) {
  // Without a block, oldSize tells the kind of object, not a size.
  const size_t held = block ? oldSize : 0;
  if (newSize == 0) {
    std::free(block);
    gBytesInUse -= held;
    return nullptr;
  }
  if (gCallDepth > 0 && gMemoryLimit > 0 && newSize > held && gBytesInUse - held + newSize > gMemoryLimit) {
    NoteRefusalPlace();
    return nullptr;  // Lua collects its garbage and asks once more before it gives up
  }
  void* grown = std::realloc(block, newSize);
  if (grown) gBytesInUse = gBytesInUse - held + newSize;
  return grown;
}

void InstallLuaLimitHook(lua_State* L) { lua_sethook(L, TimeLimitHook, LUA_MASKCOUNT, kHookInstructions); }

void CloseLimitedLuaState(lua_State* L) {
  Watch(gCloseEndsAt, TClock::now() + std::chrono::milliseconds(gTimeLimitMs));
  lua_close(L);
  gCloseEndsAt = 0;
}

void ApplyLuaLimitsToLibraries(lua_State* L) {
  // The loaded libraries, not the globals, which a script may change.
  luaL_getsubtable(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
  if (lua_getfield(L, -1, LUA_STRLIBNAME) == LUA_TTABLE) AddBytePatternFunctions(L);
  lua_pop(L, 1);
  if (lua_getfield(L, -1, LUA_DBLIBNAME) == LUA_TTABLE) {
    lua_pushcfunction(L, RefuseSetHook);
    lua_setfield(L, -2, "sethook");
  }
  lua_pop(L, 2);
  GuardLuaFinalizers(L);
}

bool LuaProtectedCallRuns() { return gCallDepth > 0; }

int LuaProtectedCall(lua_State* L, int argCount, int resultCount, int handler) {
  return LuaProtectedCall(L, argCount, resultCount, handler, &GetCurrentHookName());
}

int LuaProtectedCall(lua_State* L, int argCount, int resultCount, int handler, const TString* section) {
  if (gCallDepth++ == 0) {
    gCallStart = TClock::now();
    gDeadline = gCallStart + std::chrono::milliseconds(gTimeLimitMs);
    gRefusedAt[0] = 0;
    Watch(gCallEndsAt, gDeadline);
    if (gCollectorHeld) lua_gc(L, LUA_GCRESTART, 0);
    gCollectorHeld = false;
  }
  TLuaCallSections* sections = section ? FindHanded<TLuaCallSections>(L) : nullptr;
  if (sections) sections->BeginLuaCall(*section);
  const int status = lua_pcall(L, argCount, resultCount, handler);
  if (sections) sections->EndLuaCall();
  if (--gCallDepth == 0) {
    gCollectorHeld = lua_gc(L, LUA_GCISRUNNING, 0) != 0;
    if (gCollectorHeld) lua_gc(L, LUA_GCSTOP, 0);
    gCallEndsAt = 0;
  }
  // Only once no call runs may the text be made: the allocator refuses nothing then.
  if (gCallDepth == 0 && status == LUA_ERRMEM && gRefusedAt[0]) {
    lua_pop(L, 1);
    lua_pushfstring(L, "%s: not enough memory: the game's scripts may hold at most %d MB", gRefusedAt,
                    static_cast<int>(gMemoryLimit >> 20));
  }
  return status;
}

void CheckLuaTimeLimit(lua_State* L) {
  if (OverTime()) RaiseTimeLimitError(L, 1);
}
