// A vertex and fragment pair of GLSL ES 1.00 sources parsed and linked by glslang, ready for
// the translator.
#pragma once

#include "graphics/shaderxlate/shadertranslator.h"

#include <memory>
#include <string>

class TGlslProgram {
 public:
  TGlslProgram();
  ~TGlslProgram();

  /// False, with glslang's messages in log, when a stage does not compile or the pair does not link.
  bool Parse(const std::string& vertexSource, const std::string& fragmentSource, std::string& log);

  /// The translated stage; empty with the reason in log when the translator refuses it.
  std::string Translate(bool fragmentStage, TShaderTarget target, uint32_t flags, std::string& log) const;

 private:
  struct TStages;
  std::unique_ptr<TStages> stages_;
};

/// glslang's process-wide set-up, once, before the first parse.
void InitializeGlslang();
