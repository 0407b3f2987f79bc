// The engine's printf-style format language for wide text, and number <-> text helpers.
#pragma once

#include <cstdarg>
#include <cstdint>

/// Formats into buffer, storing at most capacity - 1 units and a terminator.
/// Returns the units stored, terminator not counted (capacity 0 stores nothing, returns 0).
int WideSnprintf(wchar_t* buffer, int capacity, const wchar_t* format, ...);
int WideVsnprintf(wchar_t* buffer, int capacity, const wchar_t* format, va_list args);

/// Optional "-" and decimal digits, wrapping in 32 bits; stops at the first other byte.
int ParseInt(const char* text);
/// Optional "-", digits, optional "." and digits; no exponent, sign "+" or blanks.
double ParseDouble(const char* text);
float ParseFloatWide(const wchar_t* text);

/// Writes "-" and the digits of value in radix (2 to 36, else 10) plus a terminator into out
/// (66 units always suffice). Returns the units written, terminator not counted.
int LongToWide(int64_t value, wchar_t* out, int radix);
int ULongToWide(uint64_t value, wchar_t* out, int radix);
/// Reads an optional "-" and digits in base (16, 0 for auto, else decimal digits); no blanks,
/// no overflow check. Stores the position behind the number in end when end is not null.
long WideToLong(const wchar_t* text, const wchar_t** end, int base);
/// Like strncmp over wide units: the difference of the first differing units, else 0.
int WideCompareN(const wchar_t* a, const wchar_t* b, int count);
