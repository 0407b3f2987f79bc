// The engine's one renderer: render targets, frames, transitions and the composition passes,
// all through the active back end.
#pragma once

#include "base/geometry.h"
#include "base/matrix.h"
#include "graphics/renderpass.h"
#include "graphics/shader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBuffer;
class TFramebuffer;

/// A scratch block that grows on demand; used counts the bytes in use.
struct TMemoryBlock {
  std::unique_ptr<uint8_t[]> data;
  int64_t capacity = 0;
  int64_t used = 0;
};

/// Transition modes of SetTransition and DrawTransition.
enum {
  kTransitionNone = 0,
  kTransitionFadeFromBlack = 1,
  kTransitionFadeToBlack = 2,
  kTransitionCrossfade = 4,
  kTransitionShift = 5,
  kTransitionShiftBack = 6,
  kTransitionTunnel = 8,
  kTransitionTunnel2 = 9,
  kTransitionCustom = 11,
};

/// The number of extra render buffers a frame can draw into.
constexpr int kExtraRenderBuffers = 8;
constexpr int kVertexRingSize = 50;
constexpr int kDynamicBufferBytes = 200000;

/// Renderer-wide settings that the scripts and shader commands change; they outlive a renderer.
struct TRendererShared {
  float depth = 0.0f;  ///< the "depth" of every built-in draw
  int32_t extraBufferCount = 0;  ///< extra render buffers in use
  std::vector<uint8_t> uploadScratch;
  /// Compiled game shaders, addressed 1-based; they are the back end's, so the renderer frees them.
  std::vector<std::unique_ptr<TShader>> compiledShaders;
  int32_t customTransitionShader = 0;  ///< 1-based into compiledShaders
  /// Only the first list takes part in a frame.
  std::vector<std::vector<TRenderPass>> passLists;
  bool aspectRatioUnlocked = false;
};
extern TRendererShared gRendererShared;

class TRenderer {
public:
  /// windowSize is the windowed size, which the window operations apply and keep.
  TRenderer(bool nearest, bool fullscreen, bool resizable, bool textureCompression, TSize windowSize);
  /// Also deletes the active back end, which the renderer owns from its construction on.
  ~TRenderer();
  TRenderer(const TRenderer&) = delete;
  TRenderer& operator=(const TRenderer&) = delete;

  /// False when the back end is missing or cannot run; renderSize may change (see Resize).
  bool Init(TSize surfaceSize, TSize& renderSize, TRect& viewport);
  bool CreateResources();
  /// Fits the render size into the surface: bars with the aspect ratio locked, else a render
  /// size grown to the surface's shape.
  void Resize(TSize surfaceSize, TSize& renderSize, TRect& viewport);

  /// target 0 is the current render target, 1 to 8 an extra render buffer.
  void BeginFrame(bool clear, int32_t target);
  void EndFrame(bool present, bool compose);
  void Present();
  /// Everything drawn later moves by (dx, dy) pixels.
  void SetViewOffset(float dx, float dy);
  /// Draws in surface pixels until the next BeginFrame or EndFrame.
  void SetScreenProjection();
  /// Blends the old (extra buffer 1) and new (2) scene, or fades, and composes the frame.
  void DrawTransition(int32_t type, float value);
  void SetTransition(int32_t mode, float progress);
  /// A centre x of -1 means the middle of the render area; a negative blur is 1 % of its width.
  void SetTunnelParameters(TPoint centreA, TPoint centreB, int32_t blurWidth);
  /// Packed 0xBBGGRR.
  void SetClearColor(uint32_t color);

  /// A filled box in render pixels; colour 0xBBGGRR, alpha 0..1.
  void DrawBox(const TRect& rect, uint32_t color, float alpha);

  /// The next of the ring of vertex buffers; every draw uploads into a fresh one.
  TBuffer* NextVertexBuffer();
  void EnsureQuadIndices(int quads);
  void EnsureStripIndices(int triangles);

  int32_t AddRenderTarget();
  void SetCurrentTarget(int32_t index);
  void DeleteTargetFramebuffer();

  void ToggleFullscreen();
  bool IsWindowFullscreen() const;
  bool SetWindowSize(int32_t width, int32_t height);
  TSize GetWindowSize() const { return windowSize_; }

