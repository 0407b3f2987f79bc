// UTF-8 between script strings and 32-bit characters, through the base layer's decoder and
// encoder. Sequences the decoder refuses are dropped; characters outside Unicode give no bytes.
#pragma once

#include "script/builtins/inline_text.h"

#include <cstdint>

namespace text {

/// Appends each character of the UTF-8 bytes.
void AppendDecoded(TScriptWideString* target, const char* bytes, size_t count);
/// Appends the UTF-8 bytes of the characters.
void AppendEncoded(TScriptString* target, const char32_t* characters, size_t count);
void AppendEncoded(TScriptString* target, char32_t character);
/// Number of characters the UTF-8 bytes decode to.
size_t DecodedLength(const char* bytes, size_t count);

}  // namespace text
