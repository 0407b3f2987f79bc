// A renderer on the OpenGL ES back end in a fresh off-screen context, with scenes of boxes and
// read-backs of the screen.
#pragma once

#include "graphics/renderer.h"
#include "tests/graphics/gles/glcontext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
class TGraphicsSubSystem;

using TPixel = std::array<uint8_t, 3>;

/// RGB rows from the top, one TPixel a pixel.
struct TImage {
  int width = 0;
  int height = 0;
  std::vector<TPixel> pixels;

  TImage(int width, int height, TPixel fill = {0, 0, 0})
      : width(width), height(height), pixels(static_cast<size_t>(width) * height, fill) {}
  TPixel& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const TPixel& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// A box of the scene in render pixels with its packed 0xBBGGRR colour.
struct TSceneBox {
  TRect rect;
  uint32_t color;
};
using TScene = std::vector<TSceneBox>;

/// The channels of a packed 0xBBGGRR colour.
TPixel Unpack(uint32_t color);
/// The scene as the render target holds it.
TImage Paint(const TScene& scene, int width, int height);

class RendererTest : public ::testing::Test {
protected:
  void TearDown() override;

  /// A window of the surface size and a renderer initialised on it; nearest filtering keeps
  /// texel reads exact. makeBackEnd, when given, makes the back end on the window.
  void Start(TSize surface, TSize render,
             const std::function<TGraphicsSubSystem*(SDL_Window*)>& makeBackEnd = nullptr);
  void Draw(const TScene& scene);
  /// The screen as it is now (before Present swaps it away).
  TImage ReadScreen();
  /// The render target's pixels (RGBA, rows from the top) after draw ran in a fresh frame.
  std::string Frame(const std::function<void()>& draw);

  std::unique_ptr<TGLTestContext> context_;
  std::unique_ptr<TRenderer> renderer_;
  TSize surface_;
  TSize render_;
  TRect viewport_;
};

/// Every channel within tolerance; the first differences are reported.
void ExpectImagesNear(const TImage& actual, const TImage& expected, int tolerance = 1);
/// Where rasterisation rules differ: every pixel that differs has its colour within radius
/// pixels in the other picture.
void ExpectWithinPixels(const TImage& actual, const TImage& expected, int radius);
