// The Lua platform tables `system`, `steam` and `galaxy`.
#pragma once

#include <string>
#include <vector>

struct lua_State;

inline constexpr char kEngineVersion[] = "5.1.6";
inline constexpr int kEngineBuild = 1218;

/// An empty table under global with the metatable of that name, which holds the functions.
void RegisterTableGlobal(lua_State* L, const char* metatable, const struct luaL_Reg* functions, const char* global);

/// Creates the globals "system", "steam" and "galaxy" with their metatables.
void RegisterPlatformModules(lua_State* L);

/// The display modes worth offering: packed 32-bit modes, each differing in both width and
/// height from the one listed before it (SDL lists them largest first).
struct TDisplayModeEntry {
  int width, height;
  unsigned pixelFormat;
};
/// The "%dx%d" texts of the modes listed, in order.
std::vector<std::string> ChooseDisplayModes(const std::vector<TDisplayModeEntry>& modes);
