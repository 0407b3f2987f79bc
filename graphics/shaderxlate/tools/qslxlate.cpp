// Translates a GLSL ES 1.00 vertex and fragment pair for one target and prints, per stage, the
// layout text and the source.
//   qslxlate <gl100|hlsl3|hlsl4|pssl|metal|spirv> <vertex file> <fragment file> [--entry]
// With --entry each stage is printed as the packed container entry instead.
#include "graphics/shadercontainer.h"
#include "graphics/shaderxlate/glslprogram.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace {

const char* const kTargetNames[] = {"gl100", "hlsl3", "hlsl4", "pssl", "metal", "spirv"};

bool ReadText(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  bool packed = argc == 5 && std::strcmp(argv[4], "--entry") == 0;
  int target = -1;
  for (int i = 0; argc >= 4 && i < 6; ++i)
    if (std::strcmp(argv[1], kTargetNames[i]) == 0) target = i;
  if (target < 0 || (argc != 4 && !packed)) {
    std::cerr << "usage: qslxlate <gl100|hlsl3|hlsl4|pssl|metal|spirv> <vertex file> <fragment file> [--entry]\n";
    return 2;
  }
  std::string vertex, fragment;
  if (!ReadText(argv[2], vertex) || !ReadText(argv[3], fragment)) {
    std::cerr << "cannot read " << argv[2] << " or " << argv[3] << "\n";
    return 1;
  }
  TGlslProgram program;
  std::string log;
  if (!program.Parse(vertex, fragment, log)) {
    std::cerr << log;
    return 1;
  }
  for (bool fragmentStage : {false, true}) {
    std::string entry = program.Translate(fragmentStage, static_cast<TShaderTarget>(target), kTranslatePackedEntry, log);
    std::vector<TShaderContainerEntry> entries = ListShaderEntries(kShaderContainerMagic + entry);
    if (entries.size() != 1) {
      std::cerr << (fragmentStage ? "fragment" : "vertex") << " stage: " << log;
      return 1;
    }
    if (packed) {
      std::cout << entry << "\n";
      continue;
    }
    const char* stage = fragmentStage ? "ps" : "vs";
    std::cout << "== " << stage << " layout\n" << entries[0].header << "\n== " << stage << " source\n" << entries[0].body;
  }
  return 0;
}
