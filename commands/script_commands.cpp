// The command binding's start and end.
#include "commands/script_commands.h"

#include <lua.hpp>
#include <lfs.h>

#include "commands/command.h"
#include "commands/command_registry.h"
#include "commands/object_commands.h"
#include "lua/graphics_module.h"
#include "lua/lua_curl.h"
#include "lua/lua_pcre.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

// Starts and ends the scripting side of the program. RegisterScriptCommands shuts down what an
// earlier call left, then builds the Lua state, the queue, the modules and the commands in that
// order. SetPlayerCommandRegistrar has to run before it to have an effect.
void OpenFileSystemModule(lua_State* L) {
  luaopen_lfs(L);
  lua_setglobal(L, "lfs");
}

void (*gPlayerCommandRegistrar)(lua_State*) = nullptr;

// Called directly, not through require: the modules stay out of package.loaded.
void (*const kLibraryOpeners[])(lua_State*) = {OpenGraphicsModule, OpenCurlModule, OpenPcreModule,
                                               OpenFileSystemModule};

}  // namespace

void SetPlayerCommandRegistrar(void (*registrar)(lua_State* L)) { gPlayerCommandRegistrar = registrar; }

void RegisterScriptCommands(TQuenvaline* database, const TString& appDir, const TString& resourcesDir,
                            const TString& appSupportDir) {
  ShutdownScriptCommands();
  InitLua(database, appDir, resourcesDir, appSupportDir);
  lua_State* L = GetLuaState();
  if (!L) return;
  RegisterObjectCommands(L);
  SetObjectRefDatabase(database);
  SetCommandQueue(new TCommandQueue);
  for (auto open : kLibraryOpeners) open(L);
  if (gPlayerCommandRegistrar) gPlayerCommandRegistrar(L);
  // Drops whatever the openers and the registrar left on the stack.
  lua_settop(L, 0);
  // Has to come last, so that the globals bound above count as built in.
  RecordBuiltinGlobals();
}

void ShutdownScriptCommands() {
  if (TCommandQueue* queue = GetCommandQueue()) {
    // The global pointer is cleared before the delete, so nothing finds a dying queue through it.
    SetCommandQueue(nullptr);
    delete queue;
  }
  CommandRegistry().Clear();
  CloseLua();
  SetObjectRefDatabase(nullptr);
}
