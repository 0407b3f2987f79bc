// The engine's calls into Lua: chunks, script files and functions under registry references.
// None lets a Lua error escape: failures are logged at Error and reported as false.
#pragma once

#include <string>

struct lua_State;
class TString;
class wxFileName;

/// Named: runs under "debugfunc"; false only for a load error. Unnamed: no handler, every
/// result stays on the stack; false for a load or run error. mode is load's: "t" refuses bytecode.
bool RunLuaString(const std::string& code, const std::string& chunkName, const char* mode = nullptr);
/// As the named RunLuaString, but false after a run-time error too: a prompt keeps code that failed.
bool RunLuaPrompt(const std::string& code, const std::string& chunkName);
/// Under "debugfunc"; on success every result stays on the stack.
bool RunLuaCode(const std::string& code);
/// For a chunk that must return one value: on success that value is left on top.
void RunLuaStringWithResult(const std::string& code, const std::string& chunkName);
/// False leaves exactly one value, the error, on the stack for the caller to report and pop.
bool RunLuaFile(const wxFileName& path);
/// No handler; on success every result stays on the stack.
bool RunLuaFilePath(const std::string& path);
/// Calls the function under ref with the argCount values the caller pushed. True when it
/// returned no more than argCount values, else the truth of its last value, which is popped;
/// values not examined stay on the stack.
bool RunLuaReference(int ref, int argCount);

/// Pushes the message handler of the engine's protected calls and returns its index. It hands
/// an error to the global "debugfunc", looked up only when an error happens.
int PushLuaMessageHandler(lua_State* L);

/// A code text as a label: its first 120 characters, each backslash-n pair a blank.
TString LuaCodeLabel(const std::string& code);

/// The name of the hook being run, for error reports; cleared after a hook call succeeds.
void SetCurrentHookName(const TString& name);
const TString& GetCurrentHookName();
