// The Metal back end's buffers, textures and render targets.
#pragma once

#include "graphics/graphicssubsystem.h"
#include "graphics/metal/metalstate.h"

#include <memory>
#include <vector>

/// Owns no GPU buffer: its bytes reach the GPU through the upload ring, once a frame.
class TBufferMetal : public TBuffer {
public:
  TBufferMetal(std::shared_ptr<TMetalState> state, bool isIndex);
  ~TBufferMetal() override;

  void Upload(int sizeBytes, const void* data) override;
  void UploadB(int sizeBytes, const void* data) override { Upload(sizeBytes, data); }
  void UploadC(int sizeBytes, const void* data) override { Upload(sizeBytes, data); }
  void Bind() override;

  const std::vector<unsigned char>& Bytes() const { return bytes_; }
  int32_t ringOffset = -1;  ///< this frame's copy in the ring; -1 before it is copied

private:
  std::shared_ptr<TMetalState> state_;
  std::vector<unsigned char> bytes_;
};

class TTextureMetal : public TTexture {
public:
  explicit TTextureMetal(std::shared_ptr<TMetalState> state);
  /// Shares a render target's colour texture and sampler.
  TTextureMetal(std::shared_ptr<TMetalState> state, std::shared_ptr<mtl::Texture> texture,
                std::shared_ptr<mtl::SamplerState> sampler, int width, int height);
  ~TTextureMetal() override;

  void Create(bool nearestMin, bool nearestMag, int reserved, int flags, int bytesPerTexel, int width,
              int height) override;
  void CreateFloat(int width, int height) override;
  void Bind(int unit) override;
  void Upload(const void* pixels) override;
  /// Clamps to transparent black for 0, to the edge for 1, and repeats for every other mode.
  void SetWrapMode(int mode, float r, float g, float b, float a) override;
  /// Pixels of 3 bytes are widened to 4 (alpha 255) for the texture's RGBA texels.
  void UploadRect(int x, int y, int width, int height, const void* pixels) override;
  void EnableMipmapFilter(bool) override {}
  void GenerateMipmaps() override {}
  bool IsValid() override { return texture_ != nullptr; }

  const std::shared_ptr<mtl::Texture>& Texture() const { return texture_; }
  const std::shared_ptr<mtl::SamplerState>& Sampler() const { return sampler_; }

private:
  /// Storage and sampler (clamped to transparent black); nothing, logged, for a size no texture can have.
  void Make(mtl::PixelFormat format, mtl::SamplerFilter filter, int bytesPerTexel, int width, int height);

  std::shared_ptr<TMetalState> state_;
  std::shared_ptr<mtl::Texture> texture_;
  std::shared_ptr<mtl::SamplerState> sampler_;
  mtl::SamplerFilter filter_ = mtl::SamplerFilter::Linear;
  float border_[4] = {0, 0, 0, 0};
  int32_t bytesPerTexel_ = 0;
};

class TFramebufferMetal : public TFramebuffer {
public:
  explicit TFramebufferMetal(std::shared_ptr<TMetalState> state);
  ~TFramebufferMetal() override;

  bool IsValid() override { return width_ != -1; }
  /// Four samples a pixel; ResolveTo brings them into a target that can be sampled.
  void Create(bool nearest, bool withDepth, int width, int height) override;
  void CreateWithOptions(bool nearest, bool withDepth, int options, int width, int height) override;
  void Bind() override;
  void BindColorTexture(int unit) override;
  void BindDepthTexture(int unit) override;
  void ResolveTo(TFramebuffer* target) override;
  void GenerateMipmaps() override {}
  void ReadPixels(void*) override {}
  TTexture* DetachTexture() override;

  const std::shared_ptr<mtl::Texture>& ColorTexture() const { return color_; }
  const std::shared_ptr<mtl::SamplerState>& ColorSampler() const { return colorSampler_; }
  const std::shared_ptr<mtl::Texture>& DepthTexture() const { return depth_; }
  const std::shared_ptr<mtl::SamplerState>& DepthSampler() const { return depthSampler_; }
  bool HasDepth() const { return hasDepth_; }
  bool IsMultisampled() const { return multisampled_; }

private:
  /// False, logged, for a size no texture can have.
  bool MakeTextures(bool nearest, bool withDepth, int width, int height, bool multisampled);

  std::shared_ptr<TMetalState> state_;
  std::shared_ptr<mtl::Texture> color_;
  std::shared_ptr<mtl::SamplerState> colorSampler_;
  std::shared_ptr<mtl::Texture> depth_;
  std::shared_ptr<mtl::SamplerState> depthSampler_;
  bool multisampled_ = false;
  bool hasDepth_ = false;
  bool clearPending_ = false;
};
