// Render targets of the OpenGL ES back end: an RGBA colour texture and an optional 16-bit depth
// texture, one sample per pixel.
#pragma once

#include "graphics/gles/glstate.h"
#include "graphics/graphicssubsystem.h"

#include <memory>

class TFramebufferGL : public TFramebuffer {
public:
  explicit TFramebufferGL(std::shared_ptr<TGLState> state);
  ~TFramebufferGL() override;

  bool IsValid() override { return framebuffer_ != 0; }
  void Create(bool nearest, bool withDepth, int width, int height) override;
  /// Options are not used. Leaves the new target bound for GL but not current for the back end;
  /// an incomplete target is logged and kept.
  void CreateWithOptions(bool nearest, bool withDepth, int options, int width, int height) override;
  void Bind() override;
  void BindColorTexture(int unit) override;
  /// Depth is kept in a texture so that it can be sampled.
  void BindDepthTexture(int unit) override;
  void ResolveTo(TFramebuffer*) override {}
  void GenerateMipmaps() override;
  /// Reads from whatever target is bound; the caller binds this one first.
  void ReadPixels(void* destination) override;
  TTexture* DetachTexture() override;

  GLuint GetColorTexture() const { return color_; }

private:
  void Release();

  std::shared_ptr<TGLState> state_;
  GLuint framebuffer_ = 0;
  GLuint color_ = 0;
  GLuint depth_ = 0;
};
