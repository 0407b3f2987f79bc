// The frame renderer that calls the engine's renderer.
#include "app/frame_renderer.h"

#include "base/process_registries.h"
#include "graphics/renderer.h"

TServiceSlot<TFrameRenderer> gFrameRenderer(L"frame renderer");

namespace {

// Runs an uninstall of the slot, after which GetFrameRenderer falls back to the engine's own
// renderer.
const TProcessRegistry kFrameRendererRegistry(L"frame renderer", [] { gFrameRenderer.Install(nullptr); });

class TEngineFrameRenderer final : public TFrameRenderer {
public:
  // gRenderer is tested afresh in each call, so this object can exist before the renderer is
  // created and after it is gone.
  void BeginFrame(bool clear, int32_t target) override {
    if (gRenderer) gRenderer->BeginFrame(clear, target);
  }
  void EndFrame(bool applyShader) override {
    if (gRenderer) gRenderer->EndFrame(false, applyShader);
  }
  void Present() override {
    if (gRenderer) gRenderer->Present();
  }
  void ResetProjection() override {
    if (gRenderer) gRenderer->SetScreenProjection();
  }
  void DrawBox(const TRect& rect, uint32_t color, float alpha) override {
    if (gRenderer) gRenderer->DrawBox(rect, color, alpha);
  }
  void DrawFade(int32_t type, float t) override {
    if (gRenderer) gRenderer->DrawTransition(type, t);
  }
  void SetFadeCenters(TPoint center, TPoint inCenter, int32_t radius) override {
    if (gRenderer) gRenderer->SetTunnelParameters(center, inCenter, radius);
  }
  // Screenshots for menus are kept by platforms that show them; this one has none.
  void CaptureScreenshot() override {}
  // Without a renderer the size is a default TSize, so a caller that divides by it has to test it
  // first.
  TSize GetRenderSize() override {
    return gRenderer ? TSize(gRenderer->GetRenderWidth(), gRenderer->GetRenderHeight()) : TSize();
  }
};

}  // namespace

TFrameRenderer& EngineFrameRenderer() {
  static TEngineFrameRenderer engine;
  return engine;
}

// The slot is read on each call, so a renderer installed later takes over from the next call on. A
// reference kept across an Install would still point to the old one.
TFrameRenderer& GetFrameRenderer() {
  if (TFrameRenderer* installed = gFrameRenderer.Find()) return *installed;
  return EngineFrameRenderer();
}
