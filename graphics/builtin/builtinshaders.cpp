// Finding and inflating a built-in shader.
#include "graphics/builtin/builtinshaders.h"

#include "base/packed_bytes.h"

#include <cstring>

// Walks the built-in table in order and inflates the first entry whose name matches exactly, so a
// later entry with the same name is never reached.
bool FindBuiltinShader(const char* name, std::string& out) {
  for (int i = 0; i < kBuiltinShaderCount; ++i) {
    const TBuiltinShader& shader = kBuiltinShaders[i];
    if (std::strcmp(shader.name, name) != 0) continue;
    return InflateExactly(shader.data, static_cast<size_t>(shader.compressedSize),
                          static_cast<size_t>(shader.uncompressedSize), out);
  }
  return false;
}
