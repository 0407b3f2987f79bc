// The haptic commands: the simple rumble, and the SDL effect families created on every
// controller's haptic device, then started and stopped by their effect id.
#pragma once

#include "commands/command.h"
#include "commands/player/haptic_host.h"

// Holds each command's arguments as public fields, whose defaults are what an omitted argument
// leaves behind. Execute reads them from the script call and then runs Perform, which hands them
// to the haptic host and pushes the result. Perform does no range check of its own, and it still
// needs the call's arguments to find the host through their Lua thread.
class CmdStartHapticRumble : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  int32_t strength = -1;
  int32_t smallStrength = -1;
  int32_t length = 0;
};

class CmdStopHapticRumble : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
};

class CmdStartHapticEffect : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // The default makes a start without an id push false.
  int32_t effectId = -1;
};

class CmdStopHapticEffect : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // The default makes a stop without an id stop all effects.
  int32_t effectId = -1;
};

class CmdCreateHapticEffectConstant : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // Its kind is set from the type name before Perform runs; numbers the script omits stay -1.
  THapticConstantArgs effect;
};

class CmdCreateHapticEffectPeriodic : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  THapticPeriodicArgs effect;
};

class CmdCreateHapticEffectCondition : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  THapticConditionArgs effect;
};

class CmdCreateHapticEffectRamp : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  THapticRampArgs effect;
};

class CmdCreateHapticEffectLeftRight : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  THapticLeftRightArgs effect;
};

int LuaStartHapticRumble(lua_State* L);
int LuaStopHapticRumble(lua_State* L);
int LuaStartHapticEffect(lua_State* L);
int LuaStopHapticEffect(lua_State* L);
int LuaCreateHapticEffectConstant(lua_State* L);
int LuaCreateHapticEffectPeriodic(lua_State* L);
int LuaCreateHapticEffectCondition(lua_State* L);
int LuaCreateHapticEffectRamp(lua_State* L);
int LuaCreateHapticEffectLeftRight(lua_State* L);
