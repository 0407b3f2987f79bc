// A stop: the stack text, the wait for the editor's run control, and the source and value
// requests served meanwhile; and the log lines of other threads that come during it.
#include "devtools/debugger/script_debugger.h"

#include <lua.hpp>

#include "base/editor_messages.h"
#include "base/thread.h"
#include "base/tstring.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/qelobjref.h"
#include "devtools/debugger/channel_log.h"
#include "devtools/debugger/lua_value_text.h"
#include "lua/lua_run.h"
#include "lua/object_ref_text.h"

#include <unistd.h>

namespace {

constexpr int kStopWaitMs = 10;
// Instructions an expression of the editor may run before it is cut off, and how often the
// count is checked.
constexpr int kValueInstructions = 10000000;
constexpr int kValueHookStep = 1000;
// Other threads' log lines kept during one stop; later ones are counted and dropped.
constexpr size_t kQueuedLogBytes = 1 << 20;

std::string Field(int64_t number) { return std::to_string(number) + ';'; }

std::string VariablesText(const std::vector<TStackVariable>& variables) {
  std::string entries;
  for (const TStackVariable& v : variables) entries += CountedText(v.name) + Field(v.type) + CountedText(v.text);
  return CountedText(entries);
}

// The stack text of a stop and the number of levels on the stack.
std::string BuildStackText(lua_State* L, const char* message, int& levels) {
  std::string text = CountedText(message ? message : "");
  levels = WalkLuaStack(L, [&](const TStackLevel& level) {
    text += CountedText(level.source) + CountedText(level.function) + Field(level.line) +
            VariablesText(level.upvalues) + VariablesText(level.locals);
  });
  const std::string hook = ToUTF8(GetCurrentHookName());
  if (!hook.empty()) text += CountedText("#" + hook) + "0;;" + Field(-1) + "0;;0;;";
  return text;
}

// Counts down the value thread's instructions, kept in the registry as a hook has no data of
// its own; one evaluation runs at a time.
void CountValueInstructions(lua_State* L, lua_Debug*) {
  lua_rawgetp(L, LUA_REGISTRYINDEX, reinterpret_cast<void*>(&CountValueInstructions));
  const lua_Integer left = lua_tointeger(L, -1) - kValueHookStep;
  lua_pop(L, 1);
  lua_pushinteger(L, left);
  lua_rawsetp(L, LUA_REGISTRYINDEX, reinterpret_cast<void*>(&CountValueInstructions));
  if (left <= 0) luaL_error(L, "the expression ran more than %d instructions and was stopped", kValueInstructions);
}

}  // namespace

void TScriptDebugger::OnStop(lua_State* L, const char* message) {
  if (!IsConnected()) return;
  {
    TMutexLocker remote(&GetRemoteMutex());
    HoldLogOfOtherThreads();
    int levels = 0;
    Send(kTagStack, BuildStackText(L, message, levels));
    stepInto_ = stepOver_ = stepOut_ = false;
    SendTag(kTagBreak);
    std::string payload;
    while (IsConnected()) {
      payload.clear();
      const int32_t tag = ReceiveMessage(payload);
      if (tag != -1 && ServeWhileStopped(L, tag, payload, levels)) break;
      SendQueuedLog(false);
      if (tag == -1) WaitForData(kStopWaitMs);
    }
    SendQueuedLog(true);
  }
  ReportSendError();
}

bool TScriptDebugger::ServeWhileStopped(lua_State* L, int32_t tag, const std::string& payload, int levels) {
  switch (tag) {
    case kTagExit: _exit(0);
    case kTagContinue: return true;
    case kTagStepInto: stepInto_ = true; return true;
    case kTagStepOver:
      depthMark_ = levels - 1;
      stopLine_ = currentLine_;
      stepOver_ = true;
      FollowStepFrom(L, levels);
      return true;
    case kTagStepOut:
      depthMark_ = levels - 1;
      stepOut_ = true;
      FollowStepFrom(L, levels);
      return true;
    case kTagSource: AnswerSource(payload); return false;
    case kTagValue: AnswerValue(L, payload); return false;
    default: TakeBreakpointMessage(tag, payload); return false;
  }
}

void TScriptDebugger::AnswerSource(const std::string& payload) {
  TQelObjRef script;
  if (!ParseObjectRefText(FromUTF8(payload), script, false) || script.IsNull()) return;
  const int32_t field = script.GetKey().tableId == eActionParts ? fActionPartString : fScriptScript;
  TString source = FromUTF8(script.GetStringRaw(field).CStr());
  source.Replace(L"<br/>", L"\n");
  Send(kTagSource, ToUTF8(source));
}

void TScriptDebugger::AnswerValue(lua_State* L, const std::string& payload) {
  // A thread of its own, with hooks on (the stopped one has them off inside the hook) and a
  // count of its own, so an endless expression can't hang the player.
  const int top = lua_gettop(L);
  lua_State* thread = lua_checkstack(L, 2) ? lua_newthread(L) : nullptr;
  std::string text = "not enough Lua stack to evaluate";
  if (thread) {
    lua_pushinteger(thread, kValueInstructions);
    lua_rawsetp(thread, LUA_REGISTRYINDEX, reinterpret_cast<void*>(&CountValueInstructions));
    lua_sethook(thread, CountValueInstructions, LUA_MASKCOUNT, kValueHookStep);
    const std::string chunk = "return " + payload;
    if (luaL_loadbuffer(thread, chunk.data(), chunk.size(), "=(debugger)") == LUA_OK) lua_pcall(thread, 0, 1, 0);
    text = LuaValueToText(thread, -1, true);
    lua_settop(thread, 0);
  }
  lua_settop(L, top);
  Send(kTagValue, CountedText(payload) + CountedText(text));
}

namespace {
std::atomic<bool> gGameHeld{false};
}  // namespace

bool IsGameHeldByDebugger() { return gGameHeld.load(); }

void TScriptDebugger::HoldLogOfOtherThreads() {
  TMutexLocker queue(&logQueueMutex_);
  holdingLog_ = true;
  gGameHeld.store(true);
}

bool TScriptDebugger::QueueLogDuringStop(const std::string& line) {
  TMutexLocker queue(&logQueueMutex_);
  if (!holdingLog_) return false;
  if (queuedBytes_ + line.size() > kQueuedLogBytes) {
    ++droppedLines_;
    return true;
  }
  queuedBytes_ += line.size();
  queuedLog_.push_back(line);
  return true;
}

void TScriptDebugger::SendQueuedLog(bool ending) {
  std::deque<std::string> lines;
  size_t dropped = 0;
  {
    TMutexLocker queue(&logQueueMutex_);
    lines.swap(queuedLog_);
    queuedBytes_ = 0;
    std::swap(dropped, droppedLines_);
    if (ending) {
      holdingLog_ = false;
      gGameHeld.store(false);
    }
  }
  for (const std::string& line : lines) SendData(kTagLog, line.data(), line.size());
  if (dropped > 0) {
    const std::string note = std::to_string(dropped) + " log lines of other threads were not sent while the game was stopped";
    SendData(kTagLog, note.data(), note.size());
  }
}

void TScriptDebugger::SendLogLine(const std::string& line) {
  TMutex& remote = GetRemoteMutex();
  for (;;) {
    if (remote.TryLock()) {
      SendData(kTagLog, line.data(), line.size());
      remote.Unlock();
      return;
    }
    if (QueueLogDuringStop(line)) return;
    usleep(1000);  // another exchange, which ends within its own limit
  }
}
