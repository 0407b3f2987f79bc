// Stepping through UTF-8 text by characters and words. A byte that starts no valid sequence
// counts as a character of one byte, so every byte string can be walked.
#pragma once

#include "base/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

/// The length of a valid sequence starting there (the zero byte ends any); 1 otherwise.
uint64_t UTF8CharLength(const char* at);
/// The length of the character that ends at position (0 at the start).
uint64_t UTF8PrevCharLength(const std::string& text, uint64_t position);
/// Characters in [start, start + byteCount), which begins and ends on character boundaries.
uint64_t UTF8CountChars(const std::string& text, uint64_t start, uint64_t byteCount);
/// Bytes taken by count characters from start, stopping early at the end of the text.
uint64_t UTF8AdvanceChars(const std::string& text, uint64_t start, uint64_t count);

/// The UTF-8 form of a code point; empty for one that has none and for the zero that would
/// end a text.
std::string CodePointUTF8(int32_t code);

/// Space, tab, newline and " ( ) , . [ ] { }.
bool IsWordDelimiter(char c);
/// Where Right with the system key goes: a delimiter at position is stepped over, one after
/// the word is not; spaces after it are.
uint64_t FindWordEnd(const std::string& text, uint64_t position, bool skipBlanks);
/// Where Left with the system key goes.
uint64_t FindWordStart(const std::string& text, uint64_t position, bool skipBlanks);

/// The first rectangle holding the point (edges included); the list's size when none does.
size_t IndexOfRectAt(const std::vector<TFloatRect>& rects, int x, int y);
