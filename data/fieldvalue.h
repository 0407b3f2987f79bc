// Typed views of stored field values and the per-type value operations.
#pragma once

#include <cstdint>
#include <vector>

#include "base/geometry.h"
#include "base/tstring.h"
#include "data/bitvector.h"
#include "data/charstring.h"
#include "data/fieldtype.h"
#include "data/link.h"
#include "data/textrecord.h"
#include "data/sprite.h"

class TLinkDatabase;
class TProjectFileWriter;
class TTextPool;

/// The in-memory representation of each field type.
template <int32_t Type> struct TFieldRepr;
template <> struct TFieldRepr<ftBool> { using type = bool; };
template <> struct TFieldRepr<ftInt> { using type = int32_t; };
template <> struct TFieldRepr<ftString> { using type = TCharString; };
template <> struct TFieldRepr<ftPath> { using type = TCharString; };
template <> struct TFieldRepr<ftFloat> { using type = float; };
template <> struct TFieldRepr<ftRectList> { using type = std::vector<TRect>; };
template <> struct TFieldRepr<ftSpriteList> { using type = std::vector<TSprite>; };
template <> struct TFieldRepr<ftPointList> { using type = std::vector<TPoint>; };
template <> struct TFieldRepr<ftStringList> { using type = std::vector<TCharString>; };
template <> struct TFieldRepr<ftIntList> { using type = std::vector<int32_t>; };
template <> struct TFieldRepr<ftPathList> { using type = std::vector<TCharString>; };
template <> struct TFieldRepr<ftFloatList> { using type = std::vector<float>; };
template <> struct TFieldRepr<ftPoint> { using type = TPoint; };
template <> struct TFieldRepr<ftRect> { using type = TRect; };
template <> struct TFieldRepr<ftSprite> { using type = TSprite; };
template <> struct TFieldRepr<ftLink> { using type = TLink; };
template <> struct TFieldRepr<ftLinkList> { using type = std::vector<TLink>; };
template <> struct TFieldRepr<ftRecordList> { using type = std::vector<TTextRecord>; };
template <> struct TFieldRepr<ftBoolList> { using type = TBitVector; };
template <int32_t Type> using TFieldValue = typename TFieldRepr<Type>::type;

/// The value handed out for a missing address: logged ("value for int is NULL" and its twins)
/// at level 2 and set back to the type's zero value on every use, so that what one caller
/// writes into it never reaches the next.
template <int32_t Type> TFieldValue<Type>& MissingFieldValue();

template <int32_t Type> TFieldValue<Type>& ValueAs(void* value) {
  return value ? *static_cast<TFieldValue<Type>*>(value) : MissingFieldValue<Type>();
}

// Typed views: the stored value, or the missing-value fallback for a null address.
inline bool& ValueAsBool(void* v) { return ValueAs<ftBool>(v); }
inline int32_t& ValueAsInt(void* v) { return ValueAs<ftInt>(v); }
inline float& ValueAsFloat(void* v) { return ValueAs<ftFloat>(v); }
inline TCharString& ValueAsString(void* v) { return ValueAs<ftString>(v); }
inline TCharString& ValueAsPath(void* v) { return ValueAs<ftPath>(v); }
inline TPoint& ValueAsPoint(void* v) { return ValueAs<ftPoint>(v); }
inline TRect& ValueAsRect(void* v) { return ValueAs<ftRect>(v); }
inline TSprite& ValueAsSprite(void* v) { return ValueAs<ftSprite>(v); }
inline TLink& ValueAsLink(void* v) { return ValueAs<ftLink>(v); }
inline std::vector<TLink>& ValueAsLinkList(void* v) { return ValueAs<ftLinkList>(v); }
inline std::vector<TRect>& ValueAsRectList(void* v) { return ValueAs<ftRectList>(v); }
inline std::vector<TPoint>& ValueAsPointList(void* v) { return ValueAs<ftPointList>(v); }
inline std::vector<TSprite>& ValueAsSpriteList(void* v) { return ValueAs<ftSpriteList>(v); }
inline std::vector<TCharString>& ValueAsStringList(void* v) { return ValueAs<ftStringList>(v); }
inline std::vector<TCharString>& ValueAsPathList(void* v) { return ValueAs<ftPathList>(v); }
inline std::vector<int32_t>& ValueAsIntList(void* v) { return ValueAs<ftIntList>(v); }
inline std::vector<float>& ValueAsFloatList(void* v) { return ValueAs<ftFloatList>(v); }
inline TBitVector& ValueAsBoolList(void* v) { return ValueAs<ftBoolList>(v); }
inline std::vector<TTextRecord>& ValueAsRecordList(void* v) { return ValueAs<ftRecordList>(v); }

// Per-type operations. Each takes the type code; a code without a value does nothing, compares
// as different, writes nothing, prints empty and uses no memory.

/// Builds the start value in uninitialised storage of FieldTypeSize bytes: false, -1, -1.0,
/// (0, 0), all-zero rectangle, default sprite, empty link, empty string or list.
void InitFieldValue(int32_t type, void* storage);
/// Destroys the value in place. For links not marked parent, the owner's back-link records are
/// dropped from database; pass null when there is no database or it is being cleared.
void DestroyFieldValue(int32_t type, void* storage, const TObjectKey& owner, TLinkDatabase* database);
/// Back to the reset value: as the start value, but points and rectangles become all -1 and a
/// sprite keeps its size. Link values are cleared without touching back-link records.
void ResetFieldValue(int32_t type, void* storage);
/// Reads a bool, int, float, string or path from the UTF-8 text [first, last). A text that is
/// not a decimal int32 is logged and leaves the stored int as it was; false then. Texts go to
/// texts when one is given.
bool ParseFieldValue(const char* first, const char* last, int32_t type, void* storage, TTextPool* texts = nullptr);
/// Writes a bool, int, float, string or path attribute named by fieldId.
void WriteSimpleFieldValue(TProjectFileWriter& writer, int32_t type, int32_t fieldId, void* storage);
/// Writes a point, rectangle, sprite, link or list element named by fieldId; always true.
bool WriteCompoundFieldValue(TProjectFileWriter& writer, int32_t type, int32_t fieldId, void* storage);
/// 0 when equal, -1 otherwise. Link lists are equal when they hold the same links the same
/// number of times, in any order.
int32_t CompareFieldValues(int32_t type, void* a, void* b);
/// CompareFieldValues of the stored value with a given one (never null).
int32_t FieldValueDiffers(int32_t type, void* stored, const void* given);
/// Assigns source into target. Links are not copied here: the link operations keep the
/// back-link records.
void CopyFieldValue(int32_t type, void* target, const void* source);
/// The text form of a value; database names linked objects (null: none found).
TString FieldValueToText(int32_t type, void* storage, TLinkDatabase* database);
/// Heap bytes the value uses beyond its storage.
int64_t FieldValueMemorySize(int32_t type, const void* storage);
