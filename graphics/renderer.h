// The engine's one renderer: render targets, frames, transitions and the composition passes,
// all through the active back end.
#pragma once

#include "base/geometry.h"
#include "base/matrix.h"
#include "base/memoryblock.h"
#include "base/tstring.h"
#include "graphics/atlashost.h"
#include "graphics/renderpass.h"
#include "graphics/shader.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TBuffer;
class TFramebuffer;
class TPicturePreloadQueue;
class TScriptGraphicsSettings;
class TShaderDrawCallback;
class TSpriteCache;
class TTexture;
struct TPartTexture;
struct TVertexAttribute;

/// One video frame on the GPU, made by TRenderer::CreateMovieFrame.
struct TMovieFrame {
  int32_t width = 0;
  int32_t height = 0;
  /// Where the frame appears in the render area.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float extentU = 1.0f, extentV = 1.0f;
  int32_t largestSide = 0;
  std::unique_ptr<TTexture> rgb;
  std::unique_ptr<TFramebuffer> framebuffer;
  std::unique_ptr<TTexture> uPlane, vPlane, yPlane;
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

/// Channel by channel (a x b) / 255 of two packed colours.
uint32_t MultiplyColors(uint32_t a, uint32_t b);

class TRenderer final : public TAtlasHost, public TSpriteCacheHost {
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
  /// The offset last set; a frame begins at (0, 0).
  TFloatPoint GetViewOffset() const { return viewOffset_; }
  /// Draws in surface pixels until the next BeginFrame or EndFrame.
  void SetScreenProjection();
  /// Blends the old (extra buffer 1) and new (2) scene, or fades, and composes the frame.
  void DrawTransition(int32_t type, float value);
  void SetTransition(int32_t mode, float progress);
  /// A centre x of -1 means the middle of the render area; a negative blur is 1 % of its width.
  void SetTunnelParameters(TPoint centreA, TPoint centreB, int32_t blurWidth);
  /// Packed 0xBBGGRR.
  void SetClearColor(uint32_t color);
  /// Frames that need no composition pass, transition or scaling then draw straight onto the
  /// screen instead of into the render target, whose storage is made only once a frame needs
  /// it. Off by default: callers that read the render target after drawing find the frame there.
  void SetDirectFrames(bool on);
  /// Binds what the frame draws into now: the screen while it goes straight there, else the
  /// render target.
  void BindFrameDestination();
  /// The frame drawn last, RGBA, bottom row first, at the render size: from the render target,
  /// or from the screen while a frame drawn straight there is not yet presented. False once
  /// such a frame was presented (see ShootNextFrame) or when nothing can be read.
  bool ReadFrame(std::vector<uint8_t>& rgba, TSize& size);
  /// Whether the last frame went straight to the screen and was presented: ReadFrame cannot
  /// give it back.
  bool IsFrameGone() const { return !targetHoldsFrame_ && !frameBegun_; }
  using TFrameShot = bool (*)(const TString& path);
  /// The next frame is drawn into the render target, and shoot(path) runs as it is presented.
  void ShootNextFrame(TFrameShot shoot, const TString& path);

  /// A filled box in render pixels; colour 0xBBGGRR, alpha 0..1.
  void DrawBox(const TRect& rect, uint32_t color, float alpha);

  // Drawing operations; colours 0xBBGGRR with a separate alpha unless said otherwise.
  /// The sprite's first part at (x, y); flip mirrors it inside width.
  void DrawSprite(TAtlasSprite* sprite, const TMatrix3& transform, bool flip, uint32_t color, TShader* shader,
                  bool additive, float x, float y, float width, float scale, float alpha);
  /// The source rectangle (picture pixels) into dst, part by part, leaving out seam texels.
  void DrawSpriteNineRect(TAtlasSprite* sprite, const TMatrix3& transform, const TRect& src, const TFloatRect& dst,
                          bool flip, uint32_t color, TShader* shader, float alpha, bool additive);
  void DrawTriangle(TPoint a, TPoint b, TPoint c, uint32_t color, float alpha);
  /// Vertical, top colour to bottom colour.
  void DrawGradient(const TRect& rect, uint32_t top, uint32_t bottom, float topAlpha, float bottomAlpha);
  /// One pixel wide, on the rectangle's outermost pixels.
  void DrawRectOutline(const TRect& rect, uint32_t color, float alpha);
  void DrawRectOutlineTransformed(const TRect& rect, const TMatrix3& transform, uint32_t color, float alpha);
  /// One pixel wide; collected instead while a batch is open.
  void DrawLine(TPoint a, TPoint b, uint32_t color, float alpha);
  void DrawPolyline(const std::vector<TPoint>& points, uint32_t color, float alpha);
  /// A closed outline of width 5 through the points, anti-aliased; colour 0xBBGGRR.
  void DrawPolygonOutline(const std::vector<TPoint>& points, uint32_t color, float alpha);
  /// Stroke-mesh vertices (x, y as floats, RGBA8 not premultiplied) as a triangle list or strip.
  void DrawStrokeVertices(const uint32_t* words, int32_t count, bool strip);
  void FillRectF(float x, float y, float width, float height, uint32_t color, float alpha);
  /// Colour 0xAABBGGRR: its alpha byte scales alpha.
  void FillRectColorAlpha(float x, float y, float width, float height, uint32_t color, float alpha);
  /// Lines and the quads of DrawSpriteNineRect until EndLineBatch draw as one call; one batch
  /// holds quads of one texture and shader, or lines.
  void BeginLineBatch();
  void EndLineBatch();
  void SetStipple(bool on, uint32_t color1, uint32_t color2);
  /// Skins draw each part over the whole source rectangle.
  void SetSpriteClip(bool on) { spriteClip_ = on; }

