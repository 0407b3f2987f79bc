// The debugger while the game runs: the start handshake, the hook's decisions and the poll.
#include "devtools/debugger/script_debugger.h"

#include <lua.hpp>

#include "base/editor_messages.h"
#include "base/thread.h"
#include "devtools/debugger/channel_log.h"
#include "devtools/debugger/lua_value_text.h"

#include <cstring>
#include <unistd.h>
#include <vector>

namespace {

// The most messages one poll takes, so that an editor writing without pause can't hold the frame.
constexpr int kMessagesPerPoll = 1024;
// Hook calls between two polls from the hook, so that an endless script still hears the editor.
constexpr int kHookCallsPerPoll = 10000;
constexpr int kHandshakeSleepMs = 2;
// Dropped messages logged one by one; after them a single line says the rest are not. A peer
// sending only those once filled the log by 100 MB a minute.
constexpr int64_t kDroppedTagsLogged = 16;

std::atomic<TScriptDebugger*> gHookOwner{nullptr};

}  // namespace

TScriptDebugger::~TScriptDebugger() {
  TScriptDebugger* self = this;
  gHookOwner.compare_exchange_strong(self, nullptr);
  Disconnect();
}

void LuaDebugHook(lua_State* L, lua_Debug* record) {
  if (TScriptDebugger* debugger = gHookOwner.load(std::memory_order_relaxed)) debugger->OnHookEvent(L, record);
}

void TScriptDebugger::SetProfiling(bool lua, bool frame) {
  luaProfiling_ = lua;
  frameProfiling_ = frame;
}

bool TScriptDebugger::StopsAtErrors() const {
  return IsConnected() && !luaProfiling_ && !frameProfiling_ && !consoleShownByEditor_;
}

void TScriptDebugger::WarnBreakpointsIdle() {
  if (idleWarned_ || (!luaProfiling_ && !frameProfiling_)) return;
  idleWarned_ = true;
  LogChannel(kLogWarning, std::string("breakpoints are kept but never stop the game while profiling \"") +
                              (frameProfiling_ ? "frame" : "lua") + "\"");
}

bool TScriptDebugger::TakeBreakpointMessage(int32_t tag, const std::string& payload) {
  if (tag == kTagAddBreakpoints) breakpointsCapped_ = !breakpoints_.Add(payload) || breakpointsCapped_;
  else if (tag == kTagRemoveBreakpoints) breakpoints_.Remove(payload);
  else return false;
  return true;
}

void TScriptDebugger::NoteDroppedTag(int32_t tag) {
  if (++droppedTags_ <= kDroppedTagsLogged)
    LogChannel(kLogWarning, "dropped a message \"" + TagText(tag) + "\" that no editor sends");
  else if (droppedTags_ == kDroppedTagsLogged + 1)
    LogChannel(kLogWarning, "more messages that no editor sends came; they are dropped without a word");
}

void TScriptDebugger::ReportBreakpointCap() {
  if (!breakpointsCapped_ || breakpointCapLogged_) return;
  breakpointCapLogged_ = true;
  LogChannel(kLogWarning, "the editor set more than " + std::to_string(kMaxBreakpoints) +
                              " breakpoints; the ones beyond are not kept");
}

void TScriptDebugger::Start(lua_State* L) {
  if (!IsConnected()) return;
  hooked_ = L;
  lua_settop(L, 0);
  if (!frameProfiling_) {
    gHookOwner.store(this);
    lua_sethook(L, LuaDebugHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE, 0);
  }
  SendTag(kTagInit);
  bool breakpointsGiven = false;
  {
    TMutexLocker remote(&GetRemoteMutex());
    HoldLogOfOtherThreads();
    std::string payload;
    while (IsConnected()) {
      payload.clear();
      const int32_t tag = ReceiveMessage(payload);
      if (tag == kTagStart) break;
      if (tag == kTagExit) _exit(0);
      if (TakeBreakpointMessage(tag, payload)) breakpointsGiven = breakpointsGiven || tag == kTagAddBreakpoints;
      else if (tag == -1) WaitForData(kHandshakeSleepMs);
      else if (!IsPlayerBoundTag(tag)) NoteDroppedTag(tag);
      SendQueuedLog(false);
    }
    SendQueuedLog(true);
  }
  ReportSendError();
  ReportBreakpointCap();
  if (breakpointsGiven) WarnBreakpointsIdle();
}

