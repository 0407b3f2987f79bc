// Textures of the OpenGL ES back end.
#pragma once

#include "graphics/gles/glstate.h"
#include "graphics/graphicssubsystem.h"

#include <memory>

class TTextureGL : public TTexture {
public:
  explicit TTextureGL(std::shared_ptr<TGLState> state);
  /// Takes over an existing RGBA texture of that size (a framebuffer's detached colour).
  TTextureGL(std::shared_ptr<TGLState> state, GLuint name, int width, int height);
  ~TTextureGL() override;

  /// Refuses (logged, no texture) any size of texel but 3 and 4 bytes.
  void Create(bool nearestMin, bool nearestMag, int reserved, int flags, int bytesPerTexel, int width,
              int height) override;
  /// Four float channels.
  void CreateFloat(int width, int height) override;
  void Bind(int unit) override;
  void Upload(const void* pixels) override;
  void SetWrapMode(int mode, float r, float g, float b, float a) override;
  void UploadRect(int x, int y, int width, int height, const void* pixels) override;
  void EnableMipmapFilter(bool nearestLevel) override;
  void GenerateMipmaps() override;
  bool IsValid() override { return name_ != 0; }

  GLuint GetName() const { return name_; }

private:
  /// A name once; a second Create reuses it.
  void GenerateName();
  GLenum Format() const { return isFloat_ || bytesPerTexel_ != 3 ? GL_RGBA : GL_RGB; }

  std::shared_ptr<TGLState> state_;
  GLuint name_ = 0;
  int32_t bytesPerTexel_ = 0;
  bool isFloat_ = false;
};
