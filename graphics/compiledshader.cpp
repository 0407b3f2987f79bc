// Decoding the compiled-shader text form.
#include "graphics/compiledshader.h"

#include "base/base64.h"
#include "base/log.h"
#include "graphics/shader.h"

#include <zlib.h>

#include <cstdint>

namespace {

constexpr char kCompiledShaderMagic[] = "QSCBIN";
constexpr size_t kCompiledShaderMagicLength = 6;
// Deflate expands at most about 1032 times; a larger claimed size is a broken text, refused
// before anything is allocated for it.
constexpr size_t kMaxInflateRatio = 1032;

}  // namespace

bool InflateShaderBytes(const unsigned char* data, size_t length, size_t size, std::string& out) {
  out.clear();
  if (size / kMaxInflateRatio > length) return false;
  out.resize(size);
  uLongf produced = static_cast<uLongf>(size);
  // zlib wants a non-null destination even for an empty result.
  unsigned char spare = 0;
  unsigned char* destination = size ? reinterpret_cast<unsigned char*>(out.data()) : &spare;
  if (uncompress(destination, &produced, data, static_cast<uLong>(length)) != Z_OK) {
    out.clear();
    return false;
  }
  out.resize(produced);
  return true;
}

std::string DecodeCompiledShader(const std::string& text) {
  if (text.size() < kCompiledShaderMagicLength || text.find(kCompiledShaderMagic) == std::string::npos)
    return {};
  std::string payload = Base64Decode(text.substr(kCompiledShaderMagicLength));
  std::string container;
  if (payload.size() >= 4) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(payload.data());
    int32_t size = static_cast<int32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 |
                                        static_cast<uint32_t>(bytes[3]) << 24);
    // The stream must fill the claimed size exactly: a shorter one is a cut or a wrong text.
    if (size >= 0 && InflateShaderBytes(bytes + 4, payload.size() - 4, static_cast<size_t>(size), container) &&
        container.size() == static_cast<size_t>(size))
      return container;
  }
  LogMessage(kLogError, L"decompressing shader failed");
  return {};
}

bool LoadShaderFromText(TShader& shader, const std::string& text) {
  if (!text.starts_with(kCompiledShaderMagic)) return shader.LoadFromContainer(text.c_str());
  const std::string container = DecodeCompiledShader(text);
  return !container.empty() && shader.LoadFromBinary(container, "memory-file");
}
