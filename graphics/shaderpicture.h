// The picture a shader keeps for one of its textures. Pictures belong to the visual assets,
// above graphics, which install the factory.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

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

/// A program's pictures, one per key (texture slot or uniform location), in order of first use.
using TShaderPictureList = std::vector<std::pair<int32_t, std::unique_ptr<TShaderPicture>>>;

/// The key's picture with its uploaded texture released, else a new one appended; null without
/// an installed factory.
TShaderPicture* ReuseShaderPicture(TShaderPictureList& list, int32_t key);
