/*
 * Places glyph bitmaps in one texture page: the packer chooses each position and the texture takes
 * the pixels. CreateTexture must come first, as ResetPacker reuses its size. Creation, uploads and
 * DeleteTexture hold the render mutex.
 */
#include "assets/fonts/spriteparttexture.h"

#include "base/thread.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/startupservices.h"

TSpritePartTexture::TSpritePartTexture() = default;
// Defaulted here because the header only declares TTexture, which unique_ptr must see whole to
// delete.
TSpritePartTexture::~TSpritePartTexture() = default;

void TSpritePartTexture::CreateTexture(int w, int h) {
  usedArea_ = 0;
  packer_.Init(w, h, false);
  width_ = w;
  height_ = h;
  TMutexLocker lock(&RenderMutex());
  texture_.reset();
  if (!gGraphicsSubSystem) return;
  texture_.reset(gGraphicsSubSystem->CreateTexture());
  if (texture_) texture_->Create(false, false, 0, 0, 4, w, h);
}

void TSpritePartTexture::ResetPacker() {
  packer_.Init(width_, height_, false);
  usedArea_ = 0;
}

TFloatRect TSpritePartTexture::AddGlyphBitmap(int w, int h, const unsigned char* rgba) {
  int score1 = 0;
  int score2 = 0;
  // A 10 x 12 glyph asks for 11 x 13; the spare column and row are the gap.
  TRect node = packer_.FindPositionBottomLeft(w + 1, h + 1, score1, score2);
  if (node.width == 0) return {};
  packer_.PlaceRect(node);
  if (texture_) {
    TMutexLocker lock(&RenderMutex());
    texture_->UploadRect(node.x, node.y, w, h, rgba);
  }
  usedArea_ += (w + 1) * (h + 1);
  return {static_cast<float>(node.x), static_cast<float>(node.y), static_cast<float>(w),
          static_cast<float>(h)};
}

void TSpritePartTexture::FillRect(int w, int h, const unsigned char* rgba) {
  if (!texture_) return;
  TMutexLocker lock(&RenderMutex());
  texture_->UploadRect(0, 0, w, h, rgba);
}

// Size and packer stay as they were, so HasPage keeps its answer.
void TSpritePartTexture::DeleteTexture() {
  TMutexLocker lock(&RenderMutex());
  texture_.reset();
}
