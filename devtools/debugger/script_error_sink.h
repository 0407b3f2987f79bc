// Script errors as the developer tools take them: a stop in the debugger, then the error log.
#pragma once

#include "lua/lua_error_handler.h"

class TScriptDebugger;

class TScriptErrorRouting final : public TScriptErrorSink {
public:
  /// debugger may be null (no stops); it must outlive the routing's installation.
  explicit TScriptErrorRouting(TScriptDebugger* debugger) : debugger_(debugger) {}
  void StopAtError(lua_State* L, const char* message) override;
  void RecordError(lua_State* L, const std::string& hookName) override;

private:
  TScriptDebugger* debugger_;
};
