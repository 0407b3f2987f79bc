// A back end on a fresh off-screen context, with helpers that draw quads into render targets
// and read them back.
#pragma once

#include "graphics/gles/glsubsystem.h"
#include "graphics/shader.h"
#include "tests/graphics/gles/glcontext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

struct TQuad {
  float x0, y0, x1, y1;  ///< pixels of the current target, origin at the bottom left
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class GLBackEndTest : public ::testing::Test {
protected:
  void SetUp() override;

  std::unique_ptr<TFramebuffer> MakeTarget(int width, int height, bool withDepth = false);
  /// A built-in program; the test fails when it does not load.
  std::unique_ptr<TShader> Builtin(const char* name);
  /// Sets "mvp_mat" for the current target and draws the quad with "position" and, when the
  /// program has it, "uv".
  void DrawQuad(TShader& shader, const TQuad& quad);
  /// The current target, RGBA rows bottom-up.
  std::vector<uint8_t> ReadTarget(TFramebuffer& target);
  /// A texture of that many bytes per texel holding the pixels.
  std::unique_ptr<TTexture> MakeTexture(int bytesPerTexel, int width, int height, const std::vector<uint8_t>& pixels,
                                        bool nearest = true);

  std::unique_ptr<TGLTestContext> context_;
  std::unique_ptr<TGraphicsSubSystemGL> backEnd_;
  std::unique_ptr<TBuffer> vertices_;
  std::unique_ptr<TBuffer> indices_;
};

/// Pixel values that may differ by one step of rounding.
void ExpectImagesNear(const std::vector<uint8_t>& actual, const std::vector<uint8_t>& expected, int width,
                      int tolerance = 1);
