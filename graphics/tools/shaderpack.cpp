// Build tool: packs the built-in GLSL shaders into the compressed table of shader containers.
//   shaderpack <manifest> <source folder> <output .cpp>
// Each manifest line names a container and its vertex and fragment source files. Both stages
// must compile and link as GLSL ES 1.00, or the build fails.
#include "graphics/shadercontainer.h"
#include "graphics/tools/shaderlayout.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <zlib.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr char kGlslPrologue[] = "//gl_100\n#ifdef GL_ES\nprecision mediump float;\nprecision lowp int;\n#endif\n";
constexpr int kEsVersion = 100;

struct TManifestLine {
  std::string name;
  std::string vertexFile;
  std::string fragmentFile;
};

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return true;
}

std::vector<TManifestLine> ReadManifest(const std::string& text) {
  std::vector<TManifestLine> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TManifestLine entry;
    if (fields >> entry.name >> entry.vertexFile >> entry.fragmentFile) lines.push_back(entry);
  }
  return lines;
}

bool Parse(glslang::TShader& shader, const std::string& source, const std::string& label) {
  const char* text = source.c_str();
  shader.setStrings(&text, 1);
  if (shader.parse(GetDefaultResources(), kEsVersion, false, EShMsgDefault)) return true;
  std::cerr << label << ": " << shader.getInfoLog() << shader.getInfoDebugLog();
  return false;
}


/// The four entries of one stage, "glsl" first.
std::vector<TShaderContainerEntry> StageEntries(const char* stage, const std::string& glslBody,
                                                const TStageLayout& layout) {
  return {
      {"glsl", stage, GlslHeader(layout), glslBody},
      {"hlsl3", stage, ConstantHeader(layout, false), ""},
      {"hlsl4", stage, ConstantHeader(layout, false), ""},
      {"pssl", stage, ConstantHeader(layout, true), ""},
  };
}

/// The container of one program, or empty when a stage does not compile or link.
std::string PackProgram(const TManifestLine& line, const std::string& folder) {
  std::string vertexSource, fragmentSource;
  if (!ReadText(folder + "/" + line.vertexFile, vertexSource) ||
      !ReadText(folder + "/" + line.fragmentFile, fragmentSource)) {
    std::cerr << line.name << ": cannot read " << line.vertexFile << " or " << line.fragmentFile << "\n";
    return {};
  }
  // The inputs come from a first parse; the body then lists them in its comment.
  glslang::TShader firstVertex(EShLangVertex);
  if (!Parse(firstVertex, kGlslPrologue + vertexSource, line.name + " " + line.vertexFile)) return {};
  TStageLayout vertexLayout = DescribeStage(firstVertex, true);
  std::string vertexBody = kGlslPrologue + InputLayoutComment(vertexLayout) + vertexSource;
  std::string fragmentBody = kGlslPrologue + fragmentSource;

  glslang::TShader vertex(EShLangVertex), fragment(EShLangFragment);
  if (!Parse(vertex, vertexBody, line.name + " " + line.vertexFile) ||
      !Parse(fragment, fragmentBody, line.name + " " + line.fragmentFile))
    return {};
  glslang::TProgram program;
  program.addShader(&vertex);
  program.addShader(&fragment);
  if (!program.link(EShMsgDefault)) {
    std::cerr << line.name << ": " << program.getInfoLog();
    return {};
  }
  std::vector<TShaderContainerEntry> vs = StageEntries("vs", vertexBody, DescribeStage(vertex, true));
  std::vector<TShaderContainerEntry> ps = StageEntries("ps", fragmentBody, DescribeStage(fragment, false));
  // The 3D passes keep their fragment entries first.
  bool fragmentFirst = line.name.rfind("3d_", 0) == 0;
  std::string container = kShaderContainerMagic;
  for (const auto* stage : fragmentFirst ? std::vector{&ps, &vs} : std::vector{&vs, &ps})
    for (const TShaderContainerEntry& entry : *stage) AppendShaderEntry(container, entry);
  return container;
}

std::string Compress(const std::string& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                static_cast<uLong>(data.size()), Z_BEST_COMPRESSION) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

void WriteArray(std::ostream& out, const std::string& symbol, const std::string& bytes) {
  out << "const unsigned char " << symbol << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i)
    out << (i % 20 ? "" : "\n ") << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  out << "\n};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: shaderpack <manifest> <source folder> <output .cpp>\n";
    return 2;
  }
  std::string manifestText;
  if (!ReadText(argv[1], manifestText)) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 1;
  }
  std::vector<TManifestLine> lines = ReadManifest(manifestText);
  glslang::InitializeProcess();
  std::ostringstream out;
  out << "// Made by shaderpack from graphics/builtin/shaders; do not edit.\n"
         "#include \"graphics/builtin/builtinshaders.h\"\n\nnamespace {\n";
  std::vector<std::pair<std::string, std::string>> packed;  // container, compressed
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string container = PackProgram(lines[i], argv[2]);
    std::string compressed = container.empty() ? std::string() : Compress(container);
    if (compressed.empty()) {
      glslang::FinalizeProcess();
      return 1;
    }
    WriteArray(out, "kShader" + std::to_string(i), compressed);
    packed.emplace_back(std::move(container), std::move(compressed));
  }
  glslang::FinalizeProcess();
  out << "}  // namespace\n\nconst TBuiltinShader kBuiltinShaders[] = {\n";
  for (size_t i = 0; i < lines.size(); ++i)
    out << "  {\"" << lines[i].name << "\", kShader" << i << ", " << packed[i].first.size() << ", "
        << packed[i].second.size() << "},\n";
  out << "};\nconst int kBuiltinShaderCount = " << lines.size() << ";\n";
  std::ofstream file(argv[3], std::ios::binary);
  file << out.str();
  return file ? 0 : 1;
}
