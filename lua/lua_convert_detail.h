// Shared steps of the value readers.
#pragma once

#include <lua.hpp>

#include <cstdint>

namespace luaconvert {

/// The absolute index of a table named as it will be after one more push; 0 when that names
/// the pushed value itself (the caller passed -1 for a table on top).
inline int TableIndex(lua_State* L, int index) {
  if (index > 0) return index;
  const int absolute = lua_gettop(L) + index + 2;
  return absolute >= 1 && absolute <= lua_gettop(L) ? absolute : 0;
}

/// Truncated toward zero and clamped to the int32 range.
inline int32_t ToInt32(lua_Number number) {
  if (!(number == number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

}  // namespace luaconvert
