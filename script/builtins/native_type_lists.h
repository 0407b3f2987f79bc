// What the files of the type table's member lists share: the routine words they hold.
#pragma once

#include "platform/mir/mir.h"
#include "script/ast/routine_words.h"
#include "script/builtins/native_classes.h"
#include "script/builtins/native_descriptors.h"
#include "script/builtins/not_built.h"

#include <cmath>

template <typename Function>
uintptr_t Address(Function* function) {
  return reinterpret_cast<uintptr_t>(function);
}

/// The address of the stub standing for the member numbered N until its native is built.
template <int N>
uintptr_t Stub() {
  return Address(&NotBuilt<N>);
}

/// A long's complement: 1002 works on 32 bits, so the long form is a routine.
int64_t LongComplement(int64_t value);

// The member lists of the text types, beside their natives.
extern const NativeMethodRecord kStringMethods[];
extern const NativePropertyRecord kStringProperties[];
extern const NativeMethodRecord kWstringMethods[];
extern const NativePropertyRecord kWstringProperties[];
extern const NativeMethodRecord kCharMethods[];
extern const NativePropertyRecord kCharProperties[];
struct StringRoutines;
/// The wide half of InstallScriptStrings.
void InstallWideStringRoutines(StringRoutines& routines);
/// wstring's life cycle: the value's address; the copy's target first.
void WstringCleanUp(void* text);
void WstringClone(void* target, const void* source);
void WstringAssign(void* target, const void* source);

// The text forms of numbers: the result block first. A format that doesn't convert exactly
// one value of the number's type gives the empty text.
void IntToString(void* result, int32_t value);
void IntToStringFormatted(void* result, int32_t value, const void* format);
void LongToString(void* result, int64_t value);
void LongToStringFormatted(void* result, int64_t value, const void* format);
void FloatToString(void* result, float value);
void FloatToStringFormatted(void* result, float value, const void* format);
void DoubleToString(void* result, double value);
void BoolToString(void* result, bool value);

// The member lists of Regex, DateTime, Directory and File, beside their natives.
extern const NativeMethodRecord kRegexMethods[];
extern const NativeMethodRecord kDateTimeMethods[];
extern const NativePropertyRecord kDateTimeProperties[];
extern const NativeMethodRecord kDirectoryMethods[];
extern const NativeMethodRecord kFileMethods[];
extern const NativePropertyRecord kFileProperties[];
/// The destructors of Regex and File objects: they end the payload in place.
void RegexDestroy(void* regex);
void FileDestroy(void* file);

extern const NativeTypeRecord kValuesTypeRecords[21];
extern const NativeTypeRecord kClassesTypeRecords[22];
extern const NativeTypeRecord kPhysicsTypeRecords[31];
