// The list fields as script arrays: each read copies the whole list into a new array, each
// write builds the database's list from the whole array.
#include "script/binding/handle_natives.h"

#include "data/bitvector.h"
#include "data/sprite.h"
#include "data/textrecord.h"
#include "script/ast/box_info.h"
#include "script/binding/qel_handles.h"
#include "script/binding/script_text.h"
#include "script/builtins/script_paths.h"
#include "script/frontend/script_failures.h"
#include "script/runtime/arrays.h"

#include <cstring>
#include <new>
#include <vector>

namespace {

// Supplies a getter and a setter for each list type, which ListAccessorsOfKind hands out by field
// type. A getter resolves its handle through ObjectOf, so a null handle reads from an empty
// reference, then fills a local container and copies that into a new ScriptArray. A setter first
// insists on an array, then does nothing for a null handle, and otherwise passes a complete native
// list to the object in one call with kNotifyChange. The script's array and the field never share
// storage, so changing an array that was read has no effect on the field until the array is set
// back.
constexpr int32_t kNotifyChange = 1;

// Elements are addressed by byte offset or through plain struct pointers, so sprite i has to start
// at i * 80 and text i at i * 40. Growing either struct stops the build here instead of misplacing
// each element after the first.
static_assert(sizeof(TSprite) == 80, "sprite elements are 80 bytes");
static_assert(sizeof(TTextRecord) == 40, "text elements are 40 bytes");

ScriptArray* NewArrayOf(EArrayOf element, size_t count) {
  return NewArray(ArrayTableOf(element), static_cast<int64_t>(count));
}

/// Rects, points, ints and floats: the elements are the database's values byte for byte.
template <typename T>
ScriptArray* RawArray(EArrayOf element, const std::vector<T>& values) {
  // The count is in elements while the copy is in bytes: three int32_t values make an array of
  // length 3 and copy 12 bytes. The size test matters because an empty vector may return a null
  // data pointer, which memcpy does not accept even for zero bytes.
  ScriptArray* array = NewArrayOf(element, values.size());
  if (!values.empty()) std::memcpy(array->Elements(), values.data(), values.size() * sizeof(T));
  return array;
}

// The reverse of RawArray: the vector gets its full size first, so the copy has room. T must have
// the size of the array's element type, since nothing here checks it. The const_cast only allows
// the call to Elements(); the array is just read.
template <typename T>
std::vector<T> RawValues(const ScriptArray* array) {
  std::vector<T> values(array->length);
  if (!values.empty()) std::memcpy(values.data(), const_cast<ScriptArray*>(array)->Elements(), values.size() * sizeof(T));
  return values;
}

/// A list setter given no array fails the script call, as the link-list setter does.
void RequireArray(const void* array) {
  // The setters call this before they look at the handle, so a null array fails the call even when
  // the handle is null too.
  if (!array) ScriptFail("array is null");
}

// Read is a member pointer fixed at compile time, which leaves one body for the four raw list
// types. If the read adds nothing to the vector, the script gets an array of length 0, not null.
template <typename T, auto Read>
ScriptArray* GetRaw(QelObj* self, int32_t field, EArrayOf element) {
  std::vector<T> values;
  (ObjectOf(self).*Read)(field, values);
  return RawArray(element, values);
}

// Name serves both as the suffix of the two functions and as the TQelObjRef member they call:
// RAW_LIST(IntList, int32_t, Int) defines GetIntList and SetIntList around TQelObjRef::GetIntList
// and SetIntList. T and Element must describe the same layout, because the values cross as bytes.
#define RAW_LIST(Name, T, Element)                                                        \
  ScriptArray* Get##Name(QelObj* self, int32_t field) {                                    \
    return GetRaw<T, &TQelObjRef::Get##Name>(self, field, EArrayOf::Element);              \
  }                                                                                        \
  void Set##Name(QelObj* self, int32_t field, const ScriptArray* array) {                  \
    RequireArray(array);                                                                   \
    if (self) self->object.Set##Name(field, RawValues<T>(array), kNotifyChange);           \
  }
RAW_LIST(RectList, TRect, Rect)
RAW_LIST(PointList, TPoint, Point)
RAW_LIST(IntList, int32_t, Int)
RAW_LIST(FloatList, float, Float)
#undef RAW_LIST

ScriptArray* GetBoolList(QelObj* self, int32_t field) {
  TBitVector bits;
  ObjectOf(self).GetBoolList(field, bits);
  ScriptArray* array = NewArrayOf(EArrayOf::Bool, static_cast<size_t>(bits.Count()));
  // The array holds one byte per bool, so the bits are stored one by one as 1 or 0.
  for (int64_t i = 0; i < bits.Count(); ++i) array->Elements()[i] = bits.Get(i) ? 1 : 0;
  return array;
}
void SetBoolList(QelObj* self, int32_t field, const ScriptArray* array) {
  RequireArray(array);
  if (!self) return;
  TBitVector bits;
  const uint8_t* bytes = const_cast<ScriptArray*>(array)->Elements();
  // Any byte other than 0 counts as true: bytes 0, 2, 1 give the bits false, true, true.
  for (uint64_t i = 0; i < array->length; ++i) bits.PushBack(bytes[i] != 0);
  self->object.SetBoolList(field, bits, kNotifyChange);
}

