// getObject and getTime and their registration with their rows.
#include "commands/object_commands.h"

#include <optional>

#include "base/clock.h"
#include "base/process_registries.h"
#include "data/qelobjref.h"
#include "lua/object_ref_text.h"

namespace {

// Each name serves both the registration row and the RunLuaCommand call of its C function, so the
// two cannot drift apart. A call from Lua runs the command's Execute, which turns arguments or
// flags into fields, and then Perform, which works from those fields and pushes one result.
constexpr char kGetObjectName[] = "getObject";
constexpr char kGetTimeName[] = "getTime";

// One stopwatch for every getTime of the run, started by the first.
std::optional<TStopWatch> gGetTimeWatch;
const TProcessRegistry kGetTimeWatchRegistry(L"getTime stopwatch", ForgetGetTimeStopWatch);

const TDocumentedCommand kObjectCommands[] = {
    {kGetObjectName, LuaGetObject, ObjectCommandDocs},
    {kGetTimeName, LuaGetTime, ObjectCommandDocs},
};

}  // namespace

bool CmdGetObject::Execute() {
  TCommandValue* value = nullptr;
  if (arguments.GetArgument(0, &value)) path = value->GetString();
  // A missing argument means true, although the field itself starts as false.
  logWarning = arguments.GetArgument(1, &value) ? value->GetBool() : true;
  return Perform();
}

bool CmdGetObject::Perform() {
  TQelObjRef handle;
  ParseObjectRefText(path, handle, logWarning);  // a failed lookup leaves the empty object
  result.SetObject(handle);
  PushResult();
  return true;
}

bool CmdGetTime::Execute() {
  static const TString kReset = L"reset";
  const TCommandValue* value = arguments.FindFlag(kReset);
  reset = value && value->GetBool();
  return Perform();
}

bool CmdGetTime::Perform() {
  int64_t elapsed = 0;
  // The first call creates the watch and returns 0; a call 3000 ms later returns 3000.
  if (gGetTimeWatch)
    elapsed = gGetTimeWatch->Time();
  else
    gGetTimeWatch.emplace();
  // The time was read before the restart, so the call that resets still returns the time passed up
  // to it.
  if (reset) gGetTimeWatch->Start();
  result.SetInt(static_cast<int32_t>(elapsed));
  PushResult();
  return true;
}

int LuaGetObject(lua_State* L) { return RunLuaCommand<CmdGetObject>(L, kGetObjectName); }
int LuaGetTime(lua_State* L) { return RunLuaCommand<CmdGetTime>(L, kGetTimeName); }

void RegisterObjectCommands(lua_State* L) {
  RegisterDocumentedCommands(L, kObjectCommands, L"QelObjectCmds");
}

void ForgetGetTimeStopWatch() { gGetTimeWatch.reset(); }
