// One glyph atlas page: a texture and the packer that places glyph bitmaps in it.
#pragma once

#include "graphics/rectpacker.h"

#include <memory>

class TTexture;

class TSpritePartTexture {
public:
  TSpritePartTexture();
  virtual ~TSpritePartTexture();
  TSpritePartTexture(const TSpritePartTexture&) = delete;
  TSpritePartTexture& operator=(const TSpritePartTexture&) = delete;

  /// A new empty w x h RGBA page; without a graphics back end only the packer is set up.
  void CreateTexture(int w, int h);
  /// Forgets every placement; the pixels stay until glyphs overwrite them.
  void ResetPacker();
  /// Keeps a one-pixel gap to the neighbours; the zero rectangle when the page is full.
  TFloatRect AddGlyphBitmap(int w, int h, const unsigned char* rgba);
  /// Overwrites the page from its corner; nothing without a texture.
  void FillRect(int w, int h, const unsigned char* rgba);
  void DeleteTexture();

  TTexture* GetTexture() const { return texture_.get(); }
  bool HasPage() const { return width_ > 0; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int GetUsedArea() const { return usedArea_; }

private:
  std::unique_ptr<TTexture> texture_;
  int width_ = 0;
  int height_ = 0;
  TRectPacker packer_;
  int usedArea_ = 0;
};
