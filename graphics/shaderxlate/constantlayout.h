// Where each uniform of a stage sits in its target's constant block, in 4-byte units.
#pragma once

#include "graphics/shaderxlate/shadertranslator.h"

namespace glslang {
class TType;
}

/// HLSL packs into 16-byte registers that no vector may straddle (shader model 3 starts every
/// constant on its own register); SPIR-V blocks follow std140; Metal follows C-like alignment
/// with its own vector sizes (a float3 takes 16 bytes).
class TConstantLayout {
 public:
  explicit TConstantLayout(TShaderTarget target) : target_(target) {}

  /// The offset of the next constant of this type (one element for arrays); moves past it.
  int Place(const glslang::TType& type);
  /// The offset of element i of an array of the given element type, for i = 0, 1, ... in turn.
  int PlaceElement(const glslang::TType& element);
  /// Structures start a new register (HLSL, std140) or their widest member's alignment (Metal).
  void StartStructure(const glslang::TType& structure);
  void EndStructure(const glslang::TType& structure);

  int End() const { return end_; }

  static int Alignment(const glslang::TType& type, TShaderTarget target);
  static int Size(const glslang::TType& type, TShaderTarget target);
  /// HLSL 3 registers a constant takes.
  static int RegisterCount(const glslang::TType& type);

 private:
  bool IsHlsl() const { return IsHlslTarget(target_); }

  TShaderTarget target_;
  int end_ = 0;
};
