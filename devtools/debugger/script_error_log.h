// The process-wide log of script errors with their Lua stacks, for the console's error pages.
#pragma once

#include "base/thread.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

struct lua_State;

struct ScriptErrorFrame {
  std::string source;
  int line = -1;
  std::string function;               // empty when Lua gives no name
  std::vector<std::string> upvalues;  // "name text" each, in upvalue order
  std::vector<std::string> locals;    // "name text" each, in Lua's local order
};

struct ScriptErrorEntry {
  std::vector<ScriptErrorFrame> frames;  // innermost first
  std::string message;                   // empty when the error is neither string nor number
  std::string hookName;                  // empty when none ran
};

/// The error on top of L's stack with L's call stack; L's stack is left as it was.
ScriptErrorEntry CaptureScriptError(lua_State* L, const std::string& hookName);

class TScriptErrorLog {
public:
  /// The log keeps this many before an append, so at most one more after it.
  static constexpr size_t kKeptBeforeAppend = 1000;

  /// Appends, dropping the oldest entries beyond the bound. Off the main thread the entry waits
  /// for the main thread, which takes it before its next append or read.
  void Add(ScriptErrorEntry entry);
  /// On the main thread: reader sees every entry, oldest first, under the log's lock.
  void Read(const std::function<void(const std::deque<ScriptErrorEntry>&)>& reader);
  /// Forgets every entry, the waiting ones too; a test starts with an empty log.
  void Clear();

private:
  void Append(ScriptErrorEntry entry);
  void TakeWaiting();

  TMutex lock_;
  std::deque<ScriptErrorEntry> entries_;
  std::deque<ScriptErrorEntry> waiting_;  // from other threads
};

/// The one log, for the whole run.
TScriptErrorLog& GetScriptErrorLog();
