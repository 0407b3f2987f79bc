// The renderer's side of the player's own screen pictures.
#include "app/atlas_draw.h"

#include "base/matrix.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"

TAtlasSprite* UploadToRenderer(const uint8_t* pixels, int width, int height, int bytesPerPixel, int rowBytes) {
  if (!gRenderer || !pixels) return nullptr;
  TAtlasSprite* sprite = nullptr;
  if (gRenderer->CreateAtlasSprite(sprite, pixels, width, height, bytesPerPixel, rowBytes, kUploadNoTrim)) return sprite;
  ReleaseRendererSprite(sprite);
  return nullptr;
}

void DrawSpritePart(TAtlasSprite* sprite, const TRect& source, TPoint at) {
  if (!gRenderer || !sprite) return;
  const TFloatRect target{static_cast<float>(at.x), static_cast<float>(at.y), static_cast<float>(source.width),
                          static_cast<float>(source.height)};
  gRenderer->DrawSpriteNineRect(sprite, TMatrix3(), source, target, false, 0xFFFFFF, nullptr, 1.0f, false);
}

void ReleaseRendererSprite(TAtlasSprite* sprite) {
  if (!sprite) return;
  sprite->Release();
  // Sprites the renderer has freed with itself are gone already.
  if (gRenderer && sprite->GetRefCount() <= 0) gRenderer->FreeAtlasSprite(sprite);
}
