// Pictures of the player's own screens on the renderer's atlas: upload, partial draw, release.
#pragma once

#include "base/geometry.h"

#include <cstdint>

struct TAtlasSprite;

/// Null without a renderer or when the atlas has no room.
TAtlasSprite* UploadToRenderer(const uint8_t* pixels, int width, int height, int bytesPerPixel, int rowBytes);
/// The source rectangle of the sprite at the point, unscaled and opaque.
void DrawSpritePart(TAtlasSprite* sprite, const TRect& source, TPoint at);
/// Gives one reference back; the last frees the sprite.
void ReleaseRendererSprite(TAtlasSprite* sprite);
