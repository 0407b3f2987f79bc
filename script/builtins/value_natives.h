// The member lists of the value types, beside their natives, and what those natives share.
#pragma once

#include "script/builtins/native_descriptors.h"

#include <cstddef>
#include <cstring>
#include <string>

extern const NativeMethodRecord kMat3Methods[];
extern const NativeMethodRecord kMat4Methods[];
extern const NativeMethodRecord kVec2Methods[];
extern const NativePropertyRecord kVec2Properties[];
extern const NativeMethodRecord kVec3Methods[];
extern const NativePropertyRecord kVec3Properties[];
extern const NativeMethodRecord kVec4Methods[];
extern const NativePropertyRecord kVec4Properties[];
extern const NativeMethodRecord kPointMethods[];
extern const NativeMethodRecord kRectMethods[];
extern const NativeMethodRecord kColorMethods[];
extern const NativePropertyRecord kColorProperties[];
extern const NativeMethodRecord kRangeMethods[];
extern const NativePropertyRecord kRangeProperties[];
extern const NativeFieldRecord kVec2Fields[];
extern const NativeFieldRecord kVec3Fields[];
extern const NativeFieldRecord kVec4Fields[];
extern const NativeFieldRecord kPointFields[];
extern const NativeFieldRecord kRectFields[];
extern const NativeFieldRecord kColorFields[];
extern const NativeFieldRecord kRangeFields[];
extern const NativeMethodRecord kPathMethods[];
extern const NativeMethodRecord kSpriteMethods[];
extern const NativeMethodRecord kTextMethods[];

// The numbers' natives: parsing as strtol, strtoll and atof; constants; Math's own.
int32_t IntParse(const void* text);
int64_t LongParse(const void* text);
float FloatParse(const void* text);
int32_t IntMaxValue();
int32_t IntMinValue();
int64_t LongMaxValue();
int64_t LongMinValue();
/// The IEEE 754 bits of the float.
int32_t FloatBits(float value);
int32_t MathAbsInt(int32_t value);
float MathAbsFloat(float value);
int32_t MathMax(int32_t a, int32_t b);
int32_t MathMin(int32_t a, int32_t b);
float MathPi();

/// The copy routines of the value types that own nothing: target first.
template <size_t kSize>
void CopyValueBytes(void* target, const void* source) {
  std::memmove(target, source, kSize);
}

/// The path and text values' life cycle (they own heap texts); sprite's is TSprite's own.
void PathCleanUp(void* path);
void PathClone(void* target, const void* source);
void PathAssign(void* target, const void* source);
void SpriteCleanUp(void* sprite);
void SpriteClone(void* target, const void* source);
void SpriteAssign(void* target, const void* source);
void TextCleanUp(void* text);
void TextClone(void* target, const void* source);
void TextAssign(void* target, const void* source);

/// Tween.Eval: the value at t (clamped to 0..1) of a one-second tween from min to max.
float TweenEval(float min, float max, float t, int32_t ease);

/// Makes result (raw storage) a script string of the printf text of the values.
void MakeFormattedString(void* result, const char* format, ...) __attribute__((format(printf, 2, 3)));
/// A float truncated toward zero into an int, saturating, with NaN as 0.
int32_t TruncateToInt(float value);
