// The global "debugerror": where a script error goes, the debugger, the script error log and
// the log.
#pragma once

#include "base/service.h"

#include <string>

struct lua_State;

/// What the developer tools do with a script error; the debugger installs it.
class TScriptErrorSink {
public:
  /// An error of the game's state on the main thread: the debugger may stop on it (message is
  /// null when the error is neither a string nor a number).
  virtual void StopAtError(lua_State* L, const char* message) = 0;
  /// Keeps the error on top of L's stack with L's call stack. Any thread; hookName is empty for
  /// errors off the main thread.
  virtual void RecordError(lua_State* L, const std::string& hookName) = 0;

protected:
  ~TScriptErrorSink() = default;
};
extern TServiceSlot<TScriptErrorSink> gScriptErrorSink;

/// The message handler's work for the error on top of the stack: the debugger's stop (the game's
/// state on the main thread only), the script error log, then the error text and a traceback,
/// each logged at Info. Returns no value; "debugfunc" calls it in the engine's protected calls.
int LuaErrorHandler(lua_State* L);
