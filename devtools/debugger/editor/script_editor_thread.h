// "ScriptEditorThread": a threaded script editor's analysis, which runs the queued Lua
// commands in the editor's own state, newest first.
#pragma once

struct lua_State;
class ScriptEditor;

/// Where a threaded editor's state loads its analysis script from.
inline const char* const kAnalysisScriptName = "lua/script_analysis.lua";
/// Lua instructions one command or evaluation may run before it is ended with an error.
inline constexpr long long kCommandInstructionLimit = 200'000'000;

/// Starts the thread of an editor whose state and semaphore exist.
void StartAnalysisThread(ScriptEditor& editor);
/// Lets the running command finish, drops the queue and waits for the thread's end.
void StopAnalysisThread(ScriptEditor& editor);

/// Message handler of the commands: logs the error at Info and a traceback at Error; returns
/// no value.
int EditorTracebackHandler(lua_State* L);
/// lua_pcall under the instruction limit.
int CallWithInstructionLimit(lua_State* L, int arguments, int results, int handler);
