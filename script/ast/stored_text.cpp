// Stored text: zlib and base64 around a stream.
#include "script/ast/stored_text.h"

#include "base/base64.h"
#include "base/packed_bytes.h"

namespace {

// Stored code is game data: a length beyond any real program is a broken text, refused
// before anything is allocated for it.
constexpr size_t kMaxStoredStream = size_t(64) << 20;

}  // namespace

std::string EncodeStoredText(const std::string& stream) {
  const std::string block = PackBytes(stream);
  return Base64Encode(reinterpret_cast<const unsigned char*>(block.data()), static_cast<int>(block.size()));
}

bool DecodeStoredText(const std::string& text, std::string& stream, std::string& error) {
  stream.clear();
  std::string block, reason;
  if (!Base64DecodeChecked(text.empty() || text[0] != '#' ? text : text.substr(1), block))
    reason = "the text is not base64";
  else if (UnpackBytes(block, kMaxStoredStream, stream, reason))
    return true;
  error = "decompressing code failed: " + reason;
  return false;
}
