// Pictures onto the renderer's texture atlas, shared through its sprite cache; textures of
// pixels or render targets made elsewhere, and blank ones.
#include <cstring>
#include <memory>
#include <vector>

#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/tstring.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"

namespace {

bool IsTextureShape(int32_t width, int32_t height, int bytesPerTexel) {
  return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
         (bytesPerTexel == 3 || bytesPerTexel == 4);
}

}  // namespace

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
  TakeSprite(sprite);
  // Pictures without a file would all share one key, and each other's textures.
  if (GetPath().IsSet()) gRenderer->AddCachedSprite(GetCacheKey(), sprite);
  return true;
}

bool TPictureIO::UploadExternalPixels(uint8_t* pixels, int32_t width, int32_t height, int bytesPerTexel) {
  if (!pixels || !IsTextureShape(width, height, bytesPerTexel)) return false;
  SetPixels(pixels, width, height, bytesPerTexel == 4, true, false);
  const bool ok = gRenderer && CreateTexture();
  ReleaseBuffer();  // forgets the caller's pixels without freeing them
  return ok;
}

bool TPictureIO::WrapTexture(TFramebuffer* target, int32_t width, int32_t height) {
  if (!gRenderer || !target || !IsTextureShape(width, height, 4)) return false;
  auto sprite = std::make_unique<TAtlasSprite>();
  sprite->width = width;
  sprite->height = height;
  TAtlasPart part;
  part.sourceRight = width;
  part.sourceBottom = height;
  // For a texture of its own the page rectangle is the texture's size.
  part.pageRight = width;
  part.pageBottom = height;
  part.ownFramebuffer = target;
  sprite->AddPart(part);
  ReleaseBuffer();
  SetPixels(nullptr, width, height, true, true, false);
  TakeSprite(sprite.release());
  return true;
}

bool TPictureIO::CreateBlankTexture(int32_t width, int32_t height, int bytesPerTexel) {
  if (!gRenderer || !IsTextureShape(width, height, bytesPerTexel)) return false;
  TAtlasSprite* sprite = nullptr;
  const bool ok = gRenderer->CreateAtlasSprite(sprite, nullptr, width, height, bytesPerTexel,
                                               width * bytesPerTexel, 0);
  if (!ok || sprite->parts.empty() || sprite->parts.front()->pageIndex < 0) {
    gRenderer->FreeAtlasSprite(sprite);
    return false;
  }
  AttachHitMask(*sprite);
  TakeSprite(sprite);
  SetSize(width, height);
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
  if (!gRenderer || !GetPath().IsSet()) return false;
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

void TPictureIO::TakeSprite(TAtlasSprite* sprite) {
  DropSprite();
  atlasSprite_ = sprite;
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
