// The values that typed views hand out for missing addresses.
#include "base/log.h"
#include "data/fieldvalue.h"

namespace {

// Lists have no specialisation, so the log calls each of them "list", whatever its elements are.
template <int32_t Type> const wchar_t* MissingName() { return L"list"; }
template <> const wchar_t* MissingName<ftBool>() { return L"bool"; }
template <> const wchar_t* MissingName<ftInt>() { return L"int"; }
template <> const wchar_t* MissingName<ftFloat>() { return L"float"; }
template <> const wchar_t* MissingName<ftString>() { return L"string"; }
template <> const wchar_t* MissingName<ftPath>() { return L"path"; }
template <> const wchar_t* MissingName<ftPoint>() { return L"point"; }
template <> const wchar_t* MissingName<ftRect>() { return L"rect"; }
template <> const wchar_t* MissingName<ftSprite>() { return L"sprite"; }
template <> const wchar_t* MissingName<ftLink>() { return L"TLink"; }

}  // namespace

// Gives a reference to one static value per field type, so a caller can read or write through it
// as through a stored value. String and path have the same value type but separate fallbacks,
// since the template parameter is the field type.
template <int32_t Type> TFieldValue<Type>& MissingFieldValue() {
  if (gLogLevel >= 2) LogMessage(2, L"value for %s is NULL", MissingName<Type>());
  static TFieldValue<Type> fallback;
  // An earlier caller may have written to the fallback, so each call puts the start value back. A
  // reference kept from an earlier call for the same type sees that reset too.
  fallback = TFieldValue<Type>();
  return fallback;
}

// The template's body is visible only here, so other sources can link just the types instantiated
// below; a new field type needs its own line.
template bool& MissingFieldValue<ftBool>();
template int32_t& MissingFieldValue<ftInt>();
template TCharString& MissingFieldValue<ftString>();
template TCharString& MissingFieldValue<ftPath>();
template float& MissingFieldValue<ftFloat>();
template std::vector<TRect>& MissingFieldValue<ftRectList>();
template std::vector<TSprite>& MissingFieldValue<ftSpriteList>();
template std::vector<TPoint>& MissingFieldValue<ftPointList>();
template std::vector<TCharString>& MissingFieldValue<ftStringList>();
template std::vector<int32_t>& MissingFieldValue<ftIntList>();
template std::vector<TCharString>& MissingFieldValue<ftPathList>();
template std::vector<float>& MissingFieldValue<ftFloatList>();
template TPoint& MissingFieldValue<ftPoint>();
template TRect& MissingFieldValue<ftRect>();
template TSprite& MissingFieldValue<ftSprite>();
template TLink& MissingFieldValue<ftLink>();
template std::vector<TLink>& MissingFieldValue<ftLinkList>();
template std::vector<TTextRecord>& MissingFieldValue<ftRecordList>();
template TBitVector& MissingFieldValue<ftBoolList>();
