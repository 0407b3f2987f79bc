// One composition pass: which picture is drawn where, through which shader and blend.
#pragma once

#include "graphics/graphicssubsystem.h"

#include <cstdint>

struct TRenderPass {
  int32_t source = 0;  ///< 0 the current render target, k extra render buffer k
  int32_t target = 0;  ///< 0 the screen, k extra render buffer k
  int32_t shader = 0;  ///< 0 the built-in textured shader, k compiled shader k
  float downsize = 1.0f;  ///< kept for the scripts; the composition does not use it
  int16_t comp_src = kBlendOne;
  int16_t comp_dst = kBlendZero;
  int16_t clear = 1;  ///< 1 clears the destination first
};

/// The pass a frame gets when the game configured none: the render target over the screen.
constexpr TRenderPass kDefaultRenderPass{0, 0, 0, 1.0f, kBlendSrcAlpha, kBlendOneMinusSrcAlpha, 1};
