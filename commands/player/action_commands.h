// startAction, stopAction, startAnimation and stopAnimation: the running actions and animations
// as scripts start and stop them.
#pragma once

#include "commands/command.h"
#include "data/qelobjref.h"

class CmdStartAction : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  TQelObjRef action;
};

class CmdStopAction : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  TQelObjRef action;
};

class CmdStartAnimation : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  TQelObjRef animation;
  bool reverse = false;
};

class CmdStopAnimation : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  TQelObjRef animation;
};

int LuaStartAction(lua_State* L);
int LuaStopAction(lua_State* L);
int LuaStartAnimation(lua_State* L);
int LuaStopAnimation(lua_State* L);
