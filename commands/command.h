// The base of every script command: one object per call, parsed, executed and then deleted,
// unless it is undoable and the command queue takes it.
#pragma once

#include <cstdint>

#include "base/tstring.h"
#include "commands/command_syntax.h"
#include "commands/command_value.h"

enum TCommandGroupMarker : int32_t {
  kCommandNotGrouped = 0,
  kCommandGroupStart = 1,
  kCommandGroupEnd = 2,
};

class TCommand {
public:
  TCommand() = default;
  virtual ~TCommand() = default;
  TCommand(const TCommand&) = delete;
  TCommand& operator=(const TCommand&) = delete;

  /// An executed undoable command goes onto the command queue.
  virtual bool IsUndoable() { return false; }
  /// Reads the parsed values into the command's members, checks them and calls Perform;
  /// false without Perform when a value cannot be used.
  virtual bool Execute() = 0;
  /// The command's work. A result is set in result and pushed once (PushResult).
  virtual bool Perform() = 0;
  virtual bool Undo() { return false; }
  /// Called by the queue right before it deletes the command.
  virtual void Discard() {}

  TCommandArguments arguments;
  TString commandString;       // the text RunCommandString ran; empty for a script's own call
  TString commandDescription;  // given to RunCommandString
  int32_t groupMarker = kCommandNotGrouped;
  TCommandValue result;  // none until Perform sets one

protected:
  /// Pushes result onto the thread whose call was parsed.
  void PushResult() const;
};

struct lua_State;

/// The Lua entry protocol of every command: a new command from make, its syntax looked up
/// under the name, the call parsed, the command executed, then
/// queued when undoable and deleted otherwise. The command lives in a Lua box while it runs, so
/// a Lua error raised on L frees it. Returns the number of results on L, 0 or 1.
int RunLuaCommand(lua_State* L, const char* name, TCommand* (*make)());

/// The Lua entry of command class C under the name.
template <class C> int RunLuaCommand(lua_State* L, const char* name) {
  return RunLuaCommand(L, name, []() -> TCommand* { return new C; });
}

/// What a registrar binds: the Lua global, its entry and the definition filling its syntax.
struct TCommandBinding {
  const char* name;
  int (*entry)(lua_State*);
  void (*define)(TCommandSyntax& syntax);
};
/// Sets the entry as the global and registers a fresh syntax filled by the definition.
void RegisterCommand(lua_State* L, const TCommandBinding& binding);
/// Sets the entry as the global under the name and registers the syntax, which it takes.
void RegisterCommand(lua_State* L, const char* name, int (*entry)(lua_State*), TCommandSyntax* syntax);
