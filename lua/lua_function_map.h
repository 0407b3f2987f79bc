// A table from function names to Lua C functions; the engine's Lua tables each hold one.
#pragma once

#include <lua.hpp>

#include <string>
#include <unordered_map>

class LuaFunctionMap {
public:
  /// The slot of name; an empty slot is inserted when the name is new.
  lua_CFunction& operator[](const std::string& name) { return functions_[name]; }
  /// Whether name is present and, when it is, its function in out.
  bool Find(const std::string& name, lua_CFunction& out) const {
    const auto found = functions_.find(name);
    if (found == functions_.end()) return false;
    out = found->second;
    return true;
  }

private:
  std::unordered_map<std::string, lua_CFunction> functions_;
};
