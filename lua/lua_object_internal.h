// What the object metatable, its field getters and its methods share.
#pragma once

#include <lua.hpp>

#include <cstdint>

class TQuenvalineObject;

namespace luaobject {

/// Pushes the value of the field, read by the getter of its type; nil for a type without one.
int PushFieldValue(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type);
/// Logs the unknown name and reports it through the error handler, without raising.
void ReportUnknownField(lua_State* L, TQuenvalineObject* object, const char* name);
/// Writes the value at valueIndex to the field of that type (-1: absent), raising the setValue
/// errors.
int SetValue(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type, int valueIndex);
/// The setValue error for a field id that is not a number.
int RaiseFieldIdNotNumber(lua_State* L, TQuenvalineObject* object);
/// The methods of this module, for AddObjectMethods.
extern const luaL_Reg kObjectMethods[];

}  // namespace luaobject