ScriptArray* TextsArray(const std::vector<TCharString>& texts) {
  ScriptArray* array = NewArrayOf(EArrayOf::String, texts.size());
  const StringRoutines& strings = ScriptStringRoutines();
  for (size_t i = 0; i < texts.size(); ++i) {
    // A string element takes 24 bytes, so the third text starts at byte 48. TextsOf steps by the
    // same number; the two must change together.
    uint8_t* element = array->Elements() + i * 24;
    // Where the string routines have a cleanUp, it runs on the slot before the new text is built
    // there, so what the slot held is given up first.
    if (strings.cleanUp) strings.cleanUp(element);
    MakeScriptText(element, texts[i].CStr());
  }
  return array;
}
std::vector<TCharString> TextsOf(const ScriptArray* array) {
  std::vector<TCharString> texts;
  texts.reserve(array->length);
  for (uint64_t i = 0; i < array->length; ++i)
    texts.emplace_back(ReadScriptText(const_cast<ScriptArray*>(array)->Elements() + i * 24).c_str());
  return texts;
}

// Strings and paths cross as the same script string elements, so both pairs share TextsArray and
// TextsOf and differ only in the TQelObjRef members they call.
#define TEXT_LIST(Name)                                                                     \
  ScriptArray* Get##Name(QelObj* self, int32_t field) {                                    \
    std::vector<TCharString> texts;                                                        \
    ObjectOf(self).Get##Name(field, texts);                                                \
    return TextsArray(texts);                                                              \
  }                                                                                        \
  void Set##Name(QelObj* self, int32_t field, const ScriptArray* array) {                  \
    RequireArray(array);                                                                   \
    if (self) self->object.Set##Name(field, TextsOf(array), kNotifyChange);                \
  }
TEXT_LIST(StringList)
TEXT_LIST(PathList)
#undef TEXT_LIST

ScriptArray* GetSpriteList(QelObj* self, int32_t field) {
  std::vector<TSprite> sprites;
  ObjectOf(self).GetSpriteList(field, sprites);
  ScriptArray* array = NewArrayOf(EArrayOf::Sprite, sprites.size());
  // Each sprite is copy-constructed in the array's memory rather than copied as bytes, because the
  // local vector destroys its own sprites on return.
  for (size_t i = 0; i < sprites.size(); ++i) new (array->Elements() + i * sizeof(TSprite)) TSprite(sprites[i]);
  return array;
}
void SetSpriteList(QelObj* self, int32_t field, const ScriptArray* array) {
  RequireArray(array);
  if (!self) return;
  std::vector<TSprite> sprites;
  const auto* elements = reinterpret_cast<const TSprite*>(const_cast<ScriptArray*>(array)->Elements());
  sprites.assign(elements, elements + array->length);
  // The player draws what the sprites name: a list naming a path the game may not read is not
  // written.
  for (const TSprite& sprite : sprites)
    if (!ScriptMayOpenMedia("sprite list field", sprite.GetPath().CStr())) return;
  // Reached only when no path was refused; one refusal among five sprites leaves the field with
  // its former list. An empty array has nothing to check and is written as an empty list.
  self->object.SetSpriteList(field, sprites, kNotifyChange);
}

ScriptArray* GetTextList(QelObj* self, int32_t field) {
  // This read takes a pointer to the records instead of filling a local vector. A pointer still
  // null afterwards counts as no records and gives an empty array.
  const std::vector<TTextRecord>* records = nullptr;
  ObjectOf(self).GetRecordListRef(field, records);
  const size_t count = records ? records->size() : 0;
  ScriptArray* array = NewArrayOf(EArrayOf::Text, count);
  for (size_t i = 0; i < count; ++i) new (array->Elements() + i * sizeof(TTextRecord)) TTextRecord((*records)[i]);
  return array;
}
void SetTextList(QelObj* self, int32_t field, const ScriptArray* array) {
  RequireArray(array);
  if (!self) return;
  const auto* elements = reinterpret_cast<const TTextRecord*>(const_cast<ScriptArray*>(array)->Elements());
  // Building the vector from the pointer range copies each record, so the script's array keeps its
  // own.
  self->object.SetRecordList(field, std::vector<TTextRecord>(elements, elements + array->length), kNotifyChange);
}

}  // namespace

FieldAccessors ListAccessorsOfKind(int32_t fieldType) {
  switch (fieldType) {
    case ftRectList: return {Routine(&GetRectList), Routine(&SetRectList)};
    case ftSpriteList: return {Routine(&GetSpriteList), Routine(&SetSpriteList)};
    case ftPointList: return {Routine(&GetPointList), Routine(&SetPointList)};
    case ftStringList: return {Routine(&GetStringList), Routine(&SetStringList)};
    case ftIntList: return {Routine(&GetIntList), Routine(&SetIntList)};
    case ftPathList: return {Routine(&GetPathList), Routine(&SetPathList)};
    case ftFloatList: return {Routine(&GetFloatList), Routine(&SetFloatList)};
    // Record lists appear to scripts as arrays of Text elements, hence the different names.
    case ftRecordList: return {Routine(&GetTextList), Routine(&SetTextList)};
    case ftBoolList: return {Routine(&GetBoolList), Routine(&SetBoolList)};
    // A field type not named above gets an empty pair, so a caller has to test the result before
    // using it.
    default: return {};
  }
}
