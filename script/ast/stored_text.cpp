// Stored text: zlib and base64 around a stream.
#include "script/ast/stored_text.h"

#include "base/base64.h"
#include "base/tstring.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>

std::string EncodeStoredText(const std::string& stream) {
  uLongf packedSize = compressBound(static_cast<uLong>(stream.size()));
  std::string block(4 + packedSize, '\0');
  uint32_t length = static_cast<uint32_t>(stream.size());
  for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<char>(length >> (8 * i));
  compress2(reinterpret_cast<Bytef*>(&block[4]), &packedSize, reinterpret_cast<const Bytef*>(stream.data()),
            static_cast<uLong>(stream.size()), Z_DEFAULT_COMPRESSION);
  block.resize(4 + packedSize);
  return Base64Encode(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()));
}

bool DecodeStoredText(const std::string& text, std::string& stream, std::string& error) {
  std::string block = Base64Decode(text.empty() || text[0] != '#' ? text : text.substr(1));
  if (block.size() < 4) {
    error = "decompressing code failed: the stored text holds no length";
    return false;
  }
  uint32_t length = 0;
  for (int i = 0; i < 4; ++i) length |= static_cast<uint32_t>(static_cast<uint8_t>(block[static_cast<size_t>(i)])) << (8 * i);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    error = "decompressing code failed";
    return false;
  }
  z.next_in = reinterpret_cast<Bytef*>(&block[4]);
  z.avail_in = static_cast<uInt>(block.size() - 4);
  // Grown as the data inflates, so a false length costs no more memory than the data holds.
  stream.assign(std::min<size_t>(length, block.size() * 4 + 4096), '\0');
  int status = Z_OK;
  while (status == Z_OK) {
    if (z.total_out == stream.size() && stream.size() < length)
      stream.resize(std::min<size_t>(length, stream.size() * 2));
    z.next_out = reinterpret_cast<Bytef*>(stream.data() + z.total_out);
    z.avail_out = static_cast<uInt>(stream.size() - z.total_out);
    status = inflate(&z, Z_NO_FLUSH);
  }
  bool ended = status == Z_STREAM_END;
  bool inputLeft = z.avail_in > 0;
  size_t produced = z.total_out;
  inflateEnd(&z);
  if (!ended || produced != length) {
    const wchar_t* reason = ended ? L"" : inputLeft ? L", and the data holds more" : L", and the data breaks off";
    error = ToUTF8(TString::Format(L"decompressing code failed: %lld bytes stated, %lld inflated%s",
                                   static_cast<long long>(length), static_cast<long long>(produced), reason));
    stream.clear();
    return false;
  }
  return true;
}
