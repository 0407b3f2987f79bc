// Chunks, files and registry references run on the engine's Lua state.
#include "lua/lua_run.h"

#include <lua.hpp>

#include <cstring>

#include "base/filename.h"
#include "base/log.h"
#include "base/process_registries.h"
#include "base/tstring.h"
#include "lua/lua_limits.h"
#include "lua/lua_state.h"
#include "lua/store_tables.h"

namespace {

// Hook calls read it on every call; SetCurrentHookName resets it.
TString gCurrentHookName;
// Must stay below gCurrentHookName: within a file, objects are constructed in order, so the string
// exists before a callback that clears it is registered.
const TProcessRegistry kHookNameRegistry(L"current hook name", [] { gCurrentHookName.clear(); });

// Under "debugfunc" the handler has reported the error and left nil, so the text is empty.
TString ErrorText(lua_State* L) {
  // The text is copied while the error value is still on the stack; once that is popped, Lua may
  // free it.
  const char* text = lua_tostring(L, -1);
  return text ? FromUTF8(text) : TString();
}

// Expects the error value on top of the stack and leaves it there for the caller to drop. The
// message is masked as well as the code, since Lua's syntax errors quote the source.
void LogStringFailure(lua_State* L, const std::string& code) {
  if (gLogLevel < kLogError) return;
  LogMessage(kLogError, L"Failed to run string in Lua: %s", FromUTF8(MaskGameClientSecrets(ToUTF8(ErrorText(L)))).c_str());
  LogMessage(kLogError, L"String content: %s", FromUTF8(MaskGameClientSecrets(code)).c_str());
}

void LogFileFailure(lua_State* L, const TString& path) {
  if (gLogLevel < kLogError) return;
  LogMessage(kLogError, L"Failed to load and run file '%s' in Lua: %s", path.c_str(), ErrorText(L).c_str());
}

// The error becomes what "debugfunc" returns: nil, once it has reported the error.
int ForwardToDebugFunc(lua_State* L) {
  // The function lands above the error and is moved beneath it, as lua_call needs. With one error
  // value the stack then holds two, so one argument is passed.
  lua_getglobal(L, "debugfunc");
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

// Takes the full size, so code with zero bytes in it, such as a binary chunk, is loaded whole.
int LoadCode(lua_State* L, const std::string& code, const char* chunkName, const char* mode = nullptr) {
  return luaL_loadbufferx(L, code.data(), code.size(), chunkName, mode);
}

// Such a chunk is named after its own text, which its error messages and tracebacks quote: a
// Galaxy client secret in it is masked there too.
int LoadNamedByText(lua_State* L, const std::string& code) {
  // Loading stops at the first zero byte, unlike LoadCode.
  return luaL_loadbuffer(L, code.c_str(), std::strlen(code.c_str()), MaskGameClientSecrets(code).c_str());
}

// Loading and running failures are kept apart because RunLuaString reports only the first as
// false, while RunLuaPrompt reports both.
enum TChunkOutcome { kChunkRan, kChunkNotLoaded, kChunkFailed };

// Under "debugfunc"; the stack is left as it was.
TChunkOutcome RunNamedChunk(lua_State* L, const std::string& code, const std::string& chunkName, const char* mode) {
  const int handler = PushLuaMessageHandler(L);
  TChunkOutcome outcome = kChunkRan;
  if (LoadCode(L, code, chunkName.c_str(), mode) != LUA_OK)
    outcome = kChunkNotLoaded;
  else if (const TString section = LuaCodeLabel(chunkName); LuaProtectedCall(L, 0, 0, handler, &section) != LUA_OK)
    outcome = kChunkFailed;
  // Logged before the stack is reset, because the error text is read from its top.
  if (outcome != kChunkRan) LogStringFailure(L, code);
  lua_settop(L, handler - 1);
  return outcome;
}

}  // namespace

// The index is absolute and stays valid as the chunk and its arguments are pushed above. The
// caller takes the handler off.
int PushLuaMessageHandler(lua_State* L) {
  lua_pushcfunction(L, ForwardToDebugFunc);
  return lua_gettop(L);
}

// Cuts to 120 characters first, then turns each backslash followed by n into one space, so the
// label can only get shorter.
TString LuaCodeLabel(const std::string& code) {
  TString label = FromUTF8(code).substr(0, 120);
  for (size_t at = label.find(L"\\n"); at != TString::npos; at = label.find(L"\\n", at + 1)) label.replace(at, 2, L" ");
  return label;
}

void SetCurrentHookName(const TString& name) { gCurrentHookName = name; }

// The reference is to the shared string and shows the next change; copy it to keep a name.
const TString& GetCurrentHookName() { return gCurrentHookName; }

// An unnamed chunk runs without "debugfunc", leaves all its results on the stack for the caller
// and gives false on any failure. A named one leaves nothing and gives true even when it failed
// while running. The mode applies to named chunks alone.
bool RunLuaString(const std::string& code, const std::string& chunkName, const char* mode) {
  lua_State* L = GetLuaState();
  if (chunkName.empty()) {
    if (LoadNamedByText(L, code) != LUA_OK || LuaProtectedCall(L, 0, LUA_MULTRET, 0, nullptr) != LUA_OK) {
      LogStringFailure(L, code);
      lua_pop(L, 1);
      return false;
    }
    return true;
  }
  return RunNamedChunk(L, code, chunkName, mode) != kChunkNotLoaded;
}

bool RunLuaPrompt(const std::string& code, const std::string& chunkName) {
  return RunNamedChunk(GetLuaState(), code, chunkName, nullptr) == kChunkRan;
}

bool RunLuaCode(const std::string& code) {
  lua_State* L = GetLuaState();
  const int handler = PushLuaMessageHandler(L);
  bool ok = true;
  const TString unnamed;
  if (LoadNamedByText(L, code) != LUA_OK || LuaProtectedCall(L, 0, LUA_MULTRET, handler, &unnamed) != LUA_OK) {
    LogStringFailure(L, code);
    lua_pop(L, 1);
    ok = false;
  }
  // Taken out from below the results, which move down one place and stay for the caller.
  lua_remove(L, handler);
  return ok;
}

// Success leaves exactly one value, nil if the chunk returned none; failure leaves nothing.
// Callers tell the two apart by comparing the stack height, as NewParticleSystemFromText does.
void RunLuaStringWithResult(const std::string& code, const std::string& chunkName) {
  lua_State* L = GetLuaState();
  const int handler = PushLuaMessageHandler(L);
  const TString section = LuaCodeLabel(chunkName);
  if (LoadCode(L, code, chunkName.c_str()) != LUA_OK || LuaProtectedCall(L, 0, 1, handler, &section) != LUA_OK) {
    LogStringFailure(L, code);
    lua_settop(L, handler - 1);
    return;
  }
  lua_remove(L, handler);
}

bool RunLuaFile(const wxFileName& path) {
  lua_State* L = GetLuaState();
  const int handler = PushLuaMessageHandler(L);
  const TString fullPath = path.GetFullPath();
  const bool ok = luaL_loadfile(L, ToUTF8(fullPath).c_str()) == LUA_OK && LuaProtectedCall(L, 0, 0, handler, nullptr) == LUA_OK;
  if (!ok) LogFileFailure(L, fullPath);
  lua_remove(L, handler);
  return ok;
}

// Without a handler the log gets Lua's own error text. The file's results stay on the stack,
// whereas RunLuaFile asks for none.
bool RunLuaFilePath(const std::string& path) {
  lua_State* L = GetLuaState();
  if (luaL_loadfile(L, path.c_str()) != LUA_OK || LuaProtectedCall(L, 0, LUA_MULTRET, 0, nullptr) != LUA_OK) {
    LogFileFailure(L, FromUTF8(path));
    lua_pop(L, 1);
    return false;
  }
  return true;
}

bool RunLuaReference(int ref, int argCount) {
  lua_State* L = GetLuaState();
  const int before = lua_gettop(L);
  // The caller has already pushed the arguments, and handler and function must go below them. With
  // 5 values, 2 of them arguments, the handler goes to 4, the function to 5 and the arguments end
  // up at 6 and 7.
  const int handler = before - argCount + 1;
  PushLuaMessageHandler(L);
  lua_insert(L, handler);
  lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
  lua_insert(L, handler + 1);
  const TString unnamed;
  // A failed call is logged and its error dropped; the stack is then no higher than before, so the
  // answer is true.
  if (LuaProtectedCall(L, argCount, LUA_MULTRET, handler, &unnamed) != LUA_OK) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Failed to run reference in Lua: %s", ErrorText(L).c_str());
    lua_pop(L, 1);
  }
  lua_remove(L, handler);
  if (lua_gettop(L) <= before) return true;
  const bool truth = lua_toboolean(L, -1);
  lua_pop(L, 1);
  return truth;
}
