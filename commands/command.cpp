// The life of one command called from Lua, and the registrar every command shares.
#include "commands/command.h"

#include <lua.hpp>

#include <memory>

#include "base/log.h"
#include "commands/command_registry.h"
#include "commands/command_value_lua.h"
#include "lua/lua_box.h"

void TCommand::PushResult() const { PushCommandValue(arguments.GetLuaThread(), result); }

int RunLuaCommand(lua_State* L, const char* name, TCommand* (*make)()) {
  const int top = lua_gettop(L);
  // Lua errors long-jump over C++ frames: boxed, the command is freed by the collector then.
  std::unique_ptr<TCommand>& command = PushLuaBox<std::unique_ptr<TCommand>>(L);
  const int box = top + 1;
  command.reset(make());
  TCommandSyntax* syntax = nullptr;
  if (!CommandRegistry().Find(name, &syntax)) {
    DestroyLuaBox(L, box);
    if (gLogLevel >= kLogError) LogWithUTF8(kLogError, L"No syntax defined for command %s", name);
    return 0;
  }
  if (TCommandQueue* queue = GetCommandQueue()) queue->latestResult.Clear();
  if (!syntax->ParseArguments(command->arguments, L, top)) {
    DestroyLuaBox(L, box);
    return luaL_error(L, "Invalid syntax for command %s", name);
  }
  if (!command->Execute()) {
    DestroyLuaBox(L, box);
    return luaL_error(L, "Failed to execute command %s", name);
  }
  const bool hasResult = command->result.kind != cvNone;
  TCommandQueue* queue = GetCommandQueue();
  if (queue) queue->latestResult = command->result;
  if (queue && command->IsUndoable()) {
    command->arguments.ForgetLuaThread();
    queue->Push(command.release());
  }
  DestroyLuaBox(L, box);
  return hasResult ? 1 : 0;
}

void RegisterCommand(lua_State* L, const TCommandBinding& binding) {
  auto* syntax = new TCommandSyntax;
  binding.define(*syntax);
  RegisterCommand(L, binding.name, binding.entry, syntax);
}

void RegisterCommand(lua_State* L, const char* name, int (*entry)(lua_State*), TCommandSyntax* syntax) {
  lua_pushcfunction(L, entry);
  lua_setglobal(L, name);
  CommandRegistry().Add(FromUTF8(name), syntax);
}
