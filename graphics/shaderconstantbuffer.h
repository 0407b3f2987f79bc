// A program whose uniforms live in two CPU-side constant buffers, laid out by the container's
// constant layouts, for back ends that upload whole buffers.
#pragma once

#include "base/hashmap.h"
#include "graphics/shader.h"
#include "graphics/shaderpicture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct TShaderSourceEntry;

struct TTextureAddressing {
  float r = 0, g = 0, b = 0, a = 0;
  int32_t mode = 0;
};

/// Loading and using the program are the subclass's. Setters store 32-bit values at the
/// constant's offset plus 4 bytes per component and raise a stage's dirty flag only when a
/// stored value changes; a name used by both stages is written to both buffers.
class TShaderConstantBuffer : public TShader {
public:
  TShaderConstantBuffer();
  ~TShaderConstantBuffer() override;

  void BindTextures() override;
  /// Does nothing: constants are addressed by name.
  void SetUniformIntAt(int location, int value) override;
  void SetInt(const char* name, int value) override;
  void SetFloat(const char* name, float value) override;
  void SetVec2(const char* name, float x, float y) override;
  void SetVec3(const char* name, float x, float y, float z) override;
  void SetVec4(const char* name, float x, float y, float z, float w) override;
  void SetVec2v(const char* name, const float* values) override;
  void SetVec3v(const char* name, const float* values) override;
  void SetVec4v(const char* name, const float* values) override;
  /// Stored transposed: nine consecutive floats in row order.
  void SetMat3(const char* name, const float* values) override;
  /// Stored transposed: sixteen floats in row order.
  void SetMat4(const char* name, const float* values) override;
  /// From the vertex constant name + "[0]" on, each matrix transposed, one after the other.
  void SetMat4Array(const char* name, int count, const float* values) override;
  void SetTexture(const char* name, const char* path) override;
  void SetTextureFramebuffer(const char* name, TFramebuffer* framebuffer) override;
  void SetTextureAddressing(const char* name, int mode, float r, float g, float b, float a) override;
  /// The byte offset of name in the fragment layout, or -1.
  int GetUniformLocation(const char* name) override;
  /// Always 0: inputs are read as one packed record.
  int GetAttributeLocation(const char* name) override;

  /// The named constant's place in a buffer, or null when the stage has no such constant.
  unsigned char* GetVertexConstant(const char* name);
  unsigned char* GetFragmentConstant(const char* name);

  bool IsVertexDirty() const { return vertexDirty_; }
  bool IsFragmentDirty() const { return fragmentDirty_; }
  const unsigned char* GetVertexBuffer() const { return vertexBuffer_.get(); }
  const unsigned char* GetFragmentBuffer() const { return fragmentBuffer_.get(); }
  int32_t GetVertexBufferSize() const { return vertexSize_; }
  int32_t GetFragmentBufferSize() const { return fragmentSize_; }

protected:
  /// Maps each stage's constants to byte offsets, sizes both buffers to their totals (a
  /// multiple of 16 bytes, at least 16), zero-filled, and sets "color" to white. False, logged,
  /// with no buffers when a total exceeds the largest constant buffer (64 KiB).
  bool SetConstantLayouts(const TShaderSourceEntry& vertex, const TShaderSourceEntry& fragment);
  /// The subclass clears them once it has uploaded the buffers.
  void ClearDirty() { vertexDirty_ = fragmentDirty_ = false; }

private:
  using TOffsetMap = TStringHashMap<std::string, int32_t>;

  /// Writes count 32-bit values into each stage that holds name.
  void Store(const char* name, const void* values, int count);
  /// Slot of the sampler's "_t_" constant, or -1.
  int TextureSlot(const char* name);

  std::map<int32_t, TTextureAddressing> addressing_;
  TShaderPictureList textures_;
  TOffsetMap vertexConstants_;
  TOffsetMap fragmentConstants_;
  std::unique_ptr<unsigned char[]> fragmentBuffer_;
  std::unique_ptr<unsigned char[]> vertexBuffer_;
  int32_t vertexSize_ = 0;
  int32_t fragmentSize_ = 0;
  bool fragmentDirty_ = true;
  bool vertexDirty_ = true;
};
