/*
 * Sets up a renderer on a fresh GL context and turns what it drew into images that tests can
 * compare. Start builds the context, the back end and the renderer in that order, and the drawing
 * and reading methods need all three. Read-backs arrive with the bottom row first and are flipped,
 * so images here run from the top. The back end and the shared renderer state are globals, which
 * TearDown resets for the next test.
 */
#include "tests/graphics/rendererfixture.h"

#include "graphics/gles/glsubsystem.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/startupservices.h"

#include <cstdlib>

// Red is the lowest byte: 0x123456 unpacks to {0x56, 0x34, 0x12}.
TPixel Unpack(uint32_t color) {
  return {static_cast<uint8_t>(color & 0xFF), static_cast<uint8_t>((color >> 8) & 0xFF),
          static_cast<uint8_t>((color >> 16) & 0xFF)};
}

TImage Paint(const TScene& scene, int width, int height) {
  TImage image(width, height);
  // Later boxes overwrite earlier ones. Nothing is clipped, so each box must lie inside the image.
  for (const TSceneBox& box : scene)
    for (int y = box.rect.y; y < box.rect.y + box.rect.height; ++y)
      for (int x = box.rect.x; x < box.rect.x + box.rect.width; ++x) image.At(x, y) = Unpack(box.color);
  return image;
}

void RendererTest::TearDown() {
  // The renderer goes first, while its back end and context still exist; the context goes last.
  renderer_.reset();
  gGraphicsSubSystem = nullptr;
  gRendererShared = TRendererShared();
  MainWindow = nullptr;
  context_.reset();
}

void RendererTest::Start(TSize surface, TSize render,
                         const std::function<TGraphicsSubSystem*(SDL_Window*)>& makeBackEnd) {
  context_ = std::make_unique<TGLTestContext>(surface.width, surface.height);
  // A failed context returns here, before a back end is made on it.
  ASSERT_EQ(context_->Error(), "");
  gGraphicsSubSystem =
      makeBackEnd ? makeBackEnd(context_->Window()) : new TGraphicsSubSystemGL(context_->Window());
  renderer_ = std::make_unique<TRenderer>(true, false, false, false, render);
  surface_ = surface;
  render_ = render;
  ASSERT_TRUE(renderer_->Init(surface, render_, viewport_));
}

void RendererTest::Draw(const TScene& scene) {
  for (const TSceneBox& box : scene) renderer_->DrawBox(box.rect, box.color, 1.0f);
}

TImage RendererTest::ReadScreen() {
  gGraphicsSubSystem->BindScreenFramebuffer();
  std::vector<uint8_t> rgb(static_cast<size_t>(surface_.width) * surface_.height * 3);
  EXPECT_TRUE(gGraphicsSubSystem->ReadPixels(0, 0, surface_.width, surface_.height, rgb.data()));
  TImage image(surface_.width, surface_.height);
  for (int y = 0; y < surface_.height; ++y)
    for (int x = 0; x < surface_.width; ++x) {
      // Row 0 of the image is the last row read: at height 64, y 0 takes row 63.
      const uint8_t* p = &rgb[(static_cast<size_t>(surface_.height - 1 - y) * surface_.width + x) * 3];
      image.At(x, y) = {p[0], p[1], p[2]};
    }
  return image;
}

std::string RendererTest::Frame(const std::function<void()>& draw) {
  renderer_->BeginFrame(true, 0);
  draw();
  TFramebuffer* target = renderer_->GetTargetFramebuffer();
  // The stride is the target's own width, which need not equal the render width copied from each
  // row below.
  const size_t row = static_cast<size_t>(target->GetWidth()) * 4;
  std::string bottomUp(row * static_cast<size_t>(target->GetHeight()), '\0');
  target->ReadPixels(bottomUp.data());
  std::string rows;
  for (int y = render_.height - 1; y >= 0; --y)
    rows.append(bottomUp, static_cast<size_t>(y) * row, static_cast<size_t>(render_.width) * 4);
  renderer_->EndFrame(false, false);
  return rows;
}

void ExpectImagesNear(const TImage& actual, const TImage& expected, int tolerance) {
  ASSERT_EQ(actual.width, expected.width);
  ASSERT_EQ(actual.height, expected.height);
  int reported = 0;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      for (int c = 0; c < 3; ++c) {
        int a = actual.At(x, y)[c], e = expected.At(x, y)[c];
        // The count rises only for channels beyond the tolerance; the first eight are printed, the
        // rest still counted.
        if (std::abs(a - e) > tolerance && reported++ < 8)
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") channel " << c << ": " << a << " instead of " << e;
      }
  EXPECT_EQ(reported, 0) << "images differ";
}

void ExpectWithinPixels(const TImage& actual, const TImage& expected, int radius) {
  // Colours must match exactly; only their position may shift.
  const auto near = [radius](const TImage& image, int x, int y, const TPixel& colour) {
    for (int dy = -radius; dy <= radius; ++dy)
      for (int dx = -radius; dx <= radius; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < image.width && ny < image.height && image.At(nx, ny) == colour) return true;
      }
    return false;
  };
  // The search runs both ways, so a colour found in just one picture fails whichever picture holds
  // it. Sizes are not compared: expected must be at least as large as actual.
  int reported = 0;
  for (int y = 0; y < actual.height; ++y)
    for (int x = 0; x < actual.width; ++x)
      if (actual.At(x, y) != expected.At(x, y) &&
          (!near(expected, x, y, actual.At(x, y)) || !near(actual, x, y, expected.At(x, y))) && reported++ < 8)
        ADD_FAILURE() << "pixel (" << x << ", " << y << ") has no match within " << radius << " pixels";
}
