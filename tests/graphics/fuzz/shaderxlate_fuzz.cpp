// libFuzzer target: arbitrary GLSL pairs, parsed by glslang, then translated for every target.
// A NUL byte separates the vertex source from the fragment source.
#include <cstdint>
#include <string>

#include "graphics/shaderxlate/glslprogram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  size_t split = bytes.find('\0');
  if (split == std::string::npos) return 0;
  TGlslProgram program;
  std::string log;
  if (!program.Parse(bytes.substr(0, split), bytes.substr(split + 1), log)) return 0;
  for (uint32_t target = TargetGl100; target <= TargetSpirv; ++target)
    for (bool fragment : {false, true})
      program.Translate(fragment, static_cast<TShaderTarget>(target), kTranslatePackedEntry, log);
  return 0;
}