void TScriptDebugger::PollInput() {
  std::vector<int32_t> strangers;
  std::vector<std::string> consoleCommands;
  bool breakpointsGiven = false;
  if (IsConnected()) {
    TMutexLocker remote(&GetRemoteMutex());
    std::string payload;
    for (int i = 0; i < kMessagesPerPoll; ++i) {
      payload.clear();
      const int32_t tag = ReceiveMessage(payload);
      if (tag == -1) break;
      if (tag == kTagExit) _exit(0);  // the editor's stop button: nothing is saved or sent
      if (tag == kTagPause) stepInto_ = true;
      else if (tag == kTagConsole) consoleCommands.push_back(payload);
      else if (TakeBreakpointMessage(tag, payload)) breakpointsGiven = breakpointsGiven || tag == kTagAddBreakpoints;
      else if (!IsPlayerBoundTag(tag)) strangers.push_back(tag);
    }
  }
  // Logged without the remote mutex, as the log sends on the channel.
  ReportSendError();
  if (breakpointsGiven) WarnBreakpointsIdle();
  ReportBreakpointCap();
  for (int32_t tag : strangers) NoteDroppedTag(tag);
  // Without the remote mutex: the console's commands may log.
  for (const std::string& command : consoleCommands) HandleConsoleCommand(command);
}

void TScriptDebugger::OnHookEvent(lua_State* L, lua_Debug* record) {
  if (hookCounter_ > kHookCallsPerPoll - 1) {
    hookCounter_ = 0;
    PollInput();
  } else {
    ++hookCounter_;
  }
  if (record->event == LUA_HOOKCALL || record->event == LUA_HOOKRET) {
    lua_getinfo(L, "S", record);
    const bool native = std::strcmp(record->what, "C") == 0;
    if (!native) currentSource_.assign(record->source);
    if ((stepOver_ || stepOut_) && L == stepState_) FollowStepLevels(L, record->event == LUA_HOOKCALL, native);
    if (stepInto_) OnStop(L, nullptr);
    if (luaProfiling_) calls_.OnEvent(L, record);
  }
  if (record->event != LUA_HOOKLINE || luaProfiling_) return;
  currentLine_ = record->currentline;
  if (stepInto_) {
    OnStop(L, nullptr);
  } else if (stepOver_) {
    const int levels = StepLevels(L);
    if ((levels == depthMark_ + 1 && currentLine_ != stopLine_) || levels <= depthMark_) OnStop(L, nullptr);
  } else if (stepOut_) {
    if (StepLevels(L) <= depthMark_) OnStop(L, nullptr);
  } else if (breakpoints_.HasLine(currentLine_)) {
    // The running function's own source: after a return from another script the last call or
    // return names that script, and a breakpoint on the caller's next line would never fire.
    lua_getinfo(L, "S", record);
    if (breakpoints_.Has(currentLine_, record->source)) OnStop(L, nullptr);
  }
}

void TScriptDebugger::FollowStepLevels(lua_State* L, bool call, bool native) {
  lua_Debug caller;
  if (call) {
    // A call from the engine begins a stack of its own: levels that an error unwound without
    // return events are gone.
    stepLevels_ = lua_getstack(L, 1, &caller) ? stepLevels_ + 1 : 1;
  } else if (native) {
    // A native function may have caught an error that unwound levels: counted afresh.
    stepLevels_ = CountLuaStackLevels(L) - 1;
  } else {
    --stepLevels_;
  }
}

int TScriptDebugger::StepLevels(lua_State* L) const { return L == stepState_ ? stepLevels_ : CountLuaStackLevels(L); }
