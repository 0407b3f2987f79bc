// What the debugger and the script error log show of Lua values and of a Lua call stack.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

struct lua_State;

/// The most bytes one value text holds; a longer string or table text is cut there.
constexpr size_t kMaxValueTextBytes = 64 * 1024;

/// The text of the value at index, left where it is: "nil", 0 or 1, "%f" numbers, strings up to
/// their first zero byte, "{...}" for a table unless expand lists it (one level, entries until
/// the text reaches 100 bytes), and the type's name for the rest. Calls no metamethod.
std::string LuaValueToText(lua_State* L, int index, bool expand);

/// One variable of a stack level: its name, its Lua type number and its value text (tables
/// expanded).
struct TStackVariable {
  std::string name;
  int type = 0;
  std::string text;
};

/// One level of a Lua call stack, as lua_getinfo tells it.
struct TStackLevel {
  std::string source;
  std::string function;  // Lua's name, else the name of a global holding it; empty when neither
  int line = -1;
  std::vector<TStackVariable> upvalues;
  std::vector<TStackVariable> locals;  // the named ones: unnamed stack slots hold leftovers
};

/// The most levels a stack walk visits.
constexpr int kMaxStackLevels = 200;

/// Calls visit for levels 0, 1, ... of L's stack, innermost first, up to kMaxStackLevels of
/// them; L's stack is left as it was. Returns the number of levels on the stack.
int WalkLuaStack(lua_State* L, const std::function<void(const TStackLevel&)>& visit);

/// The number of levels on L's call stack.
int CountLuaStackLevels(lua_State* L);