  // Atlas sprites and pages.
  /// 3 or 4 bytes a pixel, rows stride bytes apart; without pixels a blank sprite to draw into.
  /// False when the atlas cannot place the picture; out then holds a sprite without parts.
  bool CreateAtlasSprite(TAtlasSprite*& out, const uint8_t* pixels, int width, int height, int bytesPerPixel,
                         int stride, int flags);
  /// For pictures shown at another scale: the sprite now, its one part rescaled on the GPU at
  /// the next frame.
  bool QueueRescaledUpload(TAtlasSprite*& out, const uint8_t* pixels, int width, int height, int bytesPerPixel,
                           float scale);
  /// Run by BeginFrame.
  void ProcessRescaledUploads();
  /// Also drops the sprite's pending rescale.
  void FreeAtlasSprite(TAtlasSprite* sprite) override;
  bool CreatePageTexture(int width, int height, int bytesPerTexel, TAtlasPage& page) override;
  void DestroyPageTexture(TAtlasPage& page) override;
  bool HasPreallocatedPages() const override { return preallocatedPages_; }
  /// Full-size pages that pictures share once they no longer get pages of their own.
  void PreallocatePages(int count);
  void ResetPagePackers() override;
  /// Null when the sprite has no parts or its first part lies in no page.
  TTexture* GetSpriteAtlasTexture(const TAtlasSprite* sprite) const;

  // Movie frames.
  /// fit: the frame fills the render area keeping its aspect; else it is centred at its size.
  TMovieFrame* CreateMovieFrame(int width, int height, bool fit);
  /// Planar YUV 4:2:0: the luma plane (width x height bytes), then the two chroma planes of
  /// (width / 2) x (height / 2) bytes; converted into the frame's framebuffer on the GPU.
  void RenderMovieFrameYUV(TMovieFrame* frame, const uint8_t* planes);
  /// rgb: packed 24-bit pixels to upload first, or null to draw what the frame holds. Colour
  /// 0xAABBGGRR. x -1: the fit rectangle's corner; width -1: the video size, -2: the fit rectangle.
  void DrawMovieFrame(TMovieFrame* frame, const uint8_t* rgb, uint32_t color, float x, float y, float width,
                      float height);
  void DeleteMovieFrame(TMovieFrame* frame);

  // The sprite cache.
  TAtlasSprite* FindCachedSprite(const TString& key) const;
  void AddCachedSprite(const TString& key, TAtlasSprite* sprite);
  bool RemoveCachedSprite(const TString& key);
  bool TrimSpriteCache();
  void GetSpriteCacheReport(std::vector<TString>& lines) const;
  void SetSpriteCacheSize(int megabytes);
  /// The number of cached sprites.
  int32_t GetSpriteCacheUsage() const;
  void ClearSpriteCache();
  TSpriteCache& GetSpriteCache() { return *spriteCache_; }

  /// The next of the ring of vertex buffers; every draw uploads into a fresh one.
  TBuffer* NextVertexBuffer();
  void EnsureQuadIndices(int quads);
  /// The built-in shaders that text draws with: plain textured, outlined and sub-pixel.
  TShader& GetTexturedShader();
  TShader& GetOutlineTextShader();
  TShader& GetLcdTextShader();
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
  /// Back to its first size once a picture that needed more has been uploaded.
  void TrimScratchBuffer();
  /// The queue that loads pictures ahead of time, installed by whoever makes the renderer (not
  /// owned). Without one, or while it runs no thread, pictures load when first drawn.
  TPicturePreloadQueue* GetPreloadQueue() const { return preloadQueue_; }
  void SetPreloadQueue(TPicturePreloadQueue* queue) { preloadQueue_ = queue; }
  /// Where the quads of a shader with a draw-callback name go instead of the GPU, handed by
  /// whoever makes the renderer while the scripts run (not owned); without one they draw.
  void SetShaderDrawCallback(TShaderDrawCallback* callback) { shaderDrawCallback_ = callback; }
  /// What the scripts set for drawing text, handed with the callback (not owned); null means
  /// nothing set.
  const TScriptGraphicsSettings* GetScriptGraphicsSettings() const { return scriptGraphics_; }
  void SetScriptGraphicsSettings(const TScriptGraphicsSettings* settings) { scriptGraphics_ = settings; }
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
  struct TBatchState;
  struct TSpriteRun;
  struct TRescaleEntry;
  enum { kBatchLines = 0, kBatchQuads = 1 };

