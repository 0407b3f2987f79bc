// The store clients' statistics and achievements as script commands. Each asks Steam when it
// is initialised and Galaxy when it is available.
#pragma once

#include "commands/command.h"

class CmdInitGameClient : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString clientId;
  TString clientSecret;  ///< handed to the Galaxy client only, never logged
};

class CmdGetGameClientStat : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString apiName;
};

class CmdSetGameClientStat : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString apiName;
  int32_t value = 0;
};

class CmdResetGameClientStats : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  bool resetAchievements = false;
};

class CmdGetGameClientAchievement : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString apiName;
};

class CmdSetGameClientAchievement : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString apiName;
  bool clear = false;
};

int LuaInitGameClient(lua_State* L);
int LuaGetGameClientStat(lua_State* L);
int LuaSetGameClientStat(lua_State* L);
int LuaResetGameClientStats(lua_State* L);
int LuaGetGameClientAchievement(lua_State* L);
int LuaSetGameClientAchievement(lua_State* L);
