/*
 * Parses and links a shader pair with glslang, then passes each linked stage's tree to
 * TranslateIntermediate. Parse must succeed before Translate can give text: a failed Parse drops
 * stages_, and Translate then returns an empty string.
 */
#include "graphics/shaderxlate/glslprogram.h"

#include <glslang/Include/InfoSink.h>
#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>

#include <mutex>

namespace {

// Fragment stages of GLSL ES 1.00 need a default float precision to parse.
constexpr char kParsePrologue[] = "#ifdef GL_ES\nprecision mediump float;\nprecision lowp int;\n#endif\n";
constexpr int kEsVersion = 100;

bool ParseStage(glslang::TShader& shader, const std::string& source, std::string& log) {
  // glslang keeps only the pointers given to setStrings, so text and strings must live until parse
  // returns. The prologue adds four lines ahead of the source.
  std::string text = kParsePrologue + source;
  const char* strings = text.c_str();
  shader.setStrings(&strings, 1);
  if (shader.parse(GetDefaultResources(), kEsVersion, false, EShMsgDefault)) return true;
  log += shader.getInfoLog();
  return false;
}

}  // namespace

void InitializeGlslang() {
  static std::once_flag once;
  std::call_once(once, [] { glslang::InitializeProcess(); });
}

// Members are destroyed in reverse order, so the program goes before the shaders linked into it,
// as glslang requires.
struct TGlslProgram::TStages {
  glslang::TShader vertex{EShLangVertex};
  glslang::TShader fragment{EShLangFragment};
  glslang::TProgram program;
};

TGlslProgram::TGlslProgram() = default;
TGlslProgram::~TGlslProgram() = default;

bool TGlslProgram::Parse(const std::string& vertexSource, const std::string& fragmentSource, std::string& log) {
  InitializeGlslang();
  stages_ = std::make_unique<TStages>();
  // A vertex stage that fails ends the test, so the log then holds no fragment messages.
  if (!ParseStage(stages_->vertex, vertexSource, log) || !ParseStage(stages_->fragment, fragmentSource, log)) {
    stages_.reset();
    return false;
  }
  stages_->program.addShader(&stages_->vertex);
  stages_->program.addShader(&stages_->fragment);
  if (!stages_->program.link(EShMsgDefault)) {
    log += stages_->program.getInfoLog();
    stages_.reset();
    return false;
  }
  return true;
}

std::string TGlslProgram::Translate(bool fragmentStage, TShaderTarget target, uint32_t flags, std::string& log) const {
  if (!stages_) return {};
  glslang::TIntermediate* intermediate =
      stages_->program.getIntermediate(fragmentStage ? EShLangFragment : EShLangVertex);
  if (!intermediate) return {};
  TInfoSink sink;
  std::string result = TranslateIntermediate(*intermediate, sink, true, target, flags);
  // Messages are added to the log whether or not the translation gave any text.
  log += sink.info.c_str();
  return result;
}
