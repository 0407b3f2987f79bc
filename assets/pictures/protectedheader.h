// The eight bytes at offsets 16-23 that packed containers store enciphered in PNG and WebP files.
#pragma once

#include <cstdint>

class TFile;

constexpr int64_t kProtectedHeaderStart = 16;
constexpr int64_t kProtectedHeaderEnd = 24;

/// True when the file is a container member whose picture header is enciphered.
bool HasProtectedHeader(const TFile& file);
/// Deciphers bytes 16-23 of a buffer that holds the file from offset `start` on, where the
/// buffer covers them; the key comes from the member's name.
void DecipherProtectedHeader(const TFile& file, uint8_t* bytes, int64_t start, int64_t count);
