// Routes the error handler's script errors to the debugger and the script error log.
#include "devtools/debugger/script_error_sink.h"

#include "devtools/debugger/script_debugger.h"
#include "devtools/debugger/script_error_log.h"

void TScriptErrorRouting::StopAtError(lua_State* L, const char* message) {
  if (debugger_ && debugger_->StopsAtErrors()) debugger_->OnStop(L, message);
}

void TScriptErrorRouting::RecordError(lua_State* L, const std::string& hookName) {
  GetScriptErrorLog().Add(CaptureScriptError(L, hookName));
}
