// Data objects in Lua: one cached full userdata per object with the metatable
// "Quenvaline.TQuenvalineObject", its field access by name and its methods.
#pragma once

#include <cstdint>

struct lua_State;
struct luaL_Reg;
class TQelObjRef;
class TQuenvalineObject;

inline constexpr char kObjectMetatable[] = "Quenvaline.TQuenvalineObject";
inline constexpr char kTableMetatable[] = "Quenvaline.TQuenvalineTable";

/// The object metatable with its guard, the method table and the table metatable; once per
/// state, before any object is pushed. Installs the database's hooks for deleted objects.
void RegisterObjectMetatable(lua_State* L);
/// Adds methods that every object answers (obj:name(...)); they hide fields of that name.
void AddObjectMethods(lua_State* L, const luaL_Reg* methods);

/// The object's one userdata, made and cached on the first push; null pushes the empty object.
void PushObject(lua_State* L, TQuenvalineObject* object);
void PushObjectRef(lua_State* L, const TQelObjRef& handle);
/// PushObjectRef on the engine's Lua state.
void LuaPushObjectRef(const TQelObjRef& handle);

/// The userdata block (a pointer to the object pointer, which is null for an unbound userdata);
/// raises Lua's argument error for any other value. remove takes the argument off the stack.
TQuenvalineObject** CheckObjectArg(lua_State* L, int index, bool remove);
/// CheckObjectArg on the engine's Lua state, the handle set to its object.
bool LuaToObjectRef(TQelObjRef& handle, int index);

/// The field id that a name used from Lua means on the object: the table's singular name
/// joined to the name, then the name alone ("Q" before a capital dropped), for active texts,
/// actions and animations also their data table's names. Callers test that the id is a field
/// of the object's table. Not reentrant.
int32_t ResolveLuaFieldName(TQuenvalineObject* const* block, const char* name);

/// The object a userdata stands for: its own, else the database's empty object.
TQuenvalineObject* ObjectOrEmpty(TQuenvalineObject* const* block);
