// Pictures onto the renderer's texture atlas, shared through its sprite cache.
#include <cstring>
#include <vector>

#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/tstring.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"

bool TPictureIO::Upload(bool keepPixels) {
  bool ok = false;
  if (GetPixels()) {
    // Without a renderer there is nowhere to upload to; the decoded pixels are not thrown away.
    if (!gRenderer) keepPixels = true;
    else if (!keepPixels && AdoptCachedTexture()) ok = true;
    else ok = CreateTexture();
  }
  // Kept pixels leave the block they were read into: its owner rewinds it for the next picture.
  if (!keepPixels || !MoveToOwnBuffer()) ReleaseBuffer();
  SetReadBuffer(nullptr);
  FinishPreload();
  return ok;
}

bool TPictureIO::CreateTexture() {
  const int32_t width = GetBufferWidth(), height = GetBufferHeight();
  const int bytesPerTexel = GetBytesPerTexel();
  const uint8_t* pixels = GetPixels();
  std::vector<uint8_t> topDown;
  if (IsBottomUp()) {
    const size_t rowBytes = size_t(GetRowBytes());
    topDown.resize(rowBytes * size_t(height));
    for (int32_t y = 0; y < height; ++y) std::memcpy(&topDown[rowBytes * size_t(y)], GetRow(y), rowBytes);
    pixels = topDown.data();
  }
  TAtlasSprite* sprite = nullptr;
  bool ok = false;
  if (scale_ != 1.0f && !GetPath().ToWide().EndsWith(L".svg"))
    ok = gRenderer->QueueRescaledUpload(sprite, pixels, width, height, bytesPerTexel, scale_);
  else
    ok = gRenderer->CreateAtlasSprite(sprite, pixels, width, height, bytesPerTexel, GetRowBytes(),
                                      noTrim_ ? kUploadNoTrim : 0);
  if (!ok) {
    gRenderer->FreeAtlasSprite(sprite);
    return false;
  }
  AttachHitMask(*sprite);
  DropSprite();
  atlasSprite_ = sprite;
  gRenderer->AddCachedSprite(GetCacheKey(), sprite);
  return true;
}

void TPictureIO::AttachHitMask(TAtlasSprite& sprite) const {
  const int32_t mode = GetTransparency();
  if (!wantHitMask_ || (mode != eTransparencyColorKey && mode != eTransparencyAlpha)) return;
  std::vector<uint8_t> mask;
  int32_t rowLength = 0;
  if (!BuildHitMask(uint32_t(GetTransparentColor()), mode, mask, rowLength)) return;
  sprite.mask = std::make_unique<uint8_t[]>(mask.size());
  std::memcpy(sprite.mask.get(), mask.data(), mask.size());
  sprite.maskRowBytes = rowLength;
}

bool TPictureIO::AdoptCachedTexture() {
  if (!gRenderer) return false;
  TAtlasSprite* cached = gRenderer->FindCachedSprite(GetCacheKey());
  if (!cached) return false;
  if (cached != atlasSprite_) {
    cached->AddRef();
    DropSprite();
    atlasSprite_ = cached;
  }
  loadFailed_ = false;
  ReleaseBuffer();
  SetSize(cached->width, cached->height);
  return true;
}

void TPictureIO::ReleaseTexture() {
  ReleasePreload();
  DropSprite();
}

void TPictureIO::DropSprite() {
  TAtlasSprite* sprite = atlasSprite_;
  atlasSprite_ = nullptr;
  // A renderer that has gone took its sprites with it.
  if (!sprite || !gRenderer) return;
  sprite->Release();
  if (sprite->GetRefCount() <= 0) gRenderer->FreeAtlasSprite(sprite);
}

int32_t TPictureIO::GetTextureMemory() const {
  return atlasSprite_ ? GetAtlasSpriteMemory(*atlasSprite_) : 0;
}

void TPictureIO::FinishPreload() {
  if (GetPreloadState() == ePreloadNone) return;
  if (queue_) queue_->FinishPicture(this);
  else SetPreloadState(ePreloadFinished);
}
