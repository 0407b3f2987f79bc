// What the object metatable, its field getters and its methods share.
#pragma once

#include <lua.hpp>

#include <cstdint>

class TQuenvalineObject;
struct TObjectKey;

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
/// What getmetatable gives for the metatable on top: a guard table whose "__call" is the
/// function and whose own metatable's "new" is the metatable.
void PushGuard(lua_State* L, lua_CFunction call);
/// The table {tableId, id} of getId.
void PushObjectId(lua_State* L, const TObjectKey& key);
/// The methods of the modules, for AddObjectMethods.
extern const luaL_Reg kObjectMethods[];
extern const luaL_Reg kObjectTextMethods[];
extern const luaL_Reg kObjectDescriptionMethods[];

}  // namespace luaobject
