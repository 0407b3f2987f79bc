// The renderer's built-in shader objects; only the renderer's own files see them.
#pragma once

#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

#include <vector>

struct TRenderer::TBuiltinShaders {
  std::unique_ptr<TShader> textured, color, color2, stipple, particles, text, outline, tunnel, commitShift, yuv;
};

/// Lines or quads collected between BeginLineBatch and EndLineBatch.
struct TRenderer::TBatchState {
  bool on = false;
  bool setUpPending = false;
  int32_t kind = kBatchLines;
  int32_t count = 0;  ///< vertices for lines, indices for quads
  TBuffer* buffer = nullptr;
  TVertexAttribute layout[2];
  std::vector<float> vertices;
};
