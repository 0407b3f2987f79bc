// Writing a field from Lua: the conversion by Lua type and field type, and its errors.
#include <string>
#include <vector>

#include "base/filename.h"
#include "base/log.h"
#include "data/fieldtype.h"
#include "data/qelobjref.h"
#include "data/quenvaline.h"
#include "data/sprite.h"
#include "lua/lua_box.h"
#include "lua/lua_confinement.h"
#include "lua/lua_convert.h"
#include "lua/lua_convert_detail.h"
#include "lua/lua_object.h"
#include "lua/lua_object_internal.h"
#include "lua/lua_sprite.h"
#include "lua/lua_state.h"
#include "lua/object_ref_text.h"

namespace {

// A null target writes a default key, which is how an empty object from Lua empties the link. The
// any-object is tested first because it is written by its own setter and not by key.
bool WriteLinkKey(TQuenvalineObject* object, int32_t fieldId, const TQuenvalineObject* target) {
  if (target && target->IsAny()) return object->SetLinkAny(fieldId, true);
  return object->SetLink(fieldId, target ? target->GetKey() : TObjectKey(), true);
}

bool WriteNumber(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type, int index) {
  if (type == ftInt) {
    // An integer in range needs no trip through a double; anything else truncates and clamps.
    int isInteger = 0;
    // 7 is written directly; 3000000000 is above INT32_MAX (2147483647) and goes on to ToInt32
    // below.
    const lua_Integer integer = lua_tointegerx(L, index, &isInteger);
    if (isInteger && integer >= INT32_MIN && integer <= INT32_MAX)
      return object->SetInt(fieldId, static_cast<int32_t>(integer), smChanged);
  }
  const lua_Number number = lua_tonumber(L, index);
  switch (type) {
    // Lua itself treats 0 as true, so 0 sets the field too; only the boolean false clears it.
    case ftBool: return object->SetBool(fieldId, true, smChanged);  // every number counts as true
    case ftInt: return object->SetInt(fieldId, luaconvert::ToInt32(number), smChanged);
    // A float keeps 24 significant bits, so 16777217 is stored as 16777216.
    case ftFloat: return object->SetFloat(fieldId, static_cast<float>(number), smChanged);
    default: return false;
  }
}

// No Lua call happens in here, so its C++ values are freed on every way out.
bool WriteString(TQuenvalineObject* object, int32_t fieldId, int32_t type, const char* text) {
  switch (type) {
    case ftString: return object->SetString(fieldId, FromUTF8(text), smChanged);
    case ftPath: {
      wxFileName path(FromUTF8(text));
      path.NormalizeSeparators();
      return object->SetPath(fieldId, path, smChanged);
    }
    case ftLink: {
      TQelObjRef target;
      // Text that can't be parsed fails the write, while text that parses to a null reference
      // empties the link. The any-reference is kept apart from null so that it reaches SetLinkAny.
      // target holds the object until WriteLinkKey is done.
      if (!ParseObjectRefText(FromUTF8(text), target, true)) return false;
      return WriteLinkKey(object, fieldId, target.IsNull() && !target.IsAny() ? nullptr : target.Get());
    }
    // Strings aren't converted to numbers: "5" for an ftInt field ends here and becomes the
    // setValue error.
    default: return false;
  }
}

bool WriteObjectList(TQuenvalineObject* object, int32_t fieldId, const TQelObjList& list) {
  // The log line only explains the failure for an owned list; false still goes back to SetValue,
  // which raises the error as well.
  if (object->WriteLinkList(fieldId, list, true)) return true;
  if (!object->OwnsLinkList(fieldId)) return false;
  if (gLogLevel >= kLogError)
    LogMessage(kLogError,
               L"The objects that %s %s owns in field %d can only be reordered: the list must hold each of them "
               L"once and nothing else. Remove or create objects with their own methods.",
               FormatObjectRefTextW(object->GetKey()), object->GetName().ToWide().c_str(), fieldId);
  return false;
}

// The player draws what a sprite or path field names: a path the game may not read is not
// written.
bool MayName(lua_State* L, const TSprite& sprite) { return LuaMayOpenMedia(L, "setValue", sprite.GetPath().CStr()); }

bool MayName(lua_State* L, const std::vector<TSprite>& sprites) {
  // One refused path refuses the whole list, and since this runs before the write, no part of it
  // is stored. An empty list passes.
  for (const TSprite& sprite : sprites)
    if (!MayName(L, sprite)) return false;
  return true;
}

// Reads the table at index into a boxed T and writes it; the box goes with the next collection.
template <class T, class Read, class Write>
bool WriteBoxed(lua_State* L, int index, Read read, Write write) {
  // The box is pushed above the arguments, so index must be positive: -1 would now mean the box.
  // read and write have to leave the stack level for the pop to hit it. A table that doesn't
  // convert never reaches write.
  T& value = PushLuaBox<T>(L);
  const bool ok = read(L, index, value) && write(value);
  lua_pop(L, 1);
  return ok;
}

bool WriteTable(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type, int index) {
  // Builds the writer for one field type. The value goes to SetField as an address plus a type
  // code, so the code must match the C++ type of the box, as ftPointList does with a vector of
  // TPoint. The inner lambda captures by value because it outlives the call that makes it.
  const auto set = [&](int32_t fieldType) {
    return [object, fieldId, fieldType](const auto& value) {
      return object->SetField(fieldId, &value, fieldType, smChanged);
    };
  };
  switch (type) {
    case ftPoint: {
      TPoint point;
      return LuaToPoint(L, index, point) && object->SetPoint(fieldId, point, smChanged);
    }
    case ftRect: {
      TRect rect;
      return LuaToRect(L, index, rect) && object->SetRect(fieldId, rect, smChanged);
    }
    case ftSprite:
      return WriteBoxed<TSprite>(L, index, LuaToSprite, [&](const TSprite& sprite) {
        // The order counts: the path is checked first, and a refusal keeps the setter from
        // running.
        return MayName(L, sprite) && set(ftSprite)(sprite);
      });
    case ftPointList: return WriteBoxed<std::vector<TPoint>>(L, index, LuaToPointList, set(ftPointList));
    case ftRectList: return WriteBoxed<std::vector<TRect>>(L, index, LuaToRectList, set(ftRectList));
    case ftSpriteList:
      return WriteBoxed<std::vector<TSprite>>(L, index, LuaToSpriteList, [&](const std::vector<TSprite>& sprites) {
        return MayName(L, sprites) && set(ftSpriteList)(sprites);
      });
    case ftRecordList: return WriteBoxed<std::vector<TTextRecord>>(L, index, LuaToTextList, set(ftRecordList));
    case ftBoolList: return WriteBoxed<TBitVector>(L, index, LuaToBoolList, set(ftBoolList));
    case ftLinkList:
      // Link lists go through WriteObjectList and not SetField, because a list of owned objects
      // has rules of its own.
      return WriteBoxed<TQelObjList>(L, index, LuaToObjectList,
                                     [&](const TQelObjList& list) { return WriteObjectList(object, fieldId, list); });
    // A table for a type without a case, such as ftInt or ftLink, fails the write.
    default: return false;
  }
}

bool WriteUserdata(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type, int index) {
  if (type == ftLink) return WriteLinkKey(object, fieldId, ObjectOrEmpty(CheckObjectArg(L, index, false)));
  if (type == ftSprite) {
    const TSprite& sprite = *CheckSpriteArg(L, index);
    return MayName(L, sprite) && object->SetSprite(fieldId, sprite, smChanged);
  }
  return false;
}

const char* TableQelName(const TQuenvalineObject* object) {
  // Without game data the name is empty, so the error text can still be put together.
  TQuenvaline* database = GetLuaGameData();
  return database ? database->GetTableQelName(object->GetKey().tableId, false).c_str() : "";
}

}  // namespace

