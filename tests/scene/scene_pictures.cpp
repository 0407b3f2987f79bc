/*
 * Draws a picture as one flat box: pixels are loaded on first need, the top-left texel is tinted,
 * and the box lands at the picture's position shifted by the transform.
 */
#include "tests/scene/scene_pictures.h"

#include "assets/pictures/pictureio.h"
#include "ecs/render_components.h"
#include "graphics/renderer.h"

#include <cmath>

namespace runscene {

void TBoxPictures::Draw(TSprite* sprite, const RTransform& transform, uint32_t tint, TShader*, float alpha, float) {
  auto* picture = static_cast<TPictureIO*>(sprite);
  if (!renderer || !picture->GetPath().IsSet()) return;
  if (!picture->GetPixels() && !picture->LoadFile(picture->GetPath().ToWide(), eLoadDecodeOnly)) return;
  const uint32_t texel = picture->GetColorAt(TPoint(0, 0));
  uint32_t color = 0;
  // Each channel is scaled with 255 as one: texel 200 under tint 128 gives 200 * 128 / 255 = 100.
  // The top byte stays 0.
  for (int shift = 0; shift <= 16; shift += 8) color |= ((texel >> shift & 0xFF) * (tint >> shift & 0xFF) / 255) << shift;
  const TRect box(picture->GetPosition().x + static_cast<int32_t>(std::lround(transform.matrix.m[6])),
                  picture->GetPosition().y + static_cast<int32_t>(std::lround(transform.matrix.m[7])),
                  picture->GetBufferWidth(), picture->GetBufferHeight());
  renderer->DrawBox(box, color, alpha);
}

}  // namespace runscene
