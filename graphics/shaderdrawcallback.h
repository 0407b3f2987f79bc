// The call-out through which a game's script draws a sprite quad itself: the renderer hands it
// each textured quad of a shader whose draw-callback name is set, instead of drawing it.
#pragma once

#include <cstdint>
#include <string>

class TTexture;

class TShaderDrawCallback {
public:
  /// vertices: x, y, u, v of the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1), positions
  /// already transformed; width and height the texture's pixels (1, 1 and null without one).
  virtual void RunDrawCallback(const std::string& name, const float* vertices, int32_t width, int32_t height,
                               TTexture* texture) = 0;

protected:
  ~TShaderDrawCallback() = default;
};
