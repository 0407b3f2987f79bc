// libFuzzer target: arbitrary bytes as a shader container and as compiled-shader text.
#include <cstdint>
#include <string>

#include "base/log.h"
#include "graphics/compiledshader.h"
#include "graphics/shadercontainer.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gLogLevel = -1;  // keep the run quiet
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // The magic is given most of the time, so that the fuzzer spends its effort on the entries.
  std::string container = bytes.size() > 1 && bytes[0] == '!' ? bytes.substr(1) : "QSBIN\n" + bytes;
  for (const char* language : {"glsl", "hlsl4", "metal"})
    for (const char* stage : {"vs", "ps"}) {
      TShaderSourceEntry entry;
      ReadShaderEntry(container, "fuzz", language, stage, entry);
    }
  ListShaderEntries(container);
  DecodeCompiledShader("QSCBIN" + bytes);
  return 0;
}
