// registerEventHandler, unregisterEventHandler, registerHookFunction and createEvent: the Lua
// functions the engine calls on its events and hooks, and input events made by scripts.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"
#include "commands/command.h"

class CmdRegisterEventHandler : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  uint8_t event = 0;
  TString handler;
  std::vector<int32_t> mouseEventTypes;
};

class CmdUnregisterEventHandler : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  uint8_t event = 0;
  TString handler;
};

class CmdRegisterHookFunction : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  uint8_t hook = 0;
  TString function;
};

class CmdCreateEvent : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  uint8_t event = 0;
  TPoint position;
  int32_t a = 0;
  int32_t b = 0;
};

int LuaRegisterEventHandler(lua_State* L);
int LuaUnregisterEventHandler(lua_State* L);
int LuaRegisterHookFunction(lua_State* L);
int LuaCreateEvent(lua_State* L);
