// The accessors of the scalar field kinds and of single links, and the table of accessors by
// field kind.
#include "script/binding/handle_natives.h"

#include "base/tstring.h"
#include "data/sprite.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_text.h"
#include "script/builtins/script_paths.h"
#include "script/builtins/script_strings.h"

#include <cstring>
#include <new>

namespace {

// Database writes from scripts store only a changed value, and then tell the observers.
constexpr int32_t kNotifyChange = 1;

TQelObjRef& Held(QelObj* self) {
  static TQelObjRef none;  // stays empty: every write to it does nothing
  return self ? self->object : none;
}

bool GetBool(QelObj* self, int32_t field) { return ObjectOf(self).GetBool(field); }
void SetBool(QelObj* self, int32_t field, bool value) { Held(self).SetBool(field, value, kNotifyChange); }
int32_t GetInt(QelObj* self, int32_t field) { return ObjectOf(self).GetInt(field); }
void SetInt(QelObj* self, int32_t field, int32_t value) { Held(self).SetInt(field, value, kNotifyChange); }
float GetFloat(QelObj* self, int32_t field) { return ObjectOf(self).GetFloat(field); }
void SetFloat(QelObj* self, int32_t field, float value) { Held(self).SetFloat(field, value, kNotifyChange); }

void GetString(void* result, QelObj* self, int32_t field) {
  MakeScriptText(result, ToUTF8(ObjectOf(self).GetString(field)));
}
void SetString(QelObj* self, int32_t field, const void* value) {
  TString text;
  AssignFromUTF8(text, ReadScriptText(value).c_str());
  Held(self).SetString(field, text, kNotifyChange);
}

// Path fields are script paths, wide texts with '/' separators, not byte strings.
void GetPath(void* result, QelObj* self, int32_t field) {
  const TQelObjRef& object = ObjectOf(self);
  MakeScriptPath(result, object.IsNull() ? std::string() : std::string(TCharString(object.GetPath(field)).CStr()));
}
// The player opens what a path or sprite field names: a path the game may not read is not
// written.
void SetPath(QelObj* self, int32_t field, const void* value) {
  const std::string path = value ? ScriptPathText(value) : std::string();
  if (ScriptMayOpenMedia("path field", path)) Held(self).SetPath(field, wxFileName(FromUTF8(path)), kNotifyChange);
}

/// Points and rects: plain values copied into the caller's storage; zero for a null handle.
template <typename T, const T& (TQelObjRef::*Read)(int32_t) const>
void GetPlain(void* result, QelObj* self, int32_t field) {
  const TQelObjRef& object = ObjectOf(self);
  const T value = object.IsNull() ? T() : (object.*Read)(field);
  std::memcpy(result, &value, sizeof value);
}
template <typename T, bool (TQelObjRef::*Write)(int32_t, const T&, int32_t)>
void SetPlain(QelObj* self, int32_t field, const void* value) {
  T plain;
  std::memcpy(&plain, value, sizeof plain);
  (Held(self).*Write)(field, plain, kNotifyChange);
}

void GetSprite(void* result, QelObj* self, int32_t field) {
  const TQelObjRef& object = ObjectOf(self);
  if (object.IsNull()) new (result) TSprite();
  else new (result) TSprite(object.GetSprite(field));
}
void SetSprite(QelObj* self, int32_t field, const void* value) {
  const auto* sprite = static_cast<const TSprite*>(value);
  if (sprite && ScriptMayOpenMedia("sprite field", sprite->GetPath().CStr()))
    Held(self).SetSprite(field, *sprite, kNotifyChange);
}

QelObj* GetLink(QelObj* self, int32_t field) { return QelObj::Create(ObjectOf(self).GetLink(field)); }
void SetLink(QelObj* self, int32_t field, QelObj* value) { Held(self).SetLink(field, ObjectOf(value), true); }

}  // namespace

FieldAccessors AccessorsOfKind(int32_t fieldType) {
  switch (fieldType) {
    case ftBool: return {Routine(&GetBool), Routine(&SetBool)};
    case ftInt: return {Routine(&GetInt), Routine(&SetInt)};
    case ftString: return {Routine(&GetString), Routine(&SetString)};
    case ftPath: return {Routine(&GetPath), Routine(&SetPath)};
    case ftFloat: return {Routine(&GetFloat), Routine(&SetFloat)};
    case ftPoint: return {Routine(&GetPlain<TPoint, &TQelObjRef::GetPoint>), Routine(&SetPlain<TPoint, &TQelObjRef::SetPoint>)};
    case ftRect: return {Routine(&GetPlain<TRect, &TQelObjRef::GetRect>), Routine(&SetPlain<TRect, &TQelObjRef::SetRect>)};
    case ftSprite: return {Routine(&GetSprite), Routine(&SetSprite)};
    case ftLink: return {Routine(&GetLink), Routine(&SetLink)};
    case ftLinkList: return {Routine(&QelObjGetLinkList), Routine(&QelObjSetLinkList)};
    default: return ListAccessorsOfKind(fieldType);
  }
}
