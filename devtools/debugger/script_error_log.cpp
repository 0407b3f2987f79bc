// Keeping script errors: capturing the stack, trimming to the bound, and handing entries of other
// threads to the main thread.
#include "devtools/debugger/script_error_log.h"

#include <lua.hpp>

#include "devtools/debugger/lua_value_text.h"

#include <thread>
#include <utility>

namespace {

// Static set-up runs on the main thread.
const std::thread::id gMainThread = std::this_thread::get_id();

std::vector<std::string> NamedTexts(const std::vector<TStackVariable>& variables) {
  std::vector<std::string> texts;
  texts.reserve(variables.size());
  for (const TStackVariable& v : variables) texts.push_back(v.name + " " + v.text);
  return texts;
}

}  // namespace

ScriptErrorEntry CaptureScriptError(lua_State* L, const std::string& hookName) {
  ScriptErrorEntry entry;
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) entry.message = lua_tostring(L, -1);
  WalkLuaStack(L, [&](const TStackLevel& level) {
    entry.frames.push_back({level.source, level.line, level.function, NamedTexts(level.upvalues), NamedTexts(level.locals)});
  });
  entry.hookName = hookName;
  return entry;
}

void TScriptErrorLog::Add(ScriptErrorEntry entry) {
  TMutexLocker lock(&lock_);
  if (std::this_thread::get_id() != gMainThread) {
    // Bounded like the log: the main thread would drop the older ones anyway.
    if (waiting_.size() > kKeptBeforeAppend) waiting_.pop_front();
    waiting_.push_back(std::move(entry));
    return;
  }
  TakeWaiting();
  Append(std::move(entry));
}

void TScriptErrorLog::Read(const std::function<void(const std::deque<ScriptErrorEntry>&)>& reader) {
  TMutexLocker lock(&lock_);
  TakeWaiting();
  reader(entries_);
}

void TScriptErrorLog::Clear() {
  TMutexLocker lock(&lock_);
  entries_.clear();
  waiting_.clear();
}

void TScriptErrorLog::Append(ScriptErrorEntry entry) {
  while (entries_.size() > kKeptBeforeAppend) entries_.pop_front();
  entries_.push_back(std::move(entry));
}

void TScriptErrorLog::TakeWaiting() {
  while (!waiting_.empty()) {
    Append(std::move(waiting_.front()));
    waiting_.pop_front();
  }
}

TScriptErrorLog& GetScriptErrorLog() {
  static TScriptErrorLog log;
  return log;
}
