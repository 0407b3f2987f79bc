// The catalogue's field readers and writers.
#include "base/editor_messages.h"

#include <cstdio>
#include <limits>

namespace {

bool IsLetter(uint32_t byte) { return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'); }

}  // namespace

bool IsLetterTag(int32_t tag) {
  const uint32_t t = static_cast<uint32_t>(tag);
  for (int shift = 0; shift < 32; shift += 8)
    if (!IsLetter((t >> shift) & 0xFF)) return false;
  return true;
}

std::string TagText(int32_t tag) {
  const uint32_t t = static_cast<uint32_t>(tag);
  char text[16];
  if (IsLetterTag(tag))
    std::snprintf(text, sizeof text, "%c%c%c%c", static_cast<char>(t >> 24), static_cast<char>(t >> 16),
                  static_cast<char>(t >> 8), static_cast<char>(t));
  else
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(t));
  return text;
}

bool IsPlayerBoundTag(int32_t tag) {
  switch (tag) {
    case kTagOpen:
    case kTagRead:
    case kTagExists:
    case kTagSource:
    case kTagValue:
    case kTagStart:
    case kTagAddBreakpoints:
    case kTagRemoveBreakpoints:
    case kTagContinue:
    case kTagStepInto:
    case kTagStepOver:
    case kTagStepOut:
    case kTagPause:
    case kTagConsole:
    case kTagExit: return true;
    default: return false;
  }
}

std::string CountedText(const std::string& text) { return std::to_string(text.size()) + ";" + text + ";"; }

bool ReadCountedText(const std::string& payload, size_t& position, std::string& text) {
  size_t at = position;
  int64_t length = 0;
  if (!ReadDecimalField(payload, at, length) || length < 0) return false;
  const size_t count = static_cast<size_t>(length);
  if (payload.size() - at <= count || payload[at + count] != ';') return false;
  text.assign(payload, at, count);
  position = at + count + 1;
  return true;
}

bool ReadDecimalField(const std::string& payload, size_t& position, int64_t& value) {
  const size_t end = payload.find(';', position);
  if (end == std::string::npos) return false;
  size_t at = position;
  const bool negative = at < end && payload[at] == '-';
  if (negative) ++at;
  if (at == end) return false;
  uint64_t magnitude = 0;
  constexpr uint64_t kLimit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  for (; at < end; ++at) {
    const char c = payload[at];
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (kLimit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
  }
  value = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  position = end + 1;
  return true;
}
