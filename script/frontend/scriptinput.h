// TScriptInput: script text as the lexer's character stream, decoded without ever failing.
#pragma once

#include <ANTLRInputStream.h>

#include <string>
#include <string_view>

/// The runtime's own decoding throws on a stray byte and drops a cut final sequence; here each
/// sequence is as long as its lead byte says (1 below 0x80, 2 for 0xC0-0xDF, 3 for 0xE0-0xEF,
/// 4 for 0xF0-0xF4, else 1) and an invalid one reads as one U+FFFD, so character indexes agree
/// with the byte walk of the editor services.
std::u32string DecodeScriptText(std::string_view utf8);
/// The byte length of the sequence a lead byte starts, by that rule.
size_t ScriptSequenceLength(unsigned char lead);
/// The byte offset of a character index of that decoding; the text's length past its end.
size_t ScriptTextByteOffset(std::string_view utf8, size_t character);

class TScriptInput : public antlr4::ANTLRInputStream {
public:
  explicit TScriptInput(std::string_view utf8);
};
