// The renderer's built-in shader objects; only the renderer's own files see them.
#pragma once

#include "graphics/renderer.h"
#include "graphics/shader.h"

struct TRenderer::TBuiltinShaders {
  std::unique_ptr<TShader> textured, color, color2, stipple, particles, text, outline, tunnel, commitShift, yuv;
};