  const TRenderTarget& Target() const { return targets_[currentTarget_]; }
  TRenderTarget& Target() { return targets_[currentTarget_]; }
  int ExtraBufferCount() const;
  void CreateMissingExtraBuffers();
  void RecreateFramebuffer(TFramebuffer& framebuffer, TSize size);
  void LoadBuiltinShaders();
  void SetShaderProjection(const TMatrix4& projection, bool withTunnel);
  /// Uploads the quads, (x, y, u, v) x 4 each, into a fresh ring buffer, sets the position and
  /// uv layout of shader and draws them with a quad index buffer.
  void DrawQuad(TShader& shader, const float* vertices, int quads = 1);
  /// The four corners of rect with u 0..u1 and v from vTop to vBottom.
  static void QuadVertices(const TRect& rect, float u1, float vTop, float vBottom, float* out);
  void DrawTransitionQuad();
  bool CanDrawDirect() const;
  /// The current target's framebuffer, its storage made first when it has none.
  TFramebuffer* TargetFramebuffer();
  void RunFrameShots();
  void Compose(bool compose);
  void RunPass(const TRenderPass& pass, int index, bool compose);
  TPoint TunnelCentre() const;
  TShader& SpriteShader(TShader* shader);
  static void SetPremultipliedColor(TShader& shader, uint32_t color, float alpha);
  static void SetSpriteColor(TShader& shader, uint32_t color, float alpha);
  /// A shader with a script draw callback hands the quad to it instead.
  void DrawTexturedQuad(TShader& shader, const float* vertices, bool additive, const TPartTexture& texture);
  void DrawSpriteBands(const TAtlasSprite& sprite, const TRect& src, const TFloatRect& dst, uint32_t color,
                       float alpha);
  /// False when the quad is to be drawn at once.
  bool AddToSpriteRun(const void* source, uint32_t color, float alpha, bool additive, const float* vertices);
  void DrawSpriteRun();
  static void DrawSpriteRunOf(void* renderer);
  /// Positions only, as two triangles of the quad index order.
  void FillCorners(TShader& shader, float x0, float y0, float x1, float y1);
  enum TColorPrimitive { kColorTriangles, kColorLines, kColorQuad, kColorStrip };
  void DrawColorVertices(const void* vertices, int count, TColorPrimitive primitive);
  void DrawOutlineCorners(const float* corners, uint32_t color, float alpha);
  void StartBatch(int kind, const TVertexAttribute& first, const TVertexAttribute& second);
  void DrawUnitQuad(TShader& shader);
  void DropPendingRescale(const TAtlasSprite* sprite);
  void FitMovieFrame(TMovieFrame& frame) const;
  /// The plane rows of rowBytes each, padded to whole texels of four bytes when they are not.
  const uint8_t* PaddedPlane(const uint8_t* plane, int rowBytes, int rows, int texels);

  // First, so that it is destroyed last.
  std::unique_ptr<TSpriteCache> spriteCache_;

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
  bool directFrames_ = false;
  bool direct_ = false;  ///< the frame draws onto the screen until the next EndFrame
  bool targetHoldsFrame_ = true;  ///< the last frame began in the render target
  struct TPendingShot {
    TFrameShot shoot;
    TString path;
  };
  std::vector<TPendingShot> pendingShots_;
  std::vector<int32_t> quadIndices_;
  std::unique_ptr<TBuffer> quadIndexBuffer_;
  std::vector<int32_t> stripIndices_;
  std::unique_ptr<TBuffer> stripIndexBuffer_;
  TMatrix4 projection_;
  TFloatPoint viewOffset_;
  std::array<std::unique_ptr<TFramebuffer>, kExtraRenderBuffers> extraBuffers_;
  std::array<std::unique_ptr<TBuffer>, kVertexRingSize> vertexRing_;
  int32_t ringIndex_ = 0;
  std::unique_ptr<TBuiltinShaders> shaders_;
  std::unique_ptr<TBuffer> singleQuadIndices_;
  std::unique_ptr<TBatchState> batch_;
  std::unique_ptr<TSpriteRun> spriteRun_;
  struct {
    bool on = false;
    uint32_t color1 = 0;
    uint32_t color2 = 0;
  } stipple_;
  bool spriteClip_ = false;
  std::vector<TRescaleEntry> pendingRescales_;
  bool preallocatedPages_ = false;
  TPicturePreloadQueue* preloadQueue_ = nullptr;
  TShaderDrawCallback* shaderDrawCallback_ = nullptr;
  const TScriptGraphicsSettings* scriptGraphics_ = nullptr;
};

/// The one renderer; null before the start-up creates it.
extern TRenderer* gRenderer;
