// getObject and getTime, their syntaxes and their registration.
#include "commands/object_commands.h"

#include <optional>

#include "base/clock.h"
#include "data/qelobjref.h"
#include "lua/object_ref_text.h"

namespace {

constexpr char kGetObjectName[] = "getObject";
constexpr char kGetTimeName[] = "getTime";

// One stopwatch for every getTime of the run, started by the first.
std::optional<TStopWatch> gGetTimeWatch;

const TCommandBinding kObjectCommands[] = {
    {kGetObjectName, LuaGetObject, DefineGetObjectSyntax},
    {kGetTimeName, LuaGetTime, DefineGetTimeSyntax},
};

}  // namespace

bool CmdGetObject::Execute() {
  TCommandValue* value = nullptr;
  if (arguments.GetArgument(0, &value)) path = value->GetString();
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
  if (gGetTimeWatch)
    elapsed = gGetTimeWatch->Time();
  else
    gGetTimeWatch.emplace();
  if (reset) gGetTimeWatch->Start();
  result.SetInt(static_cast<int32_t>(elapsed));
  PushResult();
  return true;
}

void DefineGetObjectSyntax(TCommandSyntax& syntax) {
  syntax.AddArgument(cvString, true);
  syntax.DocumentArgument(
      L"path_or_tuple",
      L"Path to a Quenvaline Object. The path has to start with a table name, then follows the object name in "
      L"brackets ('[',']') - only the game table does not have an object name. Optionally a field name (field type "
      L"must either be t_link or t_links) can follow after a dot '.'. For t_links fields you must specify an object "
      L"name in brackets ('[',']'). For t_link fields there are no brackets. Alternatively you can also pass in a "
      L"tuple with the table id and the object id, e.g. \"(0,3)\".");
  syntax.AddArgument(cvBool, false);
  syntax.DocumentArgument(L"logWarning",
                          L"If true (default) a warning will be printed to the log file if the object could not be "
                          L"found.");
  syntax.AddReturnValue(L"quenvalineObject", L"The found quenvaline object or an empty object if no object was found.");
  syntax.AddExample(L"Access object by scanning whole object table (object name must be unique for whole table)",
                    L"getObject(\"Conditions[door_open?]\") -- get condition with name 'door open?'");
  syntax.AddExample(L"Specific object access",
                    L"getObject(\"Scenes[office].SceneConditions[door_open?]\") -- get condition 'door open?' linked "
                    L"to scene 'office'");
  syntax.SetName(L"getObject", L"QelObjectCmds");
}

void DefineGetTimeSyntax(TCommandSyntax& syntax) {
  syntax.description2 =
      L"Returns the number of milli seconds since the command was called the first time (or the timer was reset). "
      L"Use this command for relative time measurements. E.g. call this command twice at different locations and "
      L"calculate the time differential to see the time passed. ";
  syntax.AddFlag(L"r", L"reset", cvBool, false);
  syntax.DocumentFlag(L"r",
                      L"If true the timer will be reset and the next call(s) will return the time passed since this "
                      L"call.",
                      L"", L"");
  syntax.AddReturnValue(L"time", L"Milli seconds");
  syntax.AddExample(L"",
                    L"-- we'll use this function to check current time elapsed & decide what action to perform\n"
                    L"function checkTime()\n"
                    L"  if getTime() > 3000 then -- if time elapsed is more than 3 seconds then ...\n"
                    L"    -- do some action\n"
                    L"    getTime({flags=1, reset=true}) -- let's reset timer back to zero\n"
                    L"  end\n"
                    L"end\n"
                    L"\n"
                    L"-- the checkTime() function would be most effective if included in a mainLoop event handler");
  syntax.SetName(L"getTime", L"QelObjectCmds");
}

int LuaGetObject(lua_State* L) { return RunLuaCommand<CmdGetObject>(L, kGetObjectName); }
int LuaGetTime(lua_State* L) { return RunLuaCommand<CmdGetTime>(L, kGetTimeName); }

void RegisterObjectCommands(lua_State* L) {
  for (const TCommandBinding& binding : kObjectCommands) RegisterCommand(L, binding);
}

void ForgetGetTimeStopWatch() { gGetTimeWatch.reset(); }
