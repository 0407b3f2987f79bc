// Bytes packed as a 32-bit little-endian length L followed by a zlib stream that inflates to
// exactly L bytes: the form of stored script code and of compiled shaders.
#pragma once

#include <cstddef>
#include <string>

/// Inflates a zlib stream into exactly size bytes; false (out cleared) when it does not
/// inflate, inflates to another size, or size cannot come from a stream that short.
bool InflateExactly(const unsigned char* data, size_t length, size_t size, std::string& out);

/// The length and the zlib stream (default compression) of bytes.
std::string PackBytes(const std::string& bytes);

/// The bytes of a packed block; false with the reason when the block is shorter than its
/// length, states a negative length or one above maxSize, or does not inflate to exactly it.
bool UnpackBytes(const std::string& block, size_t maxSize, std::string& out, std::string& reason);
