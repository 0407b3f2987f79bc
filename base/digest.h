// MD5 and SHA-1 digests as lower-case hexadecimal text, and the key-digest XOR built on MD5.
#pragma once

#include <cstddef>
#include <cstdint>

class TString;

/// MD5 of the bytes as 32 hex digits; the caller frees the result with free().
char* MD5OfData(const unsigned char* data, uint32_t length);
/// MD5 of the file's bytes as 32 hex digits (caller frees); null when it can't be opened.
char* MD5OfFile(const char* utf8Path);
/// The 16 digest bytes as 32 hex digits (caller frees).
char* MD5ToHex(const unsigned char digest[16]);

/// SHA-1 of the bytes; a negative length digests nothing.
void SHA1Digest(const unsigned char* data, int length, unsigned char digest[20]);
/// Writes 40 hex digits and a terminator into out.
void SHA1ToHex(const unsigned char digest[20], char out[41]);

/// XORs the bytes with the first 16 hex digits of the MD5 of the key's UTF-8 form. The counter
/// (may be null) carries the position in the 16-digit cycle between calls; an empty key does
/// nothing.
void XorWithKeyDigest(unsigned char* bytes, size_t count, const TString& key, int* counter);
