// Turns one parsed GLSL stage into the source of another shading language, with the layout
// text the shader containers store beside it.
#pragma once

#include <cstdint>
#include <string>

class TInfoSink;

namespace glslang {
class TIntermediate;
}

enum TShaderTarget : uint32_t {
  TargetGl100 = 0,
  TargetHlsl30 = 1,
  TargetHlsl40 = 2,
  TargetPssl = 3,
  TargetMetal = 4,
  TargetSpirv = 5,
};

/// HLSL 3, HLSL 4 and PSSL share their spellings (mul, lerp, frac, registers).
constexpr bool IsHlslTarget(TShaderTarget target) {
  return target == TargetHlsl30 || target == TargetHlsl40 || target == TargetPssl;
}

/// Bit 0 of the flags: answer the packed container entry (lang;stage;H;layout B;source).
constexpr uint32_t kTranslatePackedEntry = 1;

/// The generated source (or the packed entry), also left in infoSink's debug text. Empty when
/// there is nothing to translate or the stage uses a construct the target cannot express; the
/// reason then goes to infoSink's info log as an "ERROR: " line naming the construct.
std::string TranslateIntermediate(const glslang::TIntermediate& intermediate, TInfoSink& infoSink, bool tree,
                                  TShaderTarget target, uint32_t flags);
