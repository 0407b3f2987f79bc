// The renderer's built-in shader objects; only the renderer's own files see them.
#pragma once

#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"
#include "graphics/shader.h"

#include <vector>

struct TRenderer::TBuiltinShaders {
  std::unique_ptr<TShader> textured, color, color2, stipple, particles, text, outline, tunnel, commitShift, yuv;
  /// Kept for the whole run once a picture was rescaled.
  std::unique_ptr<TShader> revAA, rescaleTextured;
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

/// Quads of DrawSprite that share a texture, colour and blend, drawn together once anything
/// else reaches the GPU.
struct TRenderer::TSpriteRun {
  const void* source = nullptr;  ///< the bound page texture or own framebuffer
  uint32_t color = 0;
  float alpha = 0;
  bool additive = false;
  std::vector<float> vertices;  ///< (x, y, u, v) x 4 a quad
};

struct TRenderer::TRescaleEntry {
  TAtlasSprite* sprite;
  std::vector<uint8_t> pixels;  ///< RGBA
  int32_t width;
  int32_t height;
  float scale;
};
