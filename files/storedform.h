// Undoing a member's stored form: the chunked form, whole-member zlib, encipherment, PNG sizes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/tstring.h"

class TFile;
class TMemoryBuffer;

/// Largest raw length of one chunk.
constexpr int64_t kMaxChunkRawSize = 8388608;
/// Largest stored length one chunk can have: what compressing 8 MiB may take.
constexpr int64_t kMaxChunkStoredSize = kMaxChunkRawSize + kMaxChunkRawSize / 1000 + 12;
/// The project file's own, tighter bound on a chunk's stored length.
constexpr int64_t kMaxProjectChunkStoredSize = 2097152;

/// Appends the raw bytes of a chunked form to out. Stops at the end marker or at the end of
/// the data; a cut or corrupt chunk, or lengths out of bounds, fail with a log line.
bool DecodeChunkedForm(const unsigned char* data, size_t length, const TString& key, bool enciphered,
                       TMemoryBuffer& out, int64_t maxStoredSize = kMaxChunkStoredSize);

/// Turns a member's stored bytes into its file bytes in place, by the member's flags.
/// memberPath names the member (its file name keys a PNG's size fields).
bool DecodeStoredMember(TMemoryBuffer& data, uint64_t flags, const TString& key,
                        uint64_t unpackedSize, const TString& memberPath);

/// Reads the rest of an open stream and decodes it by the stream's flags and key.
bool ReadMemberData(TFile& stream, TMemoryBuffer& out);
