// Packing and unpacking length-prefixed zlib blocks.
#include "base/packed_bytes.h"

#include <zlib.h>

#include <cstdint>

namespace {

// Deflate expands at most about 1032 times; a larger claimed size is a broken block, refused
// before anything is allocated for it.
constexpr size_t kMaxInflateRatio = 1032;

}  // namespace

bool InflateExactly(const unsigned char* data, size_t length, size_t size, std::string& out) {
  out.clear();
  if (size / kMaxInflateRatio > length) return false;
  out.resize(size);
  uLongf produced = static_cast<uLongf>(size);
  // zlib wants a non-null destination even for an empty result.
  unsigned char spare = 0;
  unsigned char* destination = size ? reinterpret_cast<unsigned char*>(out.data()) : &spare;
  // A stream that would inflate to more does not fit and fails; one that ends early is caught
  // by the size test.
  if (uncompress(destination, &produced, data, static_cast<uLong>(length)) != Z_OK || produced != size) {
    out.clear();
    return false;
  }
  return true;
}

std::string PackBytes(const std::string& bytes) {
  uLongf packedSize = compressBound(static_cast<uLong>(bytes.size()));
  std::string block(4 + packedSize, '\0');
  const uint32_t length = static_cast<uint32_t>(bytes.size());
  for (size_t i = 0; i < 4; ++i) block[i] = static_cast<char>(length >> (8 * i));
  compress2(reinterpret_cast<Bytef*>(&block[4]), &packedSize, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION);
  block.resize(4 + packedSize);
  return block;
}

bool UnpackBytes(const std::string& block, size_t maxSize, std::string& out, std::string& reason) {
  out.clear();
  if (block.size() < 4) {
    reason = "the block holds no length";
    return false;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(block.data());
  const int32_t length = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                              static_cast<uint32_t>(bytes[3]) << 24);
  if (length < 0 || static_cast<size_t>(length) > maxSize) {
    reason = "a stated length of " + std::to_string(length) + " bytes";
    return false;
  }
  if (!InflateExactly(bytes + 4, block.size() - 4, static_cast<size_t>(length), out)) {
    reason = std::to_string(length) + " bytes stated, the data does not inflate to them";
    return false;
  }
  return true;
}
