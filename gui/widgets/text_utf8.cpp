/*
 * Walks UTF-8 bytes by character and by word, keeping no state between calls. UTF8CharLength is
 * the basic step: the backward step tests candidate starts with it, and counting and advancing
 * repeat it. The word searches go byte by byte instead, which works because the delimiters are
 * ASCII and no byte of a multi-byte sequence can equal one.
 */
#include "gui/widgets/text_utf8.h"

#include "base/tstring.h"
#include "gui/component.h"

namespace {

bool InRange(const char* at, unsigned low, unsigned high) {
  // Plain char may be signed, so bytes from 0x80 up would compare as negative without the cast.
  const auto byte = static_cast<unsigned char>(*at);
  return byte >= low && byte <= high;
}

}  // namespace

std::string CodePointUTF8(int32_t code) {
  if (code <= 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
  const wchar_t unit[2] = {static_cast<wchar_t>(code), 0};
  return ToUTF8(TString(unit));
}

uint64_t UTF8CharLength(const char* at) {
  const auto lead = static_cast<unsigned char>(*at);
  // The second byte's range excludes overlong forms, surrogates and code points past U+10FFFF.
  unsigned low = 0x80, high = 0xBF;
  uint64_t length = 1;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  // Checking stops at the first byte that does not fit, so a sequence cut off by the closing zero
  // is never read past it. E2 82 AC gives 3, while E0 80 80 gives 1.
  if (length == 1 || !InRange(at + 1, low, high)) return 1;
  for (uint64_t i = 2; i < length; ++i)
    if (!InRange(at + i, 0x80, 0xBF)) return 1;
  return length;
}

uint64_t UTF8PrevCharLength(const std::string& text, uint64_t position) {
  if (position == 0) return 0;
  position = std::min<uint64_t>(position, text.size());
  // A start counts only if its sequence ends exactly at position. After E2 82 AC, two back finds
  // 82, which has length 1, and three back finds E2 with length 3.
  for (uint64_t back = 2; back <= 4 && back <= position; ++back)
    if (UTF8CharLength(text.c_str() + position - back) == back) return back;
  return 1;
}

uint64_t UTF8CountChars(const std::string& text, uint64_t start, uint64_t byteCount) {
  uint64_t count = 0;
  const uint64_t end = std::min<uint64_t>(start + byteCount, text.size());
  for (uint64_t at = start; at < end; at += UTF8CharLength(text.c_str() + at)) ++count;
  return count;
}

uint64_t UTF8AdvanceChars(const std::string& text, uint64_t start, uint64_t count) {
  uint64_t at = start;
  for (uint64_t i = 0; i < count && at < text.size(); ++i)
    at = std::min<uint64_t>(at + UTF8CharLength(text.c_str() + at), text.size());
  return at - start;
}

bool IsWordDelimiter(char c) {
  switch (c) {
    case '\t': case '\n': case ' ': case '"': case '(': case ')': case ',': case '.':
    case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

uint64_t FindWordEnd(const std::string& text, uint64_t position, bool skipBlanks) {
  const char* s = text.c_str();
  if (position >= text.size()) return std::min<uint64_t>(position, text.size());
  uint64_t at = position;
  if (skipBlanks)
    while (s[at] == ' ') ++at;
  for (; s[at] != 0; ++at) {
    if (!IsWordDelimiter(s[at])) continue;
    // A delimiter right at position is stepped over. In "foo, bar" a search from 0 stops at 3,
    // before the comma, and one from 3 passes comma and space to 5.
    if (at == position) ++at;
    while (s[at] == ' ') ++at;
    return at;
  }
  return at;
}

// Looks backwards for a delimiter and returns the place after it, or the delimiter itself when it
// directly precedes position. In "foo bar", 7 leads to 4; from 4 the result is 0 with skipBlanks
// and 3 without.
uint64_t FindWordStart(const std::string& text, uint64_t position, bool skipBlanks) {
  if (position == 0) return 0;
  position = std::min<uint64_t>(position, text.size());
  uint64_t at = position - 1;
  if (skipBlanks)
    while (at > 0 && text[at] == ' ') --at;
  for (; at > 0; --at)
    if (IsWordDelimiter(text[at])) return at == position - 1 ? at : at + 1;
  return 0;
}

size_t IndexOfRectAt(const std::vector<TFloatRect>& rects, int x, int y) {
  for (size_t i = 0; i < rects.size(); ++i)
    if (FloatRectContains(rects[i], static_cast<float>(x), static_cast<float>(y))) return i;
  return rects.size();
}
