/*
 * Runs a script editor's Lua analysis on a thread of its own. The thread first fills the editor's
 * state with libraries, the editor interface and the analysis script, then sleeps on the editor's
 * semaphore and runs at most one queued command per wake. The queue has its own short lock, so
 * posting does not wait for a running command, while the Lua state is guarded by luaLock. Stopping
 * sets a flag, wakes the thread and joins it.
 */
#include "devtools/debugger/editor/script_editor_thread.h"

#include "base/clock.h"
#include "base/log.h"
#include "base/semaphore.h"
#include "data/game/game_tables.h"
#include "devtools/debugger/editor/console_resources.h"
#include "devtools/debugger/editor/editor_lua_interface.h"
#include "devtools/debugger/editor/script_editor.h"
#include "lua/lua_error_handler.h"
#include "lua/lua_state.h"

#include <SDL_thread.h>
#include <lua.hpp>

namespace {

constexpr uint32_t kPauseAfterWakeMs = 5;

// Gives Lua a new table on each call, from a game table's plural name to its id.
int NewTableIndexTable(lua_State* L) {
  lua_createtable(L, 0, kGameTableCount);
  for (const TGameTableInfo& table : kGameTables) {
    lua_pushinteger(L, table.tableId);
    lua_setfield(L, -2, table.plural);
  }
  return 1;
}

// A script that fails to load or run is logged and set-up goes on. Setting the top to just below
// the handler clears results and error alike.
void LoadAnalysisScript(lua_State* L) {
  lua_pushcfunction(L, LuaErrorHandler);
  const int handler = lua_gettop(L);
  const std::string path = GetDevResourcePath(kAnalysisScriptName);
  if (luaL_loadfile(L, path.c_str()) != LUA_OK || CallWithInstructionLimit(L, 0, LUA_MULTRET, handler) != LUA_OK) {
    if (gLogLevel >= kLogInfo) {
      const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "";
      LogMessage(kLogInfo, L"%s", FromUTF8(message).c_str());
    }
  }
  lua_settop(L, handler - 1);
}

// The order matters to the script: the interface, resourcesDir and the table function exist before
// its top level runs, but the global editor is set only afterwards.
void SetUpState(ScriptEditor& editor) {
  lua_State* L = editor.luaState;
  luaL_openlibs(L);
  lua_register(L, "print", LuaPrint);
  RegisterEditorInterface(L);
  lua_pushstring(L, GetDevResourcePath("").c_str());
  lua_setglobal(L, "resourcesDir");
  lua_register(L, "_editor_QelTable", NewTableIndexTable);
  LoadAnalysisScript(L);
  PushEditorObject(L, &editor);
  lua_setglobal(L, "editor");
}

/// The newest command, or false when the queue is empty.
bool TakeNewestCommand(ScriptEditor& editor, std::string& command) {
  TMutexLocker lock(&editor.queueLock);
  if (editor.commandQueue.empty()) return false;
  command = std::move(editor.commandQueue.back());
  editor.commandQueue.pop_back();
  return true;
}

int ScriptEditorThreadMain(void* data) {
  ScriptEditor& editor = *static_cast<ScriptEditor*>(data);
  {
    TMutexLocker lock(&editor.luaLock);
    SetUpState(editor);
    // The newest command is taken first, so this one runs before those queued during set-up.
    editor.PostLuaCommand("cleanUp()");
  }
  while (!editor.stopRequested) {
    editor.wakeUp->Wait();
    // Checked again because the post that woke the thread may have come from the stop.
    if (editor.stopRequested) break;
    {
      // Taken before the command, so that whoever holds the state knows no command is taken
      // but not yet run.
      TMutexLocker lock(&editor.luaLock);
      std::string command;
      // RunLuaCommand takes luaLock once more on this thread, so the mutex has to allow nested
      // locking.
      if (TakeNewestCommand(editor, command)) editor.RunLuaCommand(FromUTF8(command));
      ReleaseStylerLock();
    }
    // Sleeps with luaLock released, which gives a waiting thread the chance to take the state.
    SleepMs(kPauseAfterWakeMs);
  }
  return 0;
}

}  // namespace

void StartAnalysisThread(ScriptEditor& editor) {
  editor.analysisThread = SDL_CreateThread(ScriptEditorThreadMain, "ScriptEditorThread", &editor);
  if (!editor.analysisThread && gLogLevel >= kLogError)
    LogMessage(kLogError, L"SDL_CreateThread(): %s", FromUTF8(SDL_GetError()).c_str());
}

void StopAnalysisThread(ScriptEditor& editor) {
  // Set before the post; otherwise the thread could wake, see no stop and wait again, and the join
  // would not return.
  editor.stopRequested = true;
  editor.wakeUp->Post();
  if (editor.analysisThread) SDL_WaitThread(editor.analysisThread, nullptr);
  editor.analysisThread = nullptr;
  TMutexLocker lock(&editor.queueLock);
  editor.commandQueue.clear();
}
