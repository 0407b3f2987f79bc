// getObject and getTime: a data object by path or tuple, and a millisecond stopwatch.
#pragma once

#include <span>

#include "base/tstring.h"
#include "commands/command.h"
#include "commands/command_docs.h"

class CmdGetObject : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  TString path;
  bool logWarning = false;
};

class CmdGetTime : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  bool reset = false;
};

/// The documentation rows of getObject and getTime.
std::span<const TCommandDoc> ObjectCommandDocs();
int LuaGetObject(lua_State* L);
int LuaGetTime(lua_State* L);

/// Binds getObject and getTime on L.
void RegisterObjectCommands(lua_State* L);

/// The next getTime starts the stopwatch again, as the first of the run; for tests.
void ForgetGetTimeStopWatch();
