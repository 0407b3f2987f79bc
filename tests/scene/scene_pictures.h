// Picture drawing for scene tests: each picture is decoded by the picture readers and painted
// as a box of its size in its top-left texel's colour, times the tint, at its position.
#pragma once

#include "ecs/draw_services.h"

class TRenderer;

namespace runscene {

struct TBoxPictures : TPictureDrawing {
  void Draw(TSprite* sprite, const RTransform& transform, uint32_t tint, TShader*, float alpha, float) override;
  TRenderer* renderer = nullptr;
};

}  // namespace runscene
