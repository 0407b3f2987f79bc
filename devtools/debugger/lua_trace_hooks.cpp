// The call-tracing hook and the hex dump.
#include "devtools/debugger/lua_trace_hooks.h"

#include <lua.hpp>

#include "base/log.h"
#include "devtools/debugger/lua_value_text.h"
#include "devtools/debugger/script_debugger.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int kMostIndent = 39;
constexpr size_t kHexDumpLineBytes = 50;

// Kept from the last call or return for the lines that follow it.
std::string gIndent;

void LogTraceLine(const std::string& text) {
  if (gLogLevel >= kLogInfo) LogWithUTF8(kLogInfo, L"%s", text);
}

}  // namespace

void InstallDebugHook(lua_State* L) {
  lua_settop(L, 0);
  lua_sethook(L, LuaDebugHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE, 0);
}

void InstallTraceHook(lua_State* L) {
  lua_settop(L, 0);
  lua_sethook(L, LuaTraceHook, LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE, 0);
}

void RemoveLuaHook(lua_State* L) { lua_sethook(L, nullptr, 0, 0); }

void LuaTraceHook(lua_State* L, lua_Debug* record) {
  if (record->event == LUA_HOOKCALL || record->event == LUA_HOOKRET) {
    lua_getinfo(L, "lnS", record);
    const bool luaCall = record->event == LUA_HOOKCALL && std::strcmp(record->what, "C") != 0;
    const int levels = CountLuaStackLevels(L);
    gIndent.assign(static_cast<size_t>(std::clamp(levels - 1 + (luaCall ? 1 : 0), 0, kMostIndent)), ' ');
    if (record->event == LUA_HOOKRET) {
      LogTraceLine(gIndent + " }");
      return;
    }
    LogTraceLine(gIndent + "call  " + record->source + " " + record->what + " " + std::to_string(record->currentline) +
                 " " + (record->name ? record->name : ""));
    if (luaCall) LogTraceLine(gIndent + "{");
  } else if (record->event == LUA_HOOKLINE) {
    LogTraceLine(gIndent + std::to_string(record->currentline));
  }
}

void LogHexDump(const void* bytes, size_t count) {
  if (gLogLevel < kLogInfo) return;
  const unsigned char* data = static_cast<const unsigned char*>(bytes);
  for (size_t start = 0; start < count; start += kHexDumpLineBytes) {
    const size_t end = std::min(count, start + kHexDumpLineBytes);
    std::string line;
    char hex[4];
    for (size_t i = start; i < end; ++i) {
      std::snprintf(hex, sizeof hex, "%02x ", data[i]);
      line += hex;
    }
    for (size_t i = start; i < end; ++i) line += data[i] >= 32 && data[i] <= 127 ? static_cast<char>(data[i]) : '.';
    LogTraceLine(line);
  }
}
