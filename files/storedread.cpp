// Reading members back: each stored form undone, every length checked before it is trusted.
#include "files/storedform.h"

#include <cstring>
#include <utility>

#include "base/decoders.h"
#include "base/digest.h"
#include "base/log.h"
#include "base/membuffer.h"
#include "files/filestream.h"

namespace {

// zlib inflates at most about 1032 bytes from one: a larger claim is corrupt.
bool PlausibleInflation(uint64_t stored, uint64_t raw) { return raw <= stored * 1032 + 64; }

// The PNG key is the member's file name without directory and extension.
TString PngKeyName(const TString& memberPath) {
  size_t slash = memberPath.rfind(L'/');
  TString name = slash == TString::npos ? memberPath : TString(memberPath.substr(slash + 1));
  // Just the last extension goes: "gfx/hero.big.png" gives "hero.big". The directory is cut off
  // first, so a dot in it does not count.
  size_t dot = name.rfind(L'.');
  return dot == TString::npos ? name : TString(name.substr(0, dot));
}

}  // namespace

// Each chunk is an 8-byte header, raw then stored length in big-endian order, followed by the
// stored bytes. On failure out keeps the chunks decoded before the bad one.
bool DecodeChunkedForm(const unsigned char* data, size_t length, const TString& key, bool enciphered,
                       TMemoryBuffer& out, int64_t maxStoredSize) {
  TMemoryBuffer chunk;
  size_t at = 0;
  while (at < length) {
    if (length - at < 8) {
      if (gLogLevel >= 0) LogMessage(0, L"Invalid chunk, file is corrupt.");
      return false;
    }
    // Tested before the lengths are read: as a raw length these bytes would be 4293853166, far
    // above the largest chunk, so no valid header looks like the marker. Whatever follows it is
    // ignored.
    if (std::memcmp(data + at, "\xFF\xEE\xFF\xEE", 4) == 0) return true;
    uint32_t raw = ReadUInt32BE(data + at);
    uint32_t stored = ReadUInt32BE(data + at + 4);
    at += 8;
    if (stored > maxStoredSize) {
      if (gLogLevel >= 0)
        LogMessage(0, L"Invalid chunk size, compressed chunk size is %d, maximum chunk size is %d. File is corrupt.",
                   static_cast<int>(stored), static_cast<int>(maxStoredSize));
      return false;
    }
    // With 100 stored bytes, at most 100 * 1032 + 64 = 103264 raw bytes are accepted.
    if (raw > kMaxChunkRawSize || !PlausibleInflation(stored, raw)) {
      if (gLogLevel >= 0)
        LogMessage(0, L"Invalid chunk size, uncompressed chunk size is %u, maximum chunk size is %d. File is corrupt.",
                   raw, static_cast<int>(kMaxChunkRawSize));
      return false;
    }
    // At least 8 bytes were left before the header was skipped, so this unsigned subtraction
    // cannot wrap.
    if (length - at < stored) {
      if (gLogLevel >= 0)
        LogMessage(0, L"Invalid chunk size, expected chunk size is %d, read chunk size is %d. File is corrupt.",
                   static_cast<int>(stored), static_cast<int>(length - at));
      return false;
    }
    chunk.Clear();
    chunk.AppendData(data + at, stored);
    at += stored;
    // The writer compresses first and enciphers each chunk by itself, so a chunk is deciphered
    // alone and before inflating. XOR with the same key undoes itself.
    if (enciphered) XorWithKeyDigest(chunk.GetData(), chunk.GetDataLen(), key, nullptr);
    if (!chunk.DecompressInPlace(raw)) {
      if (gLogLevel >= 0) LogMessage(0, L"Failed to uncompress buffer of project file. File is corrupt.");
      return false;
    }
    out.AppendData(chunk.GetData(), chunk.GetDataLen());
  }
  return true;
}

bool DecodeStoredMember(TMemoryBuffer& data, uint64_t flags, const TString& key,
                        uint64_t unpackedSize, const TString& memberPath) {
  if (flags & kMemberChunked) {
    // Decoded into a second buffer, so that a failure leaves the stored bytes in data. The chunked
    // form ends here: the flags below are not applied to it.
    TMemoryBuffer raw;
    if (!DecodeChunkedForm(data.GetData(), data.GetDataLen(), key, flags & kMemberEnciphered, raw))
      return false;
    data = std::move(raw);
    return true;
  }
  if (flags & kMemberEnciphered) {
    XorWithKeyDigest(data.GetData(), data.GetDataLen(), key, nullptr);
  } else if (flags & kMemberHeadEnciphered) {
    size_t head = data.GetDataLen() < kEncipheredHeadSize ? data.GetDataLen() : kEncipheredHeadSize;
    XorWithKeyDigest(data.GetData(), head, key, nullptr);
  }
  if (flags & kMemberCompressed) {
    if (!PlausibleInflation(data.GetDataLen(), unpackedSize)) {
      if (gLogLevel >= 0)
        LogMessage(0, L"Member '%s' claims %llu bytes unpacked from %llu stored. File is corrupt.",
                   memberPath.c_str(), static_cast<unsigned long long>(unpackedSize),
                   static_cast<unsigned long long>(data.GetDataLen()));
      return false;
    }
    if (!data.DecompressInPlace(unpackedSize)) return false;
  }
  // Comes last because the offsets are those of the finished file: a PNG has its width at byte 16
  // and its height at byte 20, hence 8 bytes and a minimum length of 24.
  if ((flags & kMemberPngHeader) && data.GetDataLen() >= 24)
    XorWithKeyDigest(data.GetData() + 16, 8, PngKeyName(memberPath), nullptr);
  return true;
}

bool ReadMemberData(TFile& stream, TMemoryBuffer& out) {
  // Taken before reading, which moves the position. Enciphered or compressed data must be read
  // from the member's first byte to decode.
  int64_t want = stream.GetSize() - stream.Tell();
  int64_t got = stream.ReadInto(out, 0);
  if (got != want) {
    if (gLogLevel >= 0)
      LogMessage(0, L"Could only read %lld of %lld bytes of '%s'.", static_cast<long long>(got),
                 static_cast<long long>(want), stream.GetPath().c_str());
    return false;
  }
  return DecodeStoredMember(out, stream.GetFlags(), stream.GetContainerKey(), stream.GetUnpackedSize(),
                            stream.GetPath());
}