  int32_t GetRenderWidth() const { return Target().renderSize.width; }
  int32_t GetRenderHeight() const { return Target().renderSize.height; }
  int32_t GetSurfaceWidth() const { return Target().surfaceSize.width; }
  int32_t GetSurfaceHeight() const { return Target().surfaceSize.height; }
  TRect GetViewport() const { return Target().viewport; }
  TFramebuffer* GetTargetFramebuffer() const { return Target().framebuffer.get(); }
  /// Null for numbers outside 1 to 8.
  TFramebuffer* GetExtraRenderBuffer(int32_t number) const;
  bool IsFullscreenStart() const { return fullscreenStart_; }
  bool IsResizable() const { return resizable_; }
  bool GetTextureCompression() const { return textureCompression_; }
  TMemoryBlock& GetScratchBuffer() { return scratch_; }
  /// Block A, at least n bytes.
  TMemoryBlock& GetLightMapBlock(int64_t n);
  void SwapLightMapBlocks();
  void GetPixelLayout(bool& redFirst, bool& bottomUp) const;
  void SetNearestFilter(bool nearest) { nearest_ = nearest; }
  int32_t GetMaxTextureSize() const { return maxTextureSize_; }
  const TMatrix4& GetProjection() const { return projection_; }
  bool CheckGraphicsError(bool) const { return false; }

private:
  struct TRenderTarget {
    std::unique_ptr<TFramebuffer> framebuffer;
    TSize renderSize;
    TRect viewport;
    TSize surfaceSize;
    TSize textureSize;
  };
  struct TBuiltinShaders;

  const TRenderTarget& Target() const { return targets_[currentTarget_]; }
  TRenderTarget& Target() { return targets_[currentTarget_]; }
  int ExtraBufferCount() const;
  void CreateMissingExtraBuffers();
  void RecreateFramebuffer(TFramebuffer& framebuffer, TSize size);
  void LoadBuiltinShaders();
  void SetShaderProjection(const TMatrix4& projection, bool withTunnel);
  /// Uploads the quad (x, y, u, v) x 4 into a fresh ring buffer, sets the position and uv
  /// layout of shader and draws it with the quad index buffer.
  void DrawQuad(TShader& shader, const float* vertices);
  /// The four corners of rect with u 0..u1 and v from vTop to vBottom.
  static void QuadVertices(const TRect& rect, float u1, float vTop, float vBottom, float* out);
  void DrawTransitionQuad();
  void Compose(bool compose);
  void RunPass(const TRenderPass& pass, int index, bool compose);
  TPoint TunnelCentre() const;

  TMemoryBlock scratch_;
  TMemoryBlock lightMapA_;
  TMemoryBlock lightMapB_;
  std::vector<TRenderTarget> targets_;
  int32_t currentTarget_ = 0;
  TSize windowSize_;
  bool textureCompression_;
  bool nearest_;
  bool fullscreenStart_;
  bool resizable_;
  bool resourcesCreated_ = false;
  int32_t transitionMode_ = kTransitionNone;
  float transitionProgress_ = 0.0f;
  bool composed_ = false;
  TPoint tunnelCentreA_;
  TPoint tunnelCentreB_;
  int32_t tunnelBlurWidth_ = -1;
  // Not a power of two; the back end's own value replaces it once resources exist.
  int32_t maxTextureSize_ = 16348;
  float clearColor_[3] = {0, 0, 0};
  bool frameBegun_ = false;
  bool extraBufferDrawn_ = false;
  bool screenProjection_ = false;
  std::vector<int32_t> quadIndices_;
  std::unique_ptr<TBuffer> quadIndexBuffer_;
  std::vector<int32_t> stripIndices_;
  std::unique_ptr<TBuffer> stripIndexBuffer_;
  TMatrix4 projection_;
  std::array<std::unique_ptr<TFramebuffer>, kExtraRenderBuffers> extraBuffers_;
  std::array<std::unique_ptr<TBuffer>, kVertexRingSize> vertexRing_;
  int32_t ringIndex_ = 0;
  std::unique_ptr<TBuiltinShaders> shaders_;
  std::unique_ptr<TBuffer> singleQuadIndices_;
};

/// The one renderer; null before the start-up creates it.
extern TRenderer* gRenderer;
