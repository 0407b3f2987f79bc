// obj:setTextStr and obj:getTextStr: the text of one language of a linked text object.
#include <lua.hpp>

#include "data/game/game_fields.h"
#include "data/game/text_language.h"
#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_state.h"

namespace {

// The number at the index, else the game's standard language.
int32_t LanguageArg(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) return static_cast<int32_t>(lua_tointeger(L, index));
  TQuenvaline* database = GetLuaGameData();
  const TQuenvalineObject* game = database ? database->GetGameObject() : nullptr;
  const TQuenvalineObject* standard = game ? game->GetLink(fGameStandardLanguage) : nullptr;
  return standard && !standard->IsNull() ? standard->GetKey().objectId : -1;
}

// The text object the field links to; null when the link is empty or holds no language texts.
TQuenvalineObject* LinkedText(TQuenvalineObject* object, lua_State* L) {
  TQuenvalineObject* text = object->GetLink(static_cast<int32_t>(lua_tonumber(L, 1)));
  if (!text || text->IsNull() || !text->FindStorage(fTextTextLanguages, ftRecordList)) return nullptr;
  return text;
}

void SetText(TQuenvalineObject* text, int32_t language, const char* bytes, size_t length) {
  const TQelObjRef handle(text);
  GetOrAddTextEntry(handle, language).text.Assign(bytes, static_cast<int>(length));
  // A text on the screen shows the new words at once.
  text->NotifyHandlers(fTextTextLanguages, nullptr);
}

// obj:setTextStr(fieldId, text, language)
int SetTextStr(lua_State* L) {
  TQuenvalineObject* object = ObjectOrEmpty(CheckObjectArg(L, 1, true));
  if (!object || lua_type(L, 1) != LUA_TNUMBER || lua_type(L, 2) != LUA_TSTRING) return 0;
  const int32_t language = LanguageArg(L, 3);
  size_t length = 0;
  const char* bytes = lua_tolstring(L, 2, &length);
  if (TQuenvalineObject* text = LinkedText(object, L)) SetText(text, language, bytes, length);
  return 0;
}

// obj:getTextStr(fieldId, language)
int GetTextStr(lua_State* L) {
  TQuenvalineObject* object = ObjectOrEmpty(CheckObjectArg(L, 1, true));
  if (!object || lua_type(L, 1) != LUA_TNUMBER) return 0;
  const int32_t language = LanguageArg(L, 2);
  TQuenvalineObject* text = LinkedText(object, L);
  const char* found = text ? GetTextEntryForLanguage(TQelObjRef(text), language).text.CStr() : "";
  lua_pushstring(L, found);
  return 1;
}

}  // namespace

namespace luaobject {

const luaL_Reg kObjectTextMethods[] = {
    {"setTextStr", SetTextStr},
    {"getTextStr", GetTextStr},
    {nullptr, nullptr},
};

}  // namespace luaobject
