/*
 * Draws one frame on black and reads it back between BeginFrame and EndFrame, while the target
 * still holds it.
 */
#include "tests/assets/fonts/framecapture.h"

#include "graphics/graphicssubsystem.h"

TImage CaptureFrame(TRenderer& renderer, int width, int height, const std::function<void()>& draw) {
  renderer.SetClearColor(0);
  renderer.BeginFrame(true, 0);
  draw();
  TFramebuffer* target = renderer.GetTargetFramebuffer();
  std::vector<uint8_t> bottomUp(static_cast<size_t>(target->GetWidth()) * target->GetHeight() * 4);
  target->ReadPixels(bottomUp.data());
  TImage image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Rows arrive bottom first, so image row 0 is the target's last row; the fourth byte is
      // dropped.
      const uint8_t* p = &bottomUp[(static_cast<size_t>(target->GetHeight() - 1 - y) * target->GetWidth() + x) * 4];
      image.At(x, y) = {p[0], p[1], p[2]};
    }
  renderer.EndFrame(false, false);
  return image;
}
