// Commands of the tests' own, bound through the same registrar and entry as the player's.
#pragma once

#include <lua.hpp>

#include <string>
#include <vector>

#include "commands/command.h"
#include "commands/command_registry.h"
#include "data/qelobjref.h"

namespace commandstest {

/// Every Perform, Undo and Discard of the test commands, as "Perform A" and so on.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

/// Records what the queue does with it; undoable.
class CmdRecorded : public TCommand {
public:
  explicit CmdRecorded(std::string name = "queued") : name_(std::move(name)) {}
  bool IsUndoable() override { return true; }
  bool Execute() override { return Perform(); }
  bool Perform() override {
    Journal().push_back("Perform " + name_);
    return true;
  }
  bool Undo() override {
    Journal().push_back("Undo " + name_);
    return true;
  }
  void Discard() override { Journal().push_back("Discard " + name_); }

private:
  std::string name_;
};

/// Two mandatory int flags.
class CmdNeedsFlags : public TCommand {
public:
  bool Execute() override { return Perform(); }
  bool Perform() override { return true; }
};

/// An optional object argument; returns it.
class CmdTakesObject : public TCommand {
public:
  bool Execute() override { return Perform(); }
  bool Perform() override {
    TCommandValue* value = nullptr;
    result.SetObject(arguments.GetArgument(0, &value) ? value->GetObject() : TQelObjRef());
    PushResult();
    return true;
  }
};

/// Execute refuses.
class CmdRefuses : public TCommand {
public:
  bool Execute() override { return false; }
  bool Perform() override { return true; }
};

inline void DefineNeedsFlags(TCommandSyntax& syntax) {
  syntax.AddFlag(L"m", L"mandatory", cvInt, true);
  syntax.AddFlag(L"n", L"needed", cvInt, true);
}
inline void DefineTakesObject(TCommandSyntax& syntax) {
  syntax.AddArgument(cvObject, false);
  syntax.DocumentArgument(L"object", L"any object");
}
inline void DefineNothing(TCommandSyntax&) {}

inline int LuaQueued(lua_State* L) { return RunLuaCommand<CmdRecorded>(L, "queued"); }
inline int LuaNeedsFlags(lua_State* L) { return RunLuaCommand<CmdNeedsFlags>(L, "needsFlags"); }
inline int LuaTakesObject(lua_State* L) { return RunLuaCommand<CmdTakesObject>(L, "takesObject"); }
inline int LuaRefuses(lua_State* L) { return RunLuaCommand<CmdRefuses>(L, "refuses"); }
inline int LuaUnregistered(lua_State* L) { return RunLuaCommand<CmdRefuses>(L, "unregistered"); }

/// Binds the test commands; "unregistered" gets a global but no syntax.
inline void RegisterTestCommands(lua_State* L) {
  const TCommandBinding bindings[] = {
      {"queued", LuaQueued, DefineNothing},
      {"needsFlags", LuaNeedsFlags, DefineNeedsFlags},
      {"takesObject", LuaTakesObject, DefineTakesObject},
      {"refuses", LuaRefuses, DefineNothing},
  };
  for (const TCommandBinding& binding : bindings) RegisterCommand(L, binding);
  lua_register(L, "unregistered", LuaUnregistered);
}

}  // namespace commandstest
