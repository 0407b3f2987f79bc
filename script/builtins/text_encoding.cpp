// UTF-8 conversions of script texts over base/tstring.h's sequence decoder and encoder.
#include "script/builtins/text_encoding.h"

#include "base/tstring.h"

static_assert(sizeof(wchar_t) == sizeof(char32_t), "the base encoder takes 32-bit characters");

namespace text {

namespace {

constexpr unsigned kInvalidSequence = 0xFFFFFFFFu;

/// Calls visit with each character the bytes decode to.
template <class TVisit>
void Decode(const char* bytes, size_t count, TVisit&& visit) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes);
  const unsigned char* end = at + count;
  while (at < end) {
    const unsigned char lead = *at++;
    if (lead < 0x80) {
      visit(static_cast<char32_t>(lead));
      continue;
    }
    const unsigned character = DecodeUTF8Sequence(lead, at, end);
    if (character != kInvalidSequence) visit(static_cast<char32_t>(character));
  }
}

}  // namespace

void AppendDecoded(TScriptWideString* target, const char* bytes, size_t count) {
  target->Reserve(target->Size() + DecodedLength(bytes, count));
  Decode(bytes, count, [target](char32_t character) { target->Append(character); });
}

size_t DecodedLength(const char* bytes, size_t count) {
  size_t length = 0;
  Decode(bytes, count, [&length](char32_t) { ++length; });
  return length;
}

void AppendEncoded(TScriptString* target, char32_t character) {
  if (character > 0x10FFFF) return;
  char bytes[4];
  const wchar_t unit = static_cast<wchar_t>(character);
  const int written = WideToUTF8Chars(0, &unit, 1, bytes, 4);
  if (written > 0) target->Append(bytes, static_cast<size_t>(written));
}

void AppendEncoded(TScriptString* target, const char32_t* characters, size_t count) {
  target->Reserve(target->Size() + count);
  for (size_t n = 0; n < count; ++n) AppendEncoded(target, characters[n]);
}

}  // namespace text
