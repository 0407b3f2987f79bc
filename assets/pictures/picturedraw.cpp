// Pictures drawn through the renderer, and the hit test on their mask.
#include "assets/pictures/pictureio.h"
#include "base/matrix.h"
#include "graphics/atlas.h"
#include "graphics/renderer.h"

// Draws a picture's atlas sprite through the renderer and answers hit tests from the sprite's
// mask. The drawing methods first have the picture loaded and uploaded, and return silently
// without a texture or a renderer. The hit test loads nothing and looks only at the sprite already
// held.
void TPictureIO::Draw(const TMatrix3& transform, uint32_t color, TShader* shader, float alpha, float scale) {
  if (!EnsureLoaded(eLoadUpload) || !gRenderer) return;
  const TPoint& at = GetPosition();
  gRenderer->DrawSprite(atlasSprite_, transform, IsMirrored(), color, shader, blend_, float(at.x), float(at.y),
                        float(GetWidth()), scale, alpha);
}

void TPictureIO::DrawNineRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color, float alpha) {
  if (!EnsureLoaded(eLoadUpload) || !gRenderer) return;
  gRenderer->DrawSpriteNineRect(atlasSprite_, TMatrix3(), TRect(0, 0, GetWidth(), GetHeight()),
                                TFloatRect{float(x), float(y), float(width), float(height)}, IsMirrored(), color,
                                nullptr, alpha, blend_);
}

void TPictureIO::DrawSourceRect(const TRect& source, uint32_t color, float alpha) {
  if (!EnsureLoaded(eLoadUpload) || !gRenderer) return;
  const TPoint& at = GetPosition();
  gRenderer->DrawSpriteNineRect(atlasSprite_, TMatrix3(), source,
                                TFloatRect{float(at.x), float(at.y), float(source.width), float(source.height)},
                                IsMirrored(), color, nullptr, alpha, blend_);
}

int TPictureIO::IsTransparentAt(const TPoint& point) const {
  const TAtlasSprite* sprite = atlasSprite_;
  if (!sprite || !sprite->mask || sprite->maskRowBytes <= 0) return 0;
  // Drawn mirrored, the texel at x is the one width - 1 - x from the left.
  const int32_t x = IsMirrored() ? sprite->width - 1 - point.x : point.x;
  // Tested after mirroring, and before the division: -1 / 4 is 0, so a point just outside would
  // otherwise read block 0.
  if (x < 0 || point.y < 0 || x >= sprite->width || point.y >= sprite->height) return 0;
  // One bit stands for 4 x 4 pixels, so a byte spans 32 pixels across. With x = 60 and y = 9 this
  // is row 2, byte 1, and block 15 gives bit 7.
  const uint8_t bits = sprite->mask[size_t(point.y / 4) * size_t(sprite->maskRowBytes) + size_t(x / 4 / 8)];
  return (bits >> ((x / 4) % 8)) & 1;
}
