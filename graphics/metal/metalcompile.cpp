// GLSL to the Metal Shading Language at load time: glslang parses and links both stages, the
// shader translator writes each as a container entry.
#include "graphics/metal/metalshader.h"

#include "base/log.h"
#include "graphics/shadercontainer.h"
#include "graphics/shaderxlate/glslprogram.h"
#include "graphics/shaderxlate/shadertranslator.h"

#include <glslang/Include/InfoSink.h>
#include <glslang/MachineIndependent/localintermediate.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

namespace {

constexpr int kDefaultGlslVersion = 110;

void Report(const std::string& text) {
  if (gLogLevel >= kLogInfo) LogFromChars(kLogInfo, L"%s", text.c_str(), nullptr, 0);
}

bool Parse(glslang::TShader& shader, const std::string& source) {
  const char* text = source.c_str();
  shader.setStrings(&text, 1);
  glslang::TShader::ForbidIncluder includer;
  return shader.parse(GetDefaultResources(), kDefaultGlslVersion, ENoProfile, false, false, EShMsgDefault, includer);
}

/// The vertex colours are the bytes 0 to 255, as the OpenGL ES back end passes them, and every
/// program divides them by 255 itself; the translator's own division would darken them twice.
std::string KeepColourBytes(std::string body) {
  const std::string read = "= float4(input[mv_vertexId].";
  const std::string division = " / 255.0;";
  for (size_t at = body.find(read); at != std::string::npos; at = body.find(read, at + read.size())) {
    size_t close = body.find(')', at + read.size());
    if (close != std::string::npos && body.compare(close + 1, division.size(), division) == 0)
      body.erase(close + 1, division.size() - 1);
  }
  return body;
}

/// The stage's packed entry, appended to the container; false when the translator refused it.
bool AppendStage(const glslang::TIntermediate* intermediate, TInfoSink& sink, std::string& container) {
  if (!intermediate) return false;
  std::string packed = TranslateIntermediate(*intermediate, sink, true, TargetMetal, kTranslatePackedEntry);
  if (packed.empty()) return false;
  std::vector<TShaderContainerEntry> entries = ListShaderEntries(kShaderContainerMagic + packed);
  if (entries.size() != 1) return false;
  if (entries[0].stage == "vs") entries[0].body = KeepColourBytes(entries[0].body);
  AppendShaderEntry(container, entries[0]);
  return true;
}

}  // namespace

bool CompileGLSLForMetal(const std::string& fragmentSource, const std::string& vertexSource, std::string& result) {
  InitializeGlslang();
  // Declared after its stages, the program is destroyed before them.
  glslang::TShader fragment(EShLangFragment);
  glslang::TShader vertex(EShLangVertex);
  glslang::TProgram program;
  if (!Parse(fragment, fragmentSource)) {
    result = fragment.getInfoLog();
    Report(result);
    return false;
  }
  program.addShader(&fragment);
  if (!Parse(vertex, vertexSource)) {
    result = vertex.getInfoLog();
    Report(result);
    return false;
  }
  program.addShader(&vertex);
  if (!program.link(EShMsgDefault)) {
    result = program.getInfoLog();
    Report(result);
    return false;
  }
  TInfoSink sink;
  std::string container = kShaderContainerMagic;
  if (!AppendStage(program.getIntermediate(EShLangFragment), sink, container) ||
      !AppendStage(program.getIntermediate(EShLangVertex), sink, container)) {
    result = sink.info.c_str();
    if (result.empty()) result = "the shader translator gave no Metal source";
    Report(result);
    return false;
  }
  result = container;
  return true;
}
