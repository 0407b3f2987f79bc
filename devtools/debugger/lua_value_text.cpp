// Value texts and the walk over a Lua stack with each level's upvalues and locals.
#include "devtools/debugger/lua_value_text.h"

#include <lua.hpp>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Table texts list entries only while shorter than this.
constexpr size_t kTableTextEntriesBytes = 100;

// What Lua's debug interface calls a stack slot that no local names.
constexpr char kTemporary[] = "(*temporary)";

// A function that Lua can't name from its caller (one the engine calls) by its global's name.
std::string GlobalNameOf(lua_State* L, int function) {
  std::string name;
  lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    if (lua_type(L, -2) == LUA_TSTRING && lua_rawequal(L, -1, function)) {
      name = lua_tostring(L, -2);
      lua_pop(L, 2);
      break;
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  return name;
}

void AppendNumber(std::string& text, lua_Number value) {
  char digits[400];  // "%f" of the largest double has 309 digits before the point
  std::snprintf(digits, sizeof digits, "%f", static_cast<double>(value));
  text += digits;
}

// A number key: its integer part and "=", nothing when that is 0.
void AppendNumberKey(std::string& text, lua_Number key) {
  const double whole = std::trunc(static_cast<double>(key));
  if (whole == 0) return;
  char digits[400];
  if (std::fabs(whole) < 9.2e18) std::snprintf(digits, sizeof digits, "%lld=", static_cast<long long>(whole));
  else std::snprintf(digits, sizeof digits, "%.0f=", whole);
  text += digits;
}

void AppendTable(lua_State* L, int index, std::string& text) {
  text += '{';
  if (!lua_checkstack(L, 3)) {
    text += '}';
    return;
  }
  bool first = true;
  lua_pushnil(L);
  while (lua_next(L, index) != 0) {
    if (text.size() >= kTableTextEntriesBytes) {
      lua_pop(L, 2);
      break;
    }
    if (!first) text += ',';
    first = false;
    switch (lua_type(L, -2)) {
      case LUA_TNUMBER: AppendNumberKey(text, lua_tonumber(L, -2)); break;
      case LUA_TSTRING: text += lua_tostring(L, -2); text += '='; break;
      default: text += "<key>="; break;
    }
    text += LuaValueToText(L, -1, false);
    lua_pop(L, 1);
  }
  text += '}';
}

}  // namespace

std::string LuaValueToText(lua_State* L, int index, bool expand) {
  index = lua_absindex(L, index);
  switch (lua_type(L, index)) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "1" : "0";
    case LUA_TLIGHTUSERDATA: return "luserdata";
    case LUA_TNUMBER: {
      std::string text;
      AppendNumber(text, lua_tonumber(L, index));
      return text;
    }
    case LUA_TSTRING: {
      const char* bytes = lua_tostring(L, index);
      return std::string(bytes, strnlen(bytes, kMaxValueTextBytes));
    }
    case LUA_TTABLE: {
      if (!expand) return "{...}";
      std::string text;
      AppendTable(L, index, text);
      if (text.size() > kMaxValueTextBytes) text.resize(kMaxValueTextBytes);
      return text;
    }
    case LUA_TFUNCTION: return "function";
    case LUA_TUSERDATA: return "userdata";
    case LUA_TTHREAD: return "thread";
    default: return std::string();
  }
}

int WalkLuaStack(lua_State* L, const std::function<void(const TStackLevel&)>& visit) {
  // The function, a variable and a table's key and value, or the globals and one pair.
  if (!lua_checkstack(L, 5)) return 0;
  lua_Debug record;
  int level = 0;
  // lua_getstack walks from the top to the level asked for, so the walk costs the square of
  // the levels it visits: an unbounded recursion's 200,000 would take hours.
  for (; level < kMaxStackLevels && lua_getstack(L, level, &record); ++level) {
    TStackLevel found;
    lua_getinfo(L, "lnSf", &record);
    if (record.source) found.source = record.source;
    if (record.name) found.function = record.name;
    found.line = record.currentline;
    const int function = lua_gettop(L);
    for (int n = 1;; ++n) {
      const char* name = lua_getupvalue(L, function, n);
      if (!name) break;
      found.upvalues.push_back({name, lua_type(L, -1), LuaValueToText(L, -1, true)});
      lua_pop(L, 1);
    }
    for (int n = 1;; ++n) {
      const char* name = lua_getlocal(L, &record, n);
      if (!name) break;
      // Stack slots beyond the locals hold leftovers, and inside a hook whatever the walk pushed.
      if (std::strcmp(name, kTemporary) != 0) found.locals.push_back({name, lua_type(L, -1), LuaValueToText(L, -1, true)});
      lua_pop(L, 1);
    }
    if (found.function.empty()) found.function = GlobalNameOf(L, function);
    lua_pop(L, 1);
    visit(found);
  }
  // Stepping measures depth by the whole stack, also past the levels visited.
  return level < kMaxStackLevels ? level : CountLuaStackLevels(L);
}

int CountLuaStackLevels(lua_State* L) {
  // Each lua_getstack walks down to its level: doubling, then halving the gap, asks few levels.
  lua_Debug record;
  int below = 0, above = 1;  // a level that exists (or 0) and one that may not
  while (lua_getstack(L, above - 1, &record)) {
    below = above;
    above *= 2;
  }
  while (above - below > 1) {
    const int middle = below + (above - below) / 2;
    if (lua_getstack(L, middle - 1, &record)) below = middle;
    else above = middle;
  }
  return below;
}
