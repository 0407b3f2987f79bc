// Lists and extracts the entries of a shader container, given as a file or as compiled-shader
// ("QSCBIN") text.
//   shadertool list <file>
//   shadertool extract <file> <language> <stage> <output file>
#include "graphics/compiledshader.h"
#include "graphics/shadercontainer.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace {

bool ReadContainer(const char* path, std::string& container) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << path << "\n";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  container = bytes.str();
  if (container.rfind("QSCBIN", 0) == 0) {
    container = DecodeCompiledShader(container);
    if (container.empty()) {
      std::cerr << path << ": compiled-shader text does not decode\n";
      return false;
    }
  }
  return true;
}

int List(const std::string& container) {
  if (container.compare(0, kShaderContainerMagicLength, kShaderContainerMagic) != 0) {
    std::cerr << "not a shader container\n";
    return 1;
  }
  for (const TShaderContainerEntry& entry : ListShaderEntries(container))
    std::cout << entry.language << ' ' << entry.stage << ' ' << entry.header.size() << ' ' << entry.body.size()
              << ' ' << entry.header << '\n';
  return 0;
}

int Extract(const std::string& container, const char* path, const char* language, const char* stage,
            const char* output) {
  TShaderSourceEntry entry;
  if (!ReadShaderEntry(container, path, language, stage, entry)) {
    std::cerr << path << ": no entry " << language << ' ' << stage << "\n";
    return 1;
  }
  std::ofstream out(output, std::ios::binary);
  out << entry.body;
  return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  std::string container;
  if (command == "list" && argc == 3) return ReadContainer(argv[2], container) ? List(container) : 1;
  if (command == "extract" && argc == 6)
    return ReadContainer(argv[2], container) ? Extract(container, argv[2], argv[3], argv[4], argv[5]) : 1;
  std::cerr << "usage: shadertool list <file>\n"
               "       shadertool extract <file> <language> <stage> <output file>\n";
  return 2;
}
