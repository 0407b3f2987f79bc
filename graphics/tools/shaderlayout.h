// What the packer learns of one GLSL stage from glslang: its vertex inputs and the constant
// layout of its uniforms, as the container headers write them.
#pragma once

#include <string>
#include <vector>

namespace glslang {
class TShader;
}

struct TStageInput {
  std::string name;
  int components = 0;  ///< 0 for a matrix
};

struct TStageConstant {
  std::string name;  ///< "_t_" and the sampler name for a texture
  int offset = 0;  ///< 4-byte units; a texture's slot
  int typeCode = 0;
};

struct TStageLayout {
  std::vector<TStageInput> inputs;  ///< vertex stages only, in declaration order
  std::vector<TStageConstant> constants;  ///< in declaration order
  int totalUnits = 0;  ///< end of the last constant
};

/// The layout of a parsed stage. Uniforms follow each other in declaration order: a vector
/// never straddles a 4-unit register; matrices, arrays and structures start on a register;
/// matrices are packed rows (mat3 nine units); array elements start on registers.
TStageLayout DescribeStage(glslang::TShader& shader, bool vertexStage);

/// Header texts of a stage's container entries: "glsl" lists only the inputs with 4-byte
/// components; "hlsl3", "hlsl4" and "pssl" add the constants, give colours 1 byte per component
/// and, for "pssl", their own position and first texture-coordinate semantics.
std::string GlslHeader(const TStageLayout& layout);
std::string ConstantHeader(const TStageLayout& layout, bool pssl);

/// The comment lines a vertex body lists its inputs with.
std::string InputLayoutComment(const TStageLayout& layout);
