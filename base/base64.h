// Base64 text of bytes (RFC 4648 alphabet, '=' padding, no line breaks) and back.
#pragma once

#include <string>

/// Empty for a length of 0 or less.
std::string Base64Encode(const unsigned char* data, int length);
/// Decodes up to the first '=' or other character outside the alphabet; line breaks (CR, LF)
/// are skipped, so wrapped text decodes whole. A single leftover character gives nothing.
std::string Base64Decode(const std::string& text);
/// As Base64Decode, but false for text that is not wholly base64: a character outside the
/// alphabet, padding before the end or more than two '=', or a single leftover character.
bool Base64DecodeChecked(const std::string& text, std::string& bytes);
