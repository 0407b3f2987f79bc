// The frame's timing, the Lua tweens and delayed calls, and the quake.
#include "app/main_loop.h"

#include "app/frame_ticks.h"
#include "lua/lua_assignment.h"
#include "lua/lua_run.h"
#include "lua/lua_state.h"
#include "script/binding/script_frame_calls.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int32_t kLongestFrameMs = 299;
// Stands in for any longer frame, so tweens and delays move on by a small step after a stall: 299
// ms stays 299, 300 ms becomes 50.
constexpr int32_t kStallFrameMs = 50;

void ClearLuaStack() {
  if (lua_State* L = GetLuaState()) lua_settop(L, 0);
}

// luaL_unref ignores LUA_NOREF, so callers may pass the reference of a plain global's tween
// unchecked. Without a Lua state nothing is left to release.
void ReleaseLuaReference(int function) {
  if (lua_State* L = GetLuaState()) luaL_unref(L, LUA_REGISTRYINDEX, function);
}

// Runs the due entries of one delayed list; entries added while it runs wait for the next frame,
// and so do the due ones past kMaxDueCallsPerFrame, so that a storm of calls cannot stall it.
template <class TPayload, class TRun>
void RunDueCalls(std::vector<TDelayedCall<TPayload>>& list, double frameMs, TRun&& run) {
  // Counts only the entries present at the start. With two due entries, the first of which queues
  // a third, the count drops to 1 and then 0, and the third is neither aged nor run.
  size_t count = list.size();
  size_t ran = 0;
  for (size_t i = 0; i < count && i < list.size();) {
    list[i].remainingMs -= frameMs;
    // Time is taken off before the cap is checked, so a due entry held back keeps a remainder of
    // zero or less and is due again next frame.
    if (list[i].remainingMs > 0 || ran == kMaxDueCallsPerFrame) {
      ++i;
      continue;
    }
    // Copied and erased before it runs, because the call may add to this list and move its
    // storage. The index stays, as the next entry slides into its place.
    TPayload payload = list[i].payload;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    --count;
    ++ran;
    run(payload);
  }
}

}  // namespace

TMainLoop::~TMainLoop() { Clear(); }

int32_t TMainLoop::NextFrameTime() {
  if (!started_) {
    lastTick_ = FrameTicks();
    started_ = true;
  }
  const uint32_t now = FrameTicks();
  // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFFB to 5 gives 10.
  delta_ = static_cast<int32_t>(now - lastTick_);
  lastTick_ = FrameTicks();
  if (delta_ > kLongestFrameMs) delta_ = kStallFrameMs;
  return delta_;
}

bool TMainLoop::AddLuaTween(const TTween& tween, const std::string& name) {
  int assignment = LUA_NOREF;
  // Compiled before the old tween is dropped, so a name that fails leaves a running tween of that
  // name untouched. A name without a dot keeps LUA_NOREF and is set as a global.
  if (name.find('.') != std::string::npos && (assignment = CompileLuaAssignment(name)) == LUA_NOREF) return false;
  std::erase_if(luaTweens_, [&](const TLuaVariableTween& entry) {
    if (entry.name != name) return false;
    ReleaseLuaReference(entry.assignment);
    return true;
  });
  luaTweens_.push_back({tween, name, assignment});
  return true;
}

// The list takes over the registry reference and releases it when the tween ends or Clear runs.
void TMainLoop::AddLuaCallbackTween(const TTween& tween, int function) { callbackTweens_.push_back({tween, function}); }

bool TMainLoop::AddDelayedLuaString(const std::string& code, double delayMs) {
  if (delayedStrings_.size() >= kMaxDelayedCalls) return false;
  delayedStrings_.push_back({delayMs, code});
  return true;
}

bool TMainLoop::AddDelayedLuaFunction(int function, double delayMs) {
  if (delayedFunctions_.size() >= kMaxDelayedCalls) return false;
  delayedFunctions_.push_back({delayMs, function});
  return true;
}

bool TMainLoop::AddDelayedScriptCallback(TScriptCallback& callback, double delayMs) {
  if (delayedCallbacks_.size() >= kMaxDelayedCalls) return false;
  // Taken only after the limit check, so a refused callback keeps its count. The matching Deref
  // comes after the call or in Clear.
  callback.Incref();
  delayedCallbacks_.push_back({delayMs, &callback});
  return true;
}

