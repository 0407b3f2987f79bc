// The small natives of the script API that the registration binds by hand: hash codes, the
// text forms of byte, pointer, enum and object values, an enum's item by name, the reference
// count, the stack trace and the clock. Strings come as the address of their block, results
// through the caller's.
#pragma once

#include <cstdint>

class EnumDef;

/// The text hash over the bytes up to the first zero byte, each taken as a signed byte.
int32_t TextHashCode(const void* text);
int32_t IntHashCode(int32_t value);
/// The value's 32 bits.
int32_t FloatHashCode(float value);
/// The low 32 bits of the value's bits, shifted left by one.
int32_t DoubleHashCode(double value);
/// The low 32 bits; an object reference's too.
int32_t LongHashCode(int64_t value);

void ByteText(void* result, uint8_t value);
/// The value through a printf format that consumes exactly one int; empty for any other.
void ByteTextFormatted(void* result, uint8_t value, const void* format);
/// Lower-case hexadecimal without a prefix.
void PointerText(void* result, uint64_t value);
void EnumText(void* result, int32_t value);
/// The value of the enum's first item of that name (exactly those bytes); -1 for none.
int32_t EnumItemValue(const EnumDef* enumeration, const void* name);
/// "{object:null}", or "{<class>:<address in hexadecimal>}".
void ObjectText(void* result, void* object);
/// The strong count of the object (0 for null).
int32_t StrongCount(void* object);
/// The script stack trace of the running guarded call.
void ScriptStackText(void* result);
/// Seconds since the first call.
float SecondsSinceFirstCall();
