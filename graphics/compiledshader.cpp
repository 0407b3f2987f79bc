// Decoding the compiled-shader text form.
#include "graphics/compiledshader.h"

#include "base/base64.h"
#include "base/log.h"
#include "base/packed_bytes.h"
#include "graphics/shader.h"

#include <cstdint>

namespace {

constexpr char kCompiledShaderMagic[] = "QSCBIN";
constexpr size_t kCompiledShaderMagicLength = 6;

}  // namespace

std::string DecodeCompiledShader(const std::string& text) {
  if (text.size() < kCompiledShaderMagicLength || text.find(kCompiledShaderMagic) == std::string::npos)
    return {};
  std::string payload = Base64Decode(text.substr(kCompiledShaderMagicLength));
  std::string container, reason;
  // The stream must fill the claimed size exactly: a shorter one is a cut or a wrong text.
  if (UnpackBytes(payload, INT32_MAX, container, reason)) return container;
  LogMessage(kLogError, L"decompressing shader failed");
  return {};
}

bool LoadShaderFromText(TShader& shader, const std::string& text) {
  if (!text.starts_with(kCompiledShaderMagic)) return shader.LoadFromContainer(text.c_str());
  const std::string container = DecodeCompiledShader(text);
  return !container.empty() && shader.LoadFromBinary(container, "memory-file");
}
