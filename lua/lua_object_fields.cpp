// Reading a field from Lua: the getter of each field type, and unknown names.
#include <string>
#include <vector>

#include "base/log.h"
#include "data/fieldtype.h"
#include "data/fieldvalue.h"
#include "data/qelobjlist.h"
#include "data/quenvalineobject.h"
#include "lua/lua_box.h"
#include "lua/lua_convert.h"
#include "lua/lua_error_handler.h"
#include "lua/lua_link_tables.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_sprite.h"
#include "lua/object_ref_text.h"

namespace {

// A copy of a list field pushed as an array; the copy is boxed, so a Lua error frees it.
template <class List, class Read, class Push>
void PushListCopy(lua_State* L, const TQuenvalineObject* object, int32_t fieldId, Read read, Push push) {
  // The reference points into the userdata on the Lua stack, so the box has to stay there until
  // push has read the list. push must leave exactly one value, or the lua_remove below would take
  // out something other than the box.
  List& list = PushLuaBox<List>(L);
  (object->*read)(fieldId, list);
  push(L, list);
  lua_remove(L, -2);
}

template <class List> const List& OrEmpty(const List* list) {
  // Static, because the returned reference must outlive this call; each list type has one shared
  // empty list.
  static const List none;
  return list ? *list : none;
}

// The stored path when it is plain ASCII without a backslash: converted through wide text and
// back with slashes it would come out byte for byte the same. Null otherwise.
const char* PlainStoredPath(const TQuenvalineObject* object, int32_t fieldId) {
  void* storage = object->IsNull() ? nullptr : object->FindStorage(fieldId, ftPath);
  if (!storage) return nullptr;
  const char* text = ValueAsPath(storage).CStr();
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass as
  // ASCII. "gfx/a.png" is returned as it stands, "gfx\a.png" gives null. The pointer leads into
  // the stored value, so it has to be used before the field changes.
  for (const char* c = text; *c; ++c)
    if (*c == '\\' || static_cast<unsigned char>(*c) >= 0x80) return nullptr;
  return text;
}

void LogUnknownField(const TQuenvalineObject* object, const char* name) {
  if (gLogLevel < kLogError) return;
  LogMessage(kLogError, L"Unknown data-field \"%s\" for object %s %s.", FromUTF8(name).c_str(),
             FormatObjectRefTextW(object->GetKey()), object->GetName().ToWide().c_str());
}

}  // namespace

namespace luaobject {

// The type passed in picks the getter, not the field's own type: the typed methods pass a fixed
// one, obj:info the declared one. The result is the number of values pushed, which the typed
// methods return straight to Lua.
int PushFieldValue(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type) {
  switch (type) {
    case ftBool: lua_pushboolean(L, object->GetBool(fieldId)); break;
    case ftInt: lua_pushinteger(L, object->GetInt(fieldId)); break;
    case ftString: lua_pushstring(L, object->GetStringRaw(fieldId).CStr()); break;
    case ftPath: {
      if (const char* plain = PlainStoredPath(object, fieldId)) {
        lua_pushstring(L, plain);
        break;
      }
      // The box is made before the text, since lua_pushlstring can raise a memory error that may
      // jump past C++ destructors; a boxed string is then left to the collector. The conversion's
      // own temporaries are gone before the push.
      std::string& path = PushLuaBox<std::string>(L);
      path = ToUTF8(object->GetPath(fieldId).GetFullPathInFormat(1));
      lua_pushlstring(L, path.data(), path.size());
      lua_remove(L, -2);
      break;
    }
    case ftFloat: lua_pushnumber(L, object->GetFloat(fieldId)); break;
    case ftPoint: PushPoint(L, object->GetPoint(fieldId)); break;
    case ftRect: PushRect(L, object->GetRect(fieldId)); break;
    case ftSprite: PushSpriteUserdata(L, object->GetSprite(fieldId)); break;
    case ftLink: PushObject(L, object->GetLink(fieldId)); break;
    case ftLinkList: PushLinkTable(L, object, fieldId); break;
    case ftRectList:
      PushListCopy<std::vector<TRect>>(L, object, fieldId, &TQuenvalineObject::GetRectList, PushRectList);
      break;
    case ftPointList:
      PushListCopy<std::vector<TPoint>>(L, object, fieldId, &TQuenvalineObject::GetPointList, PushPointList);
      break;
    case ftIntList:
      PushListCopy<std::vector<int32_t>>(L, object, fieldId, &TQuenvalineObject::GetIntList, PushIntList);
      break;
    case ftFloatList:
      PushListCopy<std::vector<float>>(L, object, fieldId, &TQuenvalineObject::GetFloatList, PushFloatList);
      break;
    case ftBoolList:
      PushListCopy<TBitVector>(L, object, fieldId, &TQuenvalineObject::GetBoolList, PushBoolList);
      break;
    // The three list types from here on are read through a pointer to the list, so there is no
    // local copy to box. A pointer the getter leaves null is pushed as an empty list.
    case ftSpriteList: {
      const std::vector<TSprite>* sprites = nullptr;
      object->GetSpriteListRef(fieldId, sprites);
      PushSpriteList(L, OrEmpty(sprites));
      break;
    }
    case ftPathList: {
      const std::vector<TCharString>* paths = nullptr;
      object->GetPathListRef(fieldId, paths);
      PushStringList(L, OrEmpty(paths));
      break;
    }
    case ftRecordList: {
      const std::vector<TTextRecord>* texts = nullptr;
      object->GetRecordListRef(fieldId, texts);
      PushTextList(L, OrEmpty(texts));
      break;
    }
    // Nothing has been pushed here, so a caller must not pop or store a value when it gets 0.
    default: return 0;  // string lists, no value
  }
  return 1;
}

void ReportUnknownField(lua_State* L, TQuenvalineObject* object, const char* name) {
  LogUnknownField(object, name);
  // The handler is called as a plain C++ function with the name on top of the stack, so control
  // comes back here and the script goes on. The pop evens out the stack provided the handler
  // leaves one value in place of the name.
  lua_pushstring(L, name);
  LuaErrorHandler(L);
  lua_pop(L, 1);
}

}  // namespace luaobject