void TMainLoop::UpdateCallbackTweens(int32_t frameMs) {
  const float dt = static_cast<float>(frameMs);
  for (size_t i = 0; i < callbackTweens_.size();) {
    TLuaCallbackTween& entry = callbackTweens_[i];
    entry.tween.Update(dt);
    // Stays false without a Lua state or when the call reports failure; either way the tween is
    // dropped, finished or not.
    bool ran = false;
    if (lua_State* L = GetLuaState()) {
      lua_settop(L, 0);
      lua_pushnumber(L, entry.tween.value);
      ran = RunLuaReference(entry.function, 1);
    }
    // Looked up again by index, since the callback may have added a tween and left the reference
    // above dangling.
    if (ran && !callbackTweens_[i].tween.IsFinished()) {
      ++i;
      continue;
    }
    ReleaseLuaReference(callbackTweens_[i].function);
    callbackTweens_.erase(callbackTweens_.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void TMainLoop::UpdateVariablesAndDelays(int32_t frameMs) {
  const float dt = static_cast<float>(frameMs);
  lua_State* L = GetLuaState();
  if (L) lua_settop(L, 0);
  std::vector<TLuaAssignment> dotted;
  // By index: a global's metamethod may start a tween and grow the list.
  for (size_t i = 0; i < luaTweens_.size(); ++i) {
    TLuaVariableTween& entry = luaTweens_[i];
    entry.tween.Update(dt);
    if (!L) continue;
    if (entry.assignment != LUA_NOREF) {
      dotted.push_back({entry.assignment, entry.tween.value});
    } else {
      lua_pushnumber(L, entry.tween.value);
      lua_setglobal(L, entry.name.c_str());
    }
  }
  // Together: one protected call for all of them.
  RunLuaAssignments(dotted);
  // Finished tweens go only after their last value has been assigned, and the compiled references
  // must last until RunLuaAssignments has used them.
  std::erase_if(luaTweens_, [](const TLuaVariableTween& entry) {
    if (!entry.tween.IsFinished()) return false;
    ReleaseLuaReference(entry.assignment);
    return true;
  });
  const double ms = static_cast<double>(frameMs);
  RunDueCalls(delayedStrings_, ms, [](const std::string& code) {
    ClearLuaStack();
    if (GetLuaState()) RunLuaCode(code);
  });
  // Each list is counted when its own pass starts, so a function queued by a delayed string is
  // already aged in this frame.
  RunDueCalls(delayedCallbacks_, ms, [](TScriptCallback* callback) {
    callback->Invoke();
    callback->Deref();
  });
  RunDueCalls(delayedFunctions_, ms, [](int function) {
    ClearLuaStack();
    if (GetLuaState()) RunLuaReference(function, 0);
    ReleaseLuaReference(function);
  });
}

// References are released while the entries still hold them, then the lists are emptied. The frame
// clock and the quake state stay as they are.
void TMainLoop::Clear() {
  for (const TLuaCallbackTween& entry : callbackTweens_) ReleaseLuaReference(entry.function);
  for (const auto& entry : delayedFunctions_) ReleaseLuaReference(entry.payload);
  for (const auto& entry : delayedCallbacks_) entry.payload->Deref();
  for (const TLuaVariableTween& entry : luaTweens_) ReleaseLuaReference(entry.assignment);
  callbackTweens_.clear();
  delayedFunctions_.clear();
  delayedCallbacks_.clear();
  luaTweens_.clear();
  delayedStrings_.clear();
}

TPoint TMainLoop::UpdateQuake(bool quake, int32_t speed, int32_t forceX, int32_t forceY, int32_t frameMs) {
  if (!quake) {
    quakeOffset_ = TPoint();
    return quakeOffset_;
  }
  quakeCounter_ += frameMs;
  // The offset holds until the summed time exceeds speed: at speed 40 and 16 ms frames, it changes
  // on the third frame, at 48.
  if (quakeCounter_ > speed) {
    quakeOffset_ = TPoint();
    // A force of 3 gives -3 to 2. A force below 1 leaves the axis at 0 and keeps the modulo from
    // dividing by zero.
    if (forceX >= 1) quakeOffset_.x = std::rand() % (2 * forceX) - forceX;
    if (forceY >= 1) quakeOffset_.y = std::rand() % (2 * forceY) - forceY;
    quakeCounter_ = 0;
  }
  return quakeOffset_;
}

bool TMainLoop::SpriteCountChanged(int32_t count) {
  if (count == spriteCount_) return false;
  spriteCount_ = count;
  return true;
}
