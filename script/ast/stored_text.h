// The stored text of a syntax-tree stream: base64 of a 4-byte little-endian length and the
// zlib stream of the bytes. Game data puts "#" before it.
#pragma once

#include <string>

/// The base64 text, without the "#".
std::string EncodeStoredText(const std::string& stream);
/// Takes the text with or without its "#"; false with the reason when it is not a stored
/// stream or does not inflate to exactly its stated length.
bool DecodeStoredText(const std::string& text, std::string& stream, std::string& error);
