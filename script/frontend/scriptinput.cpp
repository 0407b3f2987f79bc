// Decoding script text by lead bytes.
#include "script/frontend/scriptinput.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

size_t ScriptSequenceLength(unsigned char lead) {
  if (lead < 0x80)
    return 1;
  if (lead >= 0xC0 && lead <= 0xDF)
    return 2;
  if (lead >= 0xE0 && lead <= 0xEF)
    return 3;
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  // Stray continuation bytes (0x80-0xBF) and leads from 0xF5 up are stepped over one at a time.
  return 1;
}

namespace {

// The code point of a whole sequence, or U+FFFD for a stray, cut, overlong or surrogate one.
char32_t DecodeSequence(std::string_view bytes) {
  auto lead = static_cast<unsigned char>(bytes[0]);
  if (bytes.size() == 1)
    return lead < 0x80 ? lead : kReplacement;
  // Both tables are indexed by the sequence length; entries 0 and 1 only fill the places, as
  // single bytes have returned above.
  static constexpr char32_t kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t code = lead & kLeadMask[bytes.size()];
  for (size_t i = 1; i < bytes.size(); ++i) {
    auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80)
      return kReplacement;
    // Each following byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    code = code << 6 | (next & 0x3F);
  }
  // The smallest value per length catches overlong forms: C0 80 decodes to 0, which is below 0x80.
  if (code < kSmallest[bytes.size()] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return kReplacement;
  return code;
}

}  // namespace

std::u32string DecodeScriptText(std::string_view utf8) {
  std::u32string text;
  text.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    size_t length = ScriptSequenceLength(static_cast<unsigned char>(utf8[at]));
    size_t wanted = length;
    // A sequence cut off by the end of the text is shortened to what is left, so E2 82 at the end
    // becomes one U+FFFD.
    if (length > utf8.size() - at)
      length = utf8.size() - at;
    text.push_back(length < wanted ? kReplacement : DecodeSequence(utf8.substr(at, length)));
    at += length;
  }
  return text;
}

size_t ScriptTextByteOffset(std::string_view utf8, size_t character) {
  size_t at = 0;
  for (; at < utf8.size() && character > 0; --character)
    at += ScriptSequenceLength(static_cast<unsigned char>(utf8[at]));
  // A cut final sequence can carry the walk past the end, hence the clamp.
  return at < utf8.size() ? at : utf8.size();
}

TScriptInput::TScriptInput(std::string_view utf8) {
  // Filling the base class's buffer directly bypasses its own decoding.
  _data = DecodeScriptText(utf8);
  p = 0;
}
