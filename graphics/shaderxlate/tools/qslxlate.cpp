// Translates a GLSL ES 1.00 vertex and fragment pair for one target and prints, per stage, the
// layout text and the source.
//   qslxlate <gl100|hlsl3|hlsl4|pssl|metal|spirv> <vertex file> <fragment file> [--entry]
// With --entry each stage is printed as the packed container entry instead.
#include "graphics/shaderxlate/glslprogram.h"

#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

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

/// Splits a packed entry (lang;stage;H;layout B;source) into its layout text and source.
bool SplitEntry(const std::string& entry, std::string& layout, std::string& source) {
  size_t first = entry.find(';'), second = entry.find(';', first + 1), third = entry.find(';', second + 1);
  if (third == std::string::npos) return false;
  size_t layoutSize = std::stoul(entry.substr(second + 1, third - second - 1));
  layout = entry.substr(third + 1, layoutSize);
  size_t sizeEnd = entry.find(';', third + 1 + layoutSize);
  if (sizeEnd == std::string::npos) return false;
  source = entry.substr(sizeEnd + 1);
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
    std::string layout, source;
    if (entry.empty() || !SplitEntry(entry, layout, source)) {
      std::cerr << (fragmentStage ? "fragment" : "vertex") << " stage: " << log;
      return 1;
    }
    if (packed) {
      std::cout << entry << "\n";
      continue;
    }
    const char* stage = fragmentStage ? "ps" : "vs";
    std::cout << "== " << stage << " layout\n" << layout << "\n== " << stage << " source\n" << source;
  }
  return 0;
}
