// The renderer calls of the frame draw and the scene fades, behind one interface so that a
// test can count them; without an installed one they go to the renderer.
#pragma once

#include "base/geometry.h"
#include "base/service.h"

#include <cstdint>

class TFrameRenderer {
public:
  /// Target 0 is the screen, 1 and 2 the buffers of the scene left and the new scene.
  virtual void BeginFrame(bool clear, int32_t target) = 0;
  virtual void EndFrame(bool applyShader) = 0;
  virtual void Present() = 0;
  virtual void ResetProjection() = 0;
  /// Colour 0xBBGGRR, alpha 0..1.
  virtual void DrawBox(const TRect& rect, uint32_t color, float alpha) = 0;
  virtual void DrawFade(int32_t type, float t) = 0;
  virtual void SetFadeCenters(TPoint center, TPoint inCenter, int32_t radius) = 0;
  virtual void CaptureScreenshot() = 0;
  virtual TSize GetRenderSize() = 0;

protected:
  ~TFrameRenderer() = default;
};
extern TServiceSlot<TFrameRenderer> gFrameRenderer;

/// The one that calls the renderer (doing nothing while none exists); the start-up installs it.
TFrameRenderer& EngineFrameRenderer();
/// The installed one, else EngineFrameRenderer.
TFrameRenderer& GetFrameRenderer();
