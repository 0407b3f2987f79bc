// The cursor, window, screenshot, system and geometry commands.
#pragma once

#include <vector>

#include "base/geometry.h"
#include "commands/command.h"

// Declares one class for each command, with its inputs as public fields, and the Lua functions
// that run them. Execute fills the fields from the script's arguments and then calls Perform,
// which does the work from the fields. Code that calls Perform directly must set the fields itself
// and keep to the ranges that Execute would have checked.
class CmdGetCursorPos : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
};

class CmdToggleWindowMode : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
};

class CmdGetWindowMode : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
};

class CmdSetCursorPos : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TPoint position{0, 0};
};

class CmdCreateScreenshot : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // True once the script has given a path; Execute then refuses the clr flag, so saveTo and clear
  // are not both set.
  bool saveTo = false;
  TString path;  ///< resolved: absolute, inside the data directory
  bool clear = false;
};

class CmdSetWindowTitle : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString title;
};

class CmdGetWindowBrightness : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // Written by Perform, in percent: 100 is normal.
  int32_t brightness = 0;
};

class CmdSetWindowBrightness : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // In percent, 0 to 200. Execute checks the range, and Perform only scales the value by 0.01.
  int32_t brightness = 0;
};

class CmdSetWindowSize : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TPoint size{0, 0};
};

class CmdStartDefaultBrowser : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString address;
};

class CmdGetProperty : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  // A TPropertyCode value, which is also the index of the key that Execute found.
  int code = 0;
};

class CmdReplaceGame : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TString path;
};

class CmdIsPointInsidePolygon : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
  TPoint point{0, 0};
  // Needs at least three points; with fewer the result is false.
  std::vector<TPoint> polygon;
};

/// The window point that a game position warps to: scaled into the viewport (drawable pixels),
/// offset by it, then divided by the pixel ratio. Null game sizes give nothing.
bool GameToWindowPoint(const TPoint& position, TSize game, const TRect& viewport, float pixelRatio, TPoint& out);

int LuaGetCursorPos(lua_State* L);
int LuaSetCursorPos(lua_State* L);
int LuaCreateScreenshot(lua_State* L);
int LuaStartDefaultBrowser(lua_State* L);
int LuaGetProperty(lua_State* L);
int LuaSetWindowTitle(lua_State* L);
int LuaGetWindowBrightness(lua_State* L);
int LuaSetWindowBrightness(lua_State* L);
int LuaReplaceGame(lua_State* L);
int LuaIsPointInsidePolygon(lua_State* L);
int LuaToggleWindowMode(lua_State* L);
int LuaGetWindowMode(lua_State* L);
int LuaSetWindowSize(lua_State* L);
