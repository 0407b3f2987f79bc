// obj:info, the object as one table, and obj.debug, a stack traceback laid out as Lua 5.1's.
#include <lua.hpp>

#include "base/log.h"
#include "data/quenvaline.h"
#include "data/xmlnames.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_state.h"

namespace {

// The first levels shown before "...", and the last ones shown after it.
constexpr int kFirstLevels = 12;
constexpr int kLastLevels = 10;

// The table gets four underscore keys first, then the fields of the type group under their XML
// names. An object that is null or has no type group keeps just those four, and without an object
// or game data the table comes back empty.
int Info(lua_State* L) {
  TQuenvalineObject* object = ObjectOrEmpty(CheckObjectArg(L, 1, false));
  TQuenvaline* database = GetLuaGameData();
  lua_newtable(L);
  if (!object || !database) return 1;
  lua_pushstring(L, database->GetTableSingularName(object->GetKey().tableId, false).c_str());
  lua_setfield(L, -2, "_Type");
  lua_pushstring(L, object->GetName().CStr());
  lua_setfield(L, -2, "_Name");
  luaobject::PushObjectId(L, object->GetKey());
  lua_setfield(L, -2, "_Id");
  PushObject(L, object->GetParent());
  lua_setfield(L, -2, "_Parent");
  if (object->IsNull() || !object->GetTypeGroup()) return 1;
  for (const auto& field : object->GetTypeGroup()->GetFields()) {
    if (field->GetType() == ftStringList) continue;
    const int pushed = luaobject::PushFieldValue(L, object, field->GetId(), field->GetType());
    if (pushed == 1)
      lua_setfield(L, -2, GetXMLNameChars(field->GetId()));
    else
      lua_pop(L, pushed);
  }
  return 1;
}

// Reads the frame from thread but pushes the text on L, as up to four pieces that the caller
// joins. A C function has currentline -1 and so gets no line number.
void PushLevel(lua_State* L, lua_State* thread, lua_Debug& ar) {
  lua_pushliteral(L, "\n\t");
  lua_getinfo(thread, "Snl", &ar);
  lua_pushfstring(L, "%s:", ar.short_src);
  if (ar.currentline > 0) lua_pushfstring(L, "%d:", ar.currentline);
  if (*ar.namewhat != '\0')
    lua_pushfstring(L, " in function '%s'", ar.name);
  else if (*ar.what == 'm')
    lua_pushliteral(L, " in main chunk");
  else if (*ar.what == 'C')
    lua_pushliteral(L, " ?");
  else
    lua_pushfstring(L, " in function <%s:%d>", ar.short_src, ar.linedefined);
}

// debug([thread,] [message [, level]])
int Debug(lua_State* L) {
  int arg = 0;
  lua_State* thread = L;
  if (lua_type(L, 1) == LUA_TTHREAD) {
    arg = 1;
    thread = lua_tothread(L, 1);
  }
  int level = thread == L ? 1 : 0;
  if (lua_isnumber(L, arg + 2)) {
    level = static_cast<int>(lua_tointeger(L, arg + 2));
    // The level must leave the stack, because the concatenations below join everything above arg.
    lua_pop(L, 1);
  }
  if (lua_gettop(L) == arg || !lua_isstring(L, arg + 1))
    lua_pushliteral(L, "");
  else
    lua_pushliteral(L, "\n");
  lua_pushliteral(L, "stack traceback:");
  bool firstPart = true;
  lua_Debug ar;
  while (lua_getstack(thread, level++, &ar)) {
    // level has already advanced, so 13 here means frame 12 is in hand. Starting at 1 with a
    // deepest frame of 29, frames 1 to 11 are shown, then level climbs to 20 and frames 20 to 29
    // follow. With a deepest frame of 22 nothing is skipped: --level makes the loop fetch frame 12
    // again.
    if (level > kFirstLevels && firstPart) {
      if (!lua_getstack(thread, level + kLastLevels, &ar)) {
        --level;
      } else {
        lua_pushliteral(L, "\n\t...");
        while (lua_getstack(thread, level + kLastLevels, &ar)) ++level;
      }
      firstPart = false;
      continue;
    }
    PushLevel(L, thread, ar);
    // Joining after each level leaves one string above arg, so a deep stack doesn't use up the Lua
    // stack slots.
    lua_concat(L, lua_gettop(L) - arg);
  }
  lua_concat(L, lua_gettop(L) - arg);
  if (gLogLevel >= kLogInfo) LogMessage(kLogInfo, L"%s", FromUTF8(lua_tostring(L, -1)).c_str());
  return 1;
}

}  // namespace

namespace luaobject {

const luaL_Reg kObjectDescriptionMethods[] = {
    {"info", Info},
    {"debug", Debug},
    {nullptr, nullptr},
};

}  // namespace luaobject
