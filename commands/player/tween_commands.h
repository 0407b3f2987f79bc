// startTween, startObjectTween and the object method "to": tweens of a Lua variable and of a
// data object's int, float and point fields, stepped by the game control every frame.
#pragma once

#include <cstdint>
#include <string>

#include "base/easing.h"
#include "base/geometry.h"
#include "commands/command.h"
#include "data/qelobjref.h"

class CmdStartTween : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  std::string target;  // UTF-8
  float from = 0;
  float to = 0;
  float duration = 0;
  TEaseFunction ease = nullptr;
  bool repeat = false;
  bool reverseRepeat = false;
  std::string onFinish;  // taken but not called: the tween list has no place for it
};

class CmdStartObjectTween : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  TQelObjRef object;
  int32_t fieldId = 0;
  bool point = false;
  float fromFloat = 0;
  float toFloat = 0;
  TPoint fromPoint;
  TPoint toPoint;
  float duration = 0;
  TEaseFunction ease = nullptr;
  bool repeat = false;
  bool reverseRepeat = false;
};

int LuaStartTween(lua_State* L);
int LuaStartObjectTween(lua_State* L);
/// obj:to(duration, {field = number or {x, y}, ...}, easing = 17, loop, pingPong): returns
/// the table.
int QelObjTo(lua_State* L);