namespace luaobject {

// The Lua type of the value picks the branch, then the field type picks the setter. A boolean
// skips the second step and leaves it to SetBool to accept the field or not. valueIndex must be
// positive, as WriteTable pushes onto the stack before reading it.
int SetValue(lua_State* L, TQuenvalineObject* object, int32_t fieldId, int32_t type, int valueIndex) {
  bool written = false;
  switch (lua_type(L, valueIndex)) {
    case LUA_TBOOLEAN: written = object->SetBool(fieldId, lua_toboolean(L, valueIndex), smChanged); break;
    case LUA_TNUMBER: written = WriteNumber(L, object, fieldId, type, valueIndex); break;
    case LUA_TSTRING: {
      const char* text = lua_tostring(L, valueIndex);
      // The media check is made here because it needs the Lua state, which WriteString does
      // without. Only path fields are checked, and a refused path is reported like any failed
      // write.
      written = (type != ftPath || LuaMayOpenMedia(L, "setValue", text)) && WriteString(object, fieldId, type, text);
      break;
    }
    case LUA_TTABLE: written = WriteTable(L, object, fieldId, type, valueIndex); break;
    case LUA_TUSERDATA: written = WriteUserdata(L, object, fieldId, type, valueIndex); break;
    // A missing value lands here too, so obj:setValue(id) and obj:setValue(id, nil) leave the
    // field as it was and raise nothing.
    default: return 0;  // nil, light userdata, functions and threads write nothing
  }
  if (written) return 0;
  // Wrong type, refused path and failed setter all end in this one message. luaL_error doesn't
  // return; the return only satisfies the signature.
  return luaL_error(L, "call to setValue on object %s (%s,%d) failed\n", object->GetName().CStr(),
                    TableQelName(object), object->GetKey().objectId);
}

// SetValueMethod calls this before it looks up the field type, so the value argument hasn't been
// read and nothing is written.
int RaiseFieldIdNotNumber(lua_State* L, TQuenvalineObject* object) {
  return luaL_error(L, "call to setValue on object %s (%s,%d) failed, first argument is not a number.\n",
                    object->GetName().CStr(), TableQelName(object), object->GetKey().objectId);
}

}  // namespace luaobject
