// Construction, copying, setters, getters and kind conversions of command values.
#include "commands/command_value.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "base/tstring.h"
#include "commands/object_text.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/qelobjlist.h"
#include "data/qelobjref.h"
#include "data/sprite.h"
#include "data/textrecord.h"

// "text", "textlist", "boollist" and "table" are our own names for kinds without a set one.
const wchar_t* const CommandValueKindNames[kCommandValueKindCount] = {
    L"none",       L"bool",      L"int",        L"float",      L"point",         L"rect",
    L"string",     L"path",      L"sprite",     L"qelobject",  L"text",          L"intlist",
    L"floatlist",  L"pointlist", L"rectlist",   L"stringlist", L"pathlist",      L"spritelist",
    L"qelobjectlist", L"textlist", L"boollist", L"variant",    L"table",
};

namespace {

using TStringList = std::vector<TCharString>;

// Calls visit.template operator()<T>() with the payload type of a heap kind; false for others.
template <class Visit> bool VisitHeapType(TCommandValueKind kind, Visit&& visit) {
  // This table decides which destructor and copy constructor run on the untyped heap pointer. Each
  // row must name the type that the setters, appenders and getters use for that kind; a mismatch
  // would delete or read the payload as the wrong type.
  switch (kind) {
    case cvString:
    case cvPath: visit.template operator()<TString>(); return true;
    case cvSprite: visit.template operator()<TSprite>(); return true;
    case cvObject: visit.template operator()<TQelObjRef>(); return true;
    case cvText: visit.template operator()<TTextRecord>(); return true;
    case cvIntList: visit.template operator()<std::vector<int32_t>>(); return true;
    case cvFloatList: visit.template operator()<std::vector<float>>(); return true;
    case cvPointList: visit.template operator()<std::vector<TPoint>>(); return true;
    case cvRectList: visit.template operator()<std::vector<TRect>>(); return true;
    case cvStringList:
    case cvPathList: visit.template operator()<TStringList>(); return true;
    case cvSpriteList: visit.template operator()<std::vector<TSprite>>(); return true;
    case cvObjectList: visit.template operator()<TQelObjList>(); return true;
    case cvTextList: visit.template operator()<std::vector<TTextRecord>>(); return true;
    case cvBoolList: visit.template operator()<TBitVector>(); return true;
    default: return false;
  }
}

// Relies on the heap kinds being numbered without a gap from cvString (6) to cvBoolList (20);
// Clear in the header tests the same range.
bool IsHeapKind(int kind) { return kind >= cvString && kind <= cvBoolList; }

// Truncated toward zero; NaN gives 0 and the ends of the range clamp.
int32_t TruncateToInt32(double number) {
  // NaN must be caught first: it fails both comparisons below, and casting it to an integer is
  // undefined. The clamps guard the cast in the same way, so 3e9 gives 2147483647, while -3.9
  // simply gives -3.
  if (std::isnan(number)) return 0;
  if (number >= 2147483647.0) return INT32_MAX;
  if (number <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(number);
}

TString WithoutPathPrefix(const TString& text) {
  static constexpr wchar_t kPrefix[] = L"qelpath:";
  // 8 is the length of the prefix. A shorter text just compares unequal and comes back whole, and
  // only one prefix is cut.
  return text.compare(0, 8, kPrefix) == 0 ? TString(text.substr(8)) : text;
}

// One shared instance per type that lives until the program ends, so getters can return a
// reference even when the value holds nothing suitable.
template <class T> const T& Empty() {
  static const T empty;
  return empty;
}

}  // namespace

// Built before the old payload goes, so an argument that is part of it stays readable.
template <class T, class... Args> T& TCommandValue::Emplace(TCommandValueKind newKind, Args&&... args) {
  T* fresh = new T(std::forward<Args>(args)...);
  // Clear resets both payload and kind, so the new ones are written after it. If the construction
  // above throws, the old value is still intact.
  Clear();
  payload_.heap = fresh;
  kind = newKind;
  return *fresh;
}

// Earlier content of another kind is dropped, not carried over: a value holding the int 5 becomes
// the list {7} after AppendInt(7).
template <class T> T& TCommandValue::ListOf(TCommandValueKind listKind) {
  if (kind == listKind && payload_.heap) return *Heap<T>();
  return Emplace<T>(listKind);
}

// Kind must still be the one the payload was created with, since it selects the type to delete.
// The pointer is left dangling here; Clear zeroes it right afterwards.
void TCommandValue::FreeHeap() {
  VisitHeapType(kind, [this]<class T>() { delete Heap<T>(); });
}

void TCommandValue::SetKind(int newKind) {
  Clear();
  // The payload is already zeroed, so a heap kind starts with a null pointer, and the setters and
  // appenders allocate on first use.
  if (newKind > cvNone && newKind <= cvBoolList) kind = static_cast<TCommandValueKind>(newKind);
}

bool TCommandValue::HasPayload() const {
  if (kind == cvNone || kind >= cvVariant) return false;
  // For scalars the union holds numbers, so the pointer is looked at for heap kinds only;
  // otherwise an int 0 would seem to be missing.
  return !IsHeapKind(kind) || payload_.heap;
}

void TCommandValue::SetPoint(const TPoint& point) {
  // The argument may be an element of this value's own point list, which Clear frees, so it is
  // copied first.
  const TPoint copy = point;
  Clear();
  kind = cvPoint;
  payload_.box[0] = copy.x;
  payload_.box[1] = copy.y;
}

void TCommandValue::SetRect(const TRect& rect) {
  const TRect copy = rect;
  Clear();
  kind = cvRect;
  payload_.box[0] = copy.x;
  payload_.box[1] = copy.y;
  payload_.box[2] = copy.width;
  payload_.box[3] = copy.height;
}

void TCommandValue::SetString(const TString& text) { Emplace<TString>(cvString, text); }
// Paths and strings share a payload type but not a kind: GetString on a path yields the empty
// default, as the getters compare the kind exactly.
void TCommandValue::SetPath(const TString& text) { Emplace<TString>(cvPath, WithoutPathPrefix(text)); }
void TCommandValue::SetSprite(const TSprite& sprite) { Emplace<TSprite>(cvSprite, sprite); }
void TCommandValue::SetText(const TLanguageText& text) { Emplace<TTextRecord>(cvText, text); }

void TCommandValue::SetObject(const TQelObjRef& handle) {
  if (kind == cvObject && payload_.heap) {
    *Heap<TQelObjRef>() = handle;
    return;
  }
  Emplace<TQelObjRef>(cvObject, handle);
}

void TCommandValue::SetObject(TQuenvalineObject* object) { Emplace<TQelObjRef>(cvObject, object); }

// The in-place branch needs the same kind, not just the same type. SetPathList given this value's
// own GetStringList therefore goes through Emplace, which copies the list before freeing it.
#define QUENVALINE_LIST_SETTER(Name, T, listKind)                  \
  void TCommandValue::Name(const T& list) {                       \
    if (kind == listKind && payload_.heap) {                      \
      *Heap<T>() = list;                                          \
      return;                                                     \
    }                                                             \
    Emplace<T>(listKind, list);                                   \
  }

QUENVALINE_LIST_SETTER(SetIntList, std::vector<int32_t>, cvIntList)
QUENVALINE_LIST_SETTER(SetFloatList, std::vector<float>, cvFloatList)
QUENVALINE_LIST_SETTER(SetPointList, std::vector<TPoint>, cvPointList)
QUENVALINE_LIST_SETTER(SetRectList, std::vector<TRect>, cvRectList)
QUENVALINE_LIST_SETTER(SetStringList, TStringList, cvStringList)
QUENVALINE_LIST_SETTER(SetPathList, TStringList, cvPathList)
QUENVALINE_LIST_SETTER(SetSpriteList, std::vector<TSprite>, cvSpriteList)
QUENVALINE_LIST_SETTER(SetTextList, std::vector<TTextRecord>, cvTextList)
QUENVALINE_LIST_SETTER(SetObjectList, TQelObjList, cvObjectList)
QUENVALINE_LIST_SETTER(SetBoolList, TBitVector, cvBoolList)
#undef QUENVALINE_LIST_SETTER

void TCommandValue::AppendBool(bool value) { ListOf<TBitVector>(cvBoolList).PushBack(value); }
void TCommandValue::AppendInt(int32_t value) { ListOf<std::vector<int32_t>>(cvIntList).push_back(value); }
void TCommandValue::AppendFloat(float value) { ListOf<std::vector<float>>(cvFloatList).push_back(value); }

void TCommandValue::AppendPoint(const TPoint& point) {
  // ListOf may free the old payload, so an argument living inside it has to be copied before the
  // call. The other appenders that take references follow the same order.
  const TPoint copy = point;
  ListOf<std::vector<TPoint>>(cvPointList).push_back(copy);
}

void TCommandValue::AppendRect(const TRect& rect) {
  const TRect copy = rect;
  ListOf<std::vector<TRect>>(cvRectList).push_back(copy);
}

void TCommandValue::AppendString(const TString& text) {
  // Converting first matters when the text is this value's own GetString: ListOf deletes that
  // string while turning the value into a list.
  TCharString element = TCharString::FromWideString(text);
  ListOf<TStringList>(cvStringList).push_back(std::move(element));
}

void TCommandValue::AppendPath(const TString& text) {
  TCharString element = TCharString::FromWideString(WithoutPathPrefix(text));
  ListOf<TStringList>(cvPathList).push_back(std::move(element));
}

void TCommandValue::AppendSprite(const TSprite& sprite) {
  TSprite copy = sprite;
  ListOf<std::vector<TSprite>>(cvSpriteList).push_back(std::move(copy));
}

void TCommandValue::AppendObject(const TQelObjRef& handle) {
  const TQelObjRef copy = handle;
  // Runs before the null test, so appending a null handle to a value of another kind still turns
  // it into an empty object list.
  TQelObjList& list = ListOf<TQelObjList>(cvObjectList);
  if (!copy.IsNull()) list.PushBack(copy, false);
}


TPoint TCommandValue::GetPoint() const {
  // The default differs from the (0,0) that SetKind(cvPoint) leaves, so callers can tell a value
  // of another kind from a zeroed point.
  return kind == cvPoint ? TPoint(payload_.box[0], payload_.box[1]) : TPoint(-1, -1);
}

TRect TCommandValue::GetRect() const {
  return kind == cvRect ? TRect(payload_.box[0], payload_.box[1], payload_.box[2], payload_.box[3]) : TRect();
}

// The reference points into the payload or to the shared empty instance. In the first case it dies
// when the value is cleared or changes kind, so it must not be kept across setters.
#define QUENVALINE_HEAP_GETTER(Name, T, heldKind)                          \
  const T& TCommandValue::Name() const {                                  \
    return kind == heldKind && payload_.heap ? *Heap<T>() : Empty<T>();   \
  }

QUENVALINE_HEAP_GETTER(GetString, TString, cvString)
QUENVALINE_HEAP_GETTER(GetPath, TString, cvPath)
QUENVALINE_HEAP_GETTER(GetSprite, TSprite, cvSprite)
QUENVALINE_HEAP_GETTER(GetText, TTextRecord, cvText)
QUENVALINE_HEAP_GETTER(GetIntList, std::vector<int32_t>, cvIntList)
QUENVALINE_HEAP_GETTER(GetFloatList, std::vector<float>, cvFloatList)
QUENVALINE_HEAP_GETTER(GetPointList, std::vector<TPoint>, cvPointList)
QUENVALINE_HEAP_GETTER(GetRectList, std::vector<TRect>, cvRectList)
QUENVALINE_HEAP_GETTER(GetStringList, TStringList, cvStringList)
QUENVALINE_HEAP_GETTER(GetPathList, TStringList, cvPathList)
QUENVALINE_HEAP_GETTER(GetSpriteList, std::vector<TSprite>, cvSpriteList)
QUENVALINE_HEAP_GETTER(GetTextList, std::vector<TTextRecord>, cvTextList)
QUENVALINE_HEAP_GETTER(GetObjectList, TQelObjList, cvObjectList)
QUENVALINE_HEAP_GETTER(GetBoolList, TBitVector, cvBoolList)
#undef QUENVALINE_HEAP_GETTER

TQelObjRef TCommandValue::GetObject() const {
  return kind == cvObject && payload_.heap ? *Heap<TQelObjRef>() : TQelObjRef();
}

bool TCommandValue::ConvertFloatToInt() {
  if (kind != cvFloat) return false;
  // The number is read and truncated before SetInt clears the payload, because it is passed by
  // value.
  SetInt(TruncateToInt32(payload_.f));
  return true;
}

bool TCommandValue::ConvertToIntList() {
  // LuaToCommandValue leaves cvNone when it reads an empty table as cvVariant, and here that
  // becomes an empty list.
  if (kind == cvNone) {
    Emplace<std::vector<int32_t>>(cvIntList);
    return true;
  }
  // A value that is already an int list also gets false, and is left unchanged.
  if (kind != cvFloatList) return false;
  // Collected separately because the loop reads the list that Emplace is about to free. {1.9,
  // -1.9} becomes {1, -1}.
  std::vector<int32_t> ints;
  for (float element : GetFloatList()) ints.push_back(TruncateToInt32(element));
  Emplace<std::vector<int32_t>>(cvIntList, std::move(ints));
  return true;
}

bool TCommandValue::ConvertToObjectList() {
  if (kind == cvNone) {
    Emplace<TQelObjList>(cvObjectList);
    return true;
  }
  if (kind != cvStringList) return false;
  // Filled aside so that a text that fails to resolve leaves the string list as it was, even after
  // earlier ones succeeded.
  TQelObjList objects;
  for (const TCharString& text : GetStringList()) {
    TQelObjRef handle;
    if (!ResolveObjectText(text.ToWide(), handle)) return false;
    objects.PushBack(handle, true);
  }
  SetObjectList(objects);
  return true;
}

bool TCommandValue::ResolveObject() {
  // A string kind without payload, as SetKind makes it, counts as no value and gives a null handle
  // without a lookup.
  if (kind == cvNone || (kind == cvString && !payload_.heap)) {
    SetObject(static_cast<TQuenvalineObject*>(nullptr));
    return true;
  }
  if (kind != cvString) return false;
  TQelObjRef handle;
  if (!ResolveObjectText(GetString(), handle)) return false;
  SetObject(handle);
  return true;
}

// The copy constructor and the assignment operator both end here, so a new kind has to be handled
// in this method to be copied at all.
void TCommandValue::CopyTo(TCommandValue& target) const {
  if (this == &target) return;
  if (kind == cvNone || kind >= cvVariant) {
    target.Clear();
    return;
  }
  if (!IsHeapKind(kind)) {
    // Frees a heap payload of the target before its pointer is overwritten by the union copy
    // below, which covers all scalar kinds at once.
    target.Clear();
    target.kind = kind;
    target.payload_ = payload_;
    return;
  }
  if (!payload_.heap) {
    // Gives the target the same kind with a null pointer, so no empty object is allocated.
    target.SetKind(kind);
    return;
  }
  VisitHeapType(kind, [this, &target]<class T>() {
    // Reuses the target's object when the kinds match; a string copied onto a path takes the
    // allocating route below despite the equal type.
    if (target.kind == kind && target.payload_.heap) {
      *target.Heap<T>() = *Heap<T>();
      return;
    }
    // Copied before the target is cleared, so a copy that throws leaves the target unchanged.
    T* fresh = new T(*Heap<T>());
    target.Clear();
    target.payload_.heap = fresh;
    target.kind = kind;
  });
}
