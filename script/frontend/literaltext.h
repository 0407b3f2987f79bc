// The texts of literals as the tree creator reads them: numbers, characters and escape sequences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Digits as written, hexadecimal after "0x" or "0X", else decimal; no validation, and the
/// arithmetic wraps (the caller keeps the low 32 or 64 bits). The empty text is 0.
uint64_t IntegerDigitsValue(std::string_view digits);

/// Drops a trailing 'L' or 'l'; true when there was one.
bool DropLongSuffix(std::string_view& digits);

/// A floating literal's digits (decimal, or hexadecimal after "0x") read with '.' as the point
/// whatever the process locale; beyond a double's range it is infinity, below it zero.
double FloatingDigitsValue(std::string_view digits);

/// A double rounded to single precision; beyond the floats' range it is infinity.
float SinglePrecision(double value);

/// The UTF-8 bytes one escape sequence (backslash first) stands for. The byte escapes ("\x"
/// and decimal) name the code points U+0000 to U+00FF, so the text stays valid UTF-8; a "\u"
/// beyond U+10FFFF or in the surrogates gives U+FFFD.
std::string EscapeDecode(std::string_view escape);

/// The first code point of UTF-8 text; 0 for the empty text.
int32_t FirstCodePoint(const std::string& utf8);

/// The code point of a character literal's token text, quotes included.
int32_t CharLiteralValue(std::string_view token);
