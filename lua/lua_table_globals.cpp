// Lookups of the per-table globals and of the object arrays that carry the table metatable.
#include "lua/lua_table_globals.h"

#include <lua.hpp>

#include <cstring>

#include "base/log.h"
#include "data/quenvaline.h"
#include "data/table.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_state.h"

namespace {

// Answers indexing on Lua tables that share one metatable, in two ways. A table with a raw numeric
// "tableId" leads to the database table of that id, read from the current game data at each
// lookup; any other is treated as an array of objects and searched by name. The metatable is
// registered first, then one global for each table id that has a plural name.
constexpr int kFirstTable = 0, kLastTable = 43;

int LookUpInTable(lua_State* L, lua_Integer tableId) {
  TQuenvaline* database = GetLuaGameData();
  TTable* table = nullptr;
  // The id is checked in its full width before the cast to 32 bits. Returning no value makes the
  // index expression nil.
  if (!database || tableId < kFirstTable || tableId > kLastTable || !database->GetTable(static_cast<int32_t>(tableId), table))
    return 0;
  if (lua_type(L, 2) == LUA_TSTRING) {
    const char* name = lua_tostring(L, 2);
    // The count is an ordinary key here: the # operator would see only the raw Lua table, which
    // holds no elements.
    if (std::strcmp(name, "__len") == 0) {
      lua_pushinteger(L, table->GetCount());
      return 1;
    }
    TQelObjRef object;
    table->GetObjectByName(FromUTF8(name), object);
    PushObjectRef(L, object);
    return 1;
  }
  // Positions count from 1: with 5 objects, 1 to 5 read 0 to 4, while 0 and 6 are logged and give
  // nil. A fraction such as 1.5 converts to 0 and is refused too.
  const lua_Integer n = lua_tointegerx(L, 2, nullptr);
  TQuenvalineObject* object = nullptr;
  if (n < 1 || n > table->GetCount() || !table->GetObjectAt(object, static_cast<int32_t>(n - 1))) {
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Index out of bounds %d", static_cast<int>(n));
    return 0;
  }
  PushObject(L, object);
  return 1;
}

// The element whose object bears the name, by a walk over the array (the engine's link arrays
// answer names from an index of their own before they get here).
int LookUpInList(lua_State* L) {
  if (lua_type(L, 2) != LUA_TSTRING) return 0;
  const char* name = lua_tostring(L, 2);
  lua_pushnil(L);
  while (lua_next(L, 1) != 0) {
    const TQuenvalineObject* object = *CheckObjectArg(L, -1, false);
    if (object && std::strcmp(object->GetName().CStr(), name) == 0) return 1;
    lua_pop(L, 1);
  }
  return 0;
}

int TableIndex(lua_State* L) {
  const int keyType = lua_type(L, 2);
  if (keyType != LUA_TSTRING && keyType != LUA_TNUMBER) return 0;
  lua_pushliteral(L, "tableId");
  // A raw read, since a normal one on a table without "tableId" would call this function again
  // without end.
  if (lua_rawget(L, 1) == LUA_TNUMBER) return LookUpInTable(L, lua_tointeger(L, -1));
  lua_pop(L, 1);
  return LookUpInList(L);
}

int NewTable(lua_State* L) {
  lua_newtable(L);
  luaL_setmetatable(L, kTableMetatable);
  return 1;
}

}  // namespace

void RegisterTableMetatable(lua_State* L) {
  luaL_newmetatable(L, kTableMetatable);
  luaobject::PushGuard(L, NewTable);
  lua_setfield(L, -2, "__metatable");
  lua_pushcfunction(L, TableIndex);
  lua_setfield(L, -2, "__index");
  lua_pop(L, 1);
  TQuenvaline* database = GetLuaGameData();
  if (!database) return;
  for (int id = kFirstTable; id <= kLastTable; ++id) {
    const std::string& plural = database->GetTablePluralName(id, false);
    if (plural.empty()) continue;
    lua_createtable(L, 0, 1);
    lua_pushinteger(L, id);
    lua_setfield(L, -2, "tableId");
    luaL_setmetatable(L, kTableMetatable);
    lua_setglobal(L, plural.c_str());
  }
}
