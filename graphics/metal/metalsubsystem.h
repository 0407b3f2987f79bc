// The Metal back end: one command buffer and drawable a frame, passes opened by the first draw
// after a change of target, and every byte a draw reads copied into one upload ring.
#pragma once

#include "graphics/graphicssubsystem.h"
#include "graphics/metal/metalstate.h"

#include <cstdint>
#include <memory>

class TGraphicsSubSystemMetal : public TGraphicsSubSystem {
public:
  TGraphicsSubSystemMetal();
  /// The state stays with the resources that still hold it.
  ~TGraphicsSubSystemMetal() override = default;

  TFramebuffer* CreateFramebuffer() override;
  TTexture* CreateTexture() override;
  TShader* CreateShader() override;
  TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) override;
  TFramebuffer* GetCurrentFramebuffer() override;
  int GetMaxTextureSize() override { return 16384; }
  std::string GetInfoString() override { return std::string(); }
  /// False when the system is older than Darwin 18 (iOS 12) or there is no Metal device.
  bool Init() override;
  void BeginFrame() override;
  void EndFrame() override;
  void SetVertexAttribute(int location, int components, int stride, int offset, int componentSize) override;
  void SetVertexLayout(const TVertexAttribute& a) override;
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) override;
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b, const TVertexAttribute& c) override;
  void DrawTriangles(int first, int count) override;
  void DrawLines(int first, int count) override;
  void DrawLineLoop(int, int) override {}
  void DrawIndexedTriangles(int firstIndex, int count) override;
  void DrawIndexedLines(int, int) override {}
  void BindScreenFramebuffer() override;
  void UnbindTextureUnit(int unit) override;
  void SetClearColor(float r, float g, float b, float a) override;
  /// The next pass on the current target clears, to transparent black.
  void Clear(bool withDepth) override;
  void SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) override;
  /// From the current target's colour texture (the read-back target's when the screen is
  /// current); false when it cannot be read.
  bool ReadPixels(int x, int y, int width, int height, void* destination) override;
  void SetSurfaceSize(int width, int height) override;
  void EnableScissor(int x, int y, int width, int height) override;
  void DisableScissor() override;
  void SetDepthTest(bool enabled) override { state_->depthTest = enabled; }
  void SetCulling(bool enabled) override { state_->culling = enabled; }
  std::string GetDescription() override;

  const TMetalState& State() const { return *state_; }
  /// True when the system is Darwin 18 (iOS 12) or newer; read once.
  bool ReadOsVersion();

private:
  /// Binds everything the draw reads; false (logged once a reason) when it cannot be drawn.
  bool PrepareDraw();
  /// The current target's size.
  void TargetSize(int& width, int& height) const;

  std::shared_ptr<TMetalState> state_;
  uint8_t clearColor_[4] = {0, 0, 0, 0};  ///< alpha, red, green, blue
  int32_t vertexStride_ = 0;
  bool reportedSkippedDraw_ = false;
  bool hadDrawable_ = true;
};
