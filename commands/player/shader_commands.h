// The shader commands: game shaders compiled from source or from a "QSCBIN" container text,
// their uniforms, and the render passes that compose the frame.
#pragma once

#include <string>

#include "commands/command.h"

class TScriptShaderList;

class CmdShaderCompile : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;

  std::string vertexText;  ///< UTF-8
  std::string fragmentText;  ///< UTF-8; empty: the vertex text names a container or a built-in
};

class CmdShaderSetOptions : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
};

class CmdShaderUniform : public TCommand {
public:
  bool Execute() override;
  bool Perform() override;
};

/// The blend factor of a script's blend number: n + 1 for 0 .. 10, One for anything else.
int BlendFactorOfNumber(double number);

/// The game shaders as the entity draw looks them up; the start-up installs it.
TScriptShaderList& ScriptShaderList();

int LuaShaderCompile(lua_State* L);
int LuaShaderSetOptions(lua_State* L);
int LuaShaderUniform(lua_State* L);
