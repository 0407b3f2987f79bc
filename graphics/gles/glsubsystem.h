// The OpenGL ES back end: OpenGL ES 3 on the context that the start-up made current.
#pragma once

#include "graphics/gles/glstate.h"
#include "graphics/graphicssubsystem.h"

#include <memory>
#include <vector>

struct SDL_Window;

class TGraphicsSubSystemGL : public TGraphicsSubSystem {
public:
  /// EndFrame swaps window's frame; null when nothing is shown (off-screen drawing).
  explicit TGraphicsSubSystemGL(SDL_Window* window);
  ~TGraphicsSubSystemGL() override;

  TFramebuffer* CreateFramebuffer() override;
  TTexture* CreateTexture() override;
  TShader* CreateShader() override;
  TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) override;
  TFramebuffer* GetCurrentFramebuffer() override { return state_->currentFramebuffer; }
  int GetMaxTextureSize() override;
  std::string GetInfoString() override { return std::string(); }
  /// Takes the bindings current now as the screen's.
  bool Init() override;
  void BeginFrame() override;
  /// Swaps unless the frame repeated the last ones (see TGLFrameRecord).
  void EndFrame() override;
  void SetFrameResting(bool on) override;
  void RequestFrame() override;
  int64_t GetRestedFrames() const override;
  bool CallBeforeNextCommand(void (*callback)(void*), void* data) override;
  void SetVertexAttribute(int location, int components, int stride, int offset, int componentSize) override;
  void SetVertexLayout(const TVertexAttribute& a) override;
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) override;
  void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b, const TVertexAttribute& c) override;
  void DrawTriangles(int first, int count) override;
  void DrawLines(int first, int count) override;
  void DrawLineLoop(int first, int count) override;
  void DrawIndexedTriangles(int firstIndex, int count) override;
  void DrawIndexedLines(int firstIndex, int count) override;
  void BindScreenFramebuffer() override;
  void UnbindTextureUnit(int unit) override;
  void SetClearColor(float r, float g, float b, float a) override;
  void Clear(bool withDepth) override;
  void SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) override;
  /// False for a size below 0 or beyond the largest texture, or when GL refuses the read.
  bool ReadPixels(int x, int y, int width, int height, void* destination) override;
  void SetSurfaceSize(int width, int height) override;
  bool SetScreenArea(int x, int y, int width, int height) override;
  void EnableScissor(int x, int y, int width, int height) override;
  void DisableScissor() override;
  void SetDepthTest(bool enabled) override;
  void SetCulling(bool enabled) override;
  std::string GetDescription() override;

  // Only the back end itself calls these.
  void BindVertexBuffer(TBuffer* buffer) { buffer->Bind(); }
  void BindIndexBuffer(TBuffer* buffer) { buffer->Bind(); }
  void DrawTriangleFan(int first, int count);

  /// The GL objects that this back end's resources hold right now.
  const TGLObjectCounts& GetObjectCounts() const { return state_->counts; }

private:
  /// Arrays 0 to count - 1 enabled, the rest of the first seven disabled, then their pointers.
  void ApplyLayout(const TVertexAttribute* attributes, int count);
  void ApplyPendingAttributes();
  void SetArrayEnabled(int index, bool enabled);
  void FinishPendingDraw();

  SDL_Window* window_;
  std::shared_ptr<TGLState> state_;
  bool layoutDirty_ = false;
  std::vector<bool> enabledArrays_;
  std::vector<TVertexAttribute> pendingAttributes_;
  GLint screenFramebuffer_ = 0;
  GLint screenRenderbuffer_ = 0;
  struct {
    int x = 0, y = 0, width = 0, height = 0;  ///< from the top left; width 0: the whole surface
  } screenArea_;
};
