// Internal: calls a generic function with the representation of a runtime type code.
#pragma once

#include <type_traits>
#include <vector>

#include "data/fieldvalue.h"

// Carries a type code as a compile-time constant in an empty object, so that a generic lambda can
// receive it as an argument. As code is static, the lambda can test tag.code in if constexpr.
template <int32_t Type> struct TFieldTag {
  static constexpr int32_t code = Type;
  using type = TFieldValue<Type>;
};

/// Calls fn(TFieldTag<type>{}); false, without a call, for a code without a value.
template <class Fn> bool DispatchFieldType(int32_t type, Fn&& fn) {
  // Each case instantiates fn anew, so its body must compile for all nineteen representations;
  // operations that suit only some of them belong under if constexpr. A new type code needs a case
  // here.
  switch (type) {
    case ftBool: fn(TFieldTag<ftBool>{}); return true;
    case ftInt: fn(TFieldTag<ftInt>{}); return true;
    case ftString: fn(TFieldTag<ftString>{}); return true;
    case ftPath: fn(TFieldTag<ftPath>{}); return true;
    case ftFloat: fn(TFieldTag<ftFloat>{}); return true;
    case ftRectList: fn(TFieldTag<ftRectList>{}); return true;
    case ftSpriteList: fn(TFieldTag<ftSpriteList>{}); return true;
    case ftPointList: fn(TFieldTag<ftPointList>{}); return true;
    case ftStringList: fn(TFieldTag<ftStringList>{}); return true;
    case ftIntList: fn(TFieldTag<ftIntList>{}); return true;
    case ftPathList: fn(TFieldTag<ftPathList>{}); return true;
    case ftFloatList: fn(TFieldTag<ftFloatList>{}); return true;
    case ftPoint: fn(TFieldTag<ftPoint>{}); return true;
    case ftRect: fn(TFieldTag<ftRect>{}); return true;
    case ftSprite: fn(TFieldTag<ftSprite>{}); return true;
    case ftLink: fn(TFieldTag<ftLink>{}); return true;
    case ftLinkList: fn(TFieldTag<ftLinkList>{}); return true;
    case ftRecordList: fn(TFieldTag<ftRecordList>{}); return true;
    case ftBoolList: fn(TFieldTag<ftBoolList>{}); return true;
    // Reached by codes 5 and 19 and by numbers outside 0 to 20.
    default: return false;
  }
}

template <class T> struct TIsVector : std::false_type {};
// Matches vectors of any element type; strings and bit vectors fall to the false case.
template <class T> struct TIsVector<std::vector<T>> : std::true_type {};
