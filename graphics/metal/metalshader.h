// The Metal back end's programs: GLSL from the shader container, translated to the Metal
// Shading Language when loaded and compiled by the device into "vs_func" and "fs_func".
#pragma once

#include "graphics/metal/metalstate.h"
#include "graphics/shaderconstantbuffer.h"

#include <memory>
#include <string>

class TShaderMetal : public TShaderConstantBuffer {
public:
  explicit TShaderMetal(std::shared_ptr<TMetalState> state);
  ~TShaderMetal() override;

  bool LoadFromContainer(const char* name) override;
  /// False, logged, when the container lacks a GLSL stage, glslang or the translator refuses
  /// the pair, or the device compiles no function of a stage.
  bool LoadFromBinary(const std::string& container, const char* name) override;
  void Use() override;
  bool IsValid() override { return vertexFunction_ != nullptr; }
  // Every setter makes the program current first, as the OpenGL ES back end's do: the
  // renderer's draws set their uniforms and draw without a Use of their own.
  void SetInt(const char* name, int value) override;
  void SetFloat(const char* name, float value) override;
  void SetVec2(const char* name, float x, float y) override;
  void SetVec3(const char* name, float x, float y, float z) override;
  void SetVec4(const char* name, float x, float y, float z, float w) override;
  void SetVec2v(const char* name, const float* values) override;
  void SetVec3v(const char* name, const float* values) override;
  void SetVec4v(const char* name, const float* values) override;
  /// The matrices go in as given: Metal's matrices are column-major like the callers'.
  void SetMat3(const char* name, const float* values) override;
  void SetMat4(const char* name, const float* values) override;
  void SetMat4Array(const char* name, int count, const float* values) override;

  const std::shared_ptr<mtl::Function>& VertexFunction() const { return vertexFunction_; }
  const std::shared_ptr<mtl::Function>& FragmentFunction() const { return fragmentFunction_; }
  /// Both constant buffers go into the ring again at their next draw (a new frame).
  void MarkStale() { vertexStale_ = fragmentStale_ = true; }
  /// Copies each stage's constant buffer into the ring when it changed or the frame is new;
  /// false when the ring refused a copy.
  bool CopyConstants(int32_t& vertexOffset, int32_t& fragmentOffset);

private:
  std::shared_ptr<mtl::Function> Compile(const std::string& source, const char* function, const char* name);

  std::shared_ptr<TMetalState> state_;
  std::shared_ptr<mtl::Function> fragmentFunction_;
  std::shared_ptr<mtl::Function> vertexFunction_;
  int32_t fragmentRingOffset_ = -1;
  int32_t vertexRingOffset_ = -1;
  bool vertexStale_ = true;
  bool fragmentStale_ = true;
};

/// Parses both GLSL stages with glslang, links them and translates each to Metal. On success
/// result is a shader container with the "metal" "ps" and "vs" entries; on failure it is the
/// failing step's message, which is logged.
bool CompileGLSLForMetal(const std::string& fragmentSource, const std::string& vertexSource, std::string& result);
