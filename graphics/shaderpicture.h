// The picture a shader keeps for one of its textures. Pictures belong to the visual assets,
// above graphics, which install the factory.
#pragma once

#include <memory>
#include <string>

class TFramebuffer;
class TTexture;

class TShaderPicture {
public:
  virtual ~TShaderPicture() = default;
  /// Loads the picture file at path (UTF-8, an engine file name).
  virtual void LoadFile(const std::string& path) = 0;
  /// Drops the uploaded texture and any preload job.
  virtual void ReleaseTexture() = 0;
  /// Makes the picture one part of the framebuffer's size that draws from its colour texture.
  virtual void SetFramebuffer(TFramebuffer* framebuffer) = 0;
  /// The framebuffer the uploaded sprite's first part shows; null for none.
  virtual TFramebuffer* GetPartFramebuffer() = 0;
  /// The atlas page texture holding the uploaded sprite's first part; null before the upload.
  virtual TTexture* GetPartTexture() = 0;
};

using TShaderPictureFactory = std::unique_ptr<TShaderPicture> (*)();

/// Without an installed factory shaders keep no textures.
void SetShaderPictureFactory(TShaderPictureFactory factory);
TShaderPictureFactory GetShaderPictureFactory();
