// The texts of literals as the tree creator reads them: integer digits and escape sequences.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// Digits as written, hexadecimal after "0x" or "0X", else decimal; no validation, and the
/// arithmetic wraps (the caller keeps the low 32 or 64 bits). The empty text is 0.
uint64_t IntegerDigitsValue(std::string_view digits);

/// Drops a trailing 'L' or 'l'; true when there was one.
bool DropLongSuffix(std::string_view& digits);

/// The UTF-8 bytes one escape sequence (backslash first) stands for.
std::string EscapeDecode(std::string_view escape);

/// The first code point of UTF-8 text; 0 for the empty text.
int32_t FirstCodePoint(const std::string& utf8);
