// The one interface through which the player reaches the GPU, and the resources it creates.
#pragma once

#include <cstdint>
#include <string>

class TShader;

/// One vertex input as the draws see it.
struct TVertexAttribute {
  int32_t location = 0;
  int32_t offset = 0;  ///< bytes from the start of a vertex
  int32_t stride = 0;  ///< bytes between vertices
  int32_t components = 0;  ///< 1 to 4
  int32_t componentSize = 4;  ///< 4 for 32-bit floats, 1 for unsigned bytes
  bool enabled = false;
};

/// The blend-factor numbers of SetBlendMode; any other number is zero.
enum TBlendFactor {
  kBlendSameAsColor = 0,  ///< only as the source-alpha argument: the colour factors apply to alpha
  kBlendZero = 1,
  kBlendOne = 2,
  kBlendSrcColor = 3,
  kBlendOneMinusSrcColor = 4,
  kBlendSrcAlpha = 5,
  kBlendOneMinusSrcAlpha = 6,
  kBlendDstAlpha = 7,
  kBlendOneMinusDstAlpha = 8,
  kBlendDstColor = 9,
  kBlendOneMinusDstColor = 10,
  kBlendSrcAlphaSaturate = 11,
};

/// Maps a number outside the table (and 0, which only the source-alpha argument gives a meaning)
/// to kBlendZero; back ends translate the result.
TBlendFactor BlendFactorFromNumber(int number);

/// Texture wrap modes of TTexture::SetWrapMode.
enum { kWrapClamp = 0, kWrapClampToEdge = 1, kWrapRepeat = 2 };

/// Vertex data, or 32-bit unsigned indices when it is an index buffer.
class TBuffer {
public:
  explicit TBuffer(bool isIndex) : isIndex_(isIndex) {}
  virtual ~TBuffer() = default;
  TBuffer(const TBuffer&) = delete;
  TBuffer& operator=(const TBuffer&) = delete;

  /// Binds the buffer and replaces its whole contents.
  virtual void Upload(int sizeBytes, const void* data) = 0;
  /// As Upload; the shared quad and strip index lists come through it.
  virtual void UploadB(int sizeBytes, const void* data) = 0;
  /// As Upload; the glyph quads come through it.
  virtual void UploadC(int sizeBytes, const void* data) = 0;
  /// The current vertex buffer, or the current index buffer for an index buffer.
  virtual void Bind() = 0;

  bool IsIndex() const { return isIndex_; }

private:
  const bool isIndex_;
};

/// A picture on the GPU.
class TTexture {
public:
  TTexture() = default;
  virtual ~TTexture() = default;
  TTexture(const TTexture&) = delete;
  TTexture& operator=(const TTexture&) = delete;

  /// 8-bit texture of 3 or 4 bytes per texel; bit 0 of flags leaves the storage to an Upload.
  virtual void Create(bool nearestMin, bool nearestMag, int reserved, int flags, int bytesPerTexel,
                      int width, int height) = 0;
  virtual void CreateFloat(int width, int height) = 0;
  virtual void Bind(int unit) = 0;
  /// Width x height texels in the texture's format.
  virtual void Upload(const void* pixels) = 0;
  /// The colour is a border colour that no back end uses.
  virtual void SetWrapMode(int mode, float r, float g, float b, float a) = 0;
  virtual void UploadRect(int x, int y, int width, int height, const void* pixels) = 0;
  virtual void EnableMipmapFilter(bool nearestLevel) = 0;
  virtual void GenerateMipmaps() = 0;
  virtual bool IsValid() = 0;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

protected:
  int32_t width_ = 0;
  int32_t height_ = 0;
};

/// A render target with a colour texture and an optional depth buffer.
class TFramebuffer {
public:
  TFramebuffer() = default;
  /// Frees the target and the textures it still owns.
  virtual ~TFramebuffer() = default;
  TFramebuffer(const TFramebuffer&) = delete;
  TFramebuffer& operator=(const TFramebuffer&) = delete;

  virtual bool IsValid() = 0;
  /// RGBA 8-bit; a back end may make it multisampled (see ResolveTo).
  virtual void Create(bool nearest, bool withDepth, int width, int height) = 0;
  /// One sample per pixel, so the colour texture can be sampled directly.
  virtual void CreateWithOptions(bool nearest, bool withDepth, int options, int width, int height) = 0;
  /// Draws go here; the viewport becomes the whole target.
  virtual void Bind() = 0;
  virtual void BindColorTexture(int unit) = 0;
  virtual void BindDepthTexture(int unit) = 0;
  virtual void ResolveTo(TFramebuffer* target) = 0;
  virtual void GenerateMipmaps() = 0;
  /// The whole target, 4 bytes per pixel.
  virtual void ReadPixels(void* destination) = 0;
  /// A new texture that owns the colour texture from now on; the caller owns it.
  virtual TTexture* DetachTexture() = 0;

  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

protected:
  int32_t width_ = 0;
  int32_t height_ = 0;
};

/// A back end. Resources it creates belong to whoever asked for them; calls never throw.
class TGraphicsSubSystem {
public:
  TGraphicsSubSystem() = default;
  virtual ~TGraphicsSubSystem() = default;
  TGraphicsSubSystem(const TGraphicsSubSystem&) = delete;
  TGraphicsSubSystem& operator=(const TGraphicsSubSystem&) = delete;

  /// Empty; no GPU storage until its Create.
  virtual TFramebuffer* CreateFramebuffer() = 0;
  virtual TTexture* CreateTexture() = 0;
  virtual TShader* CreateShader() = 0;
  virtual TBuffer* CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) = 0;
  /// Null while the screen is bound.
  virtual TFramebuffer* GetCurrentFramebuffer() = 0;
  virtual int GetMaxTextureSize() = 0;
  virtual std::string GetInfoString() = 0;
  /// Once, after the window exists; false when the back end cannot run.
  virtual bool Init() = 0;
  virtual void BeginFrame() = 0;
  /// Finishes the frame and shows it.
  virtual void EndFrame() = 0;
  /// With resting on, a frame that draws exactly what the last ones drew is neither drawn nor
  /// shown again: the window keeps its picture. Off by default.
  virtual void SetFrameResting(bool) {}
  /// Something outside the frame's own drawing asks for the next frame to be shown.
  virtual void RequestFrame() {}
  /// Frames not drawn again because they repeated the last ones.
  virtual int64_t GetRestedFrames() const { return 0; }
  /// Calls callback(data) once, before the next command or state change of any caller reaches
  /// the GPU; null cancels. False when the back end cannot, and then it never calls.
  virtual bool CallBeforeNextCommand(void (*)(void*), void*) { return false; }
  /// Records one input in the pending table that the next DrawTriangles or
  /// DrawIndexedTriangles applies.
  virtual void SetVertexAttribute(int location, int components, int stride, int offset,
                                  int componentSize) = 0;
  /// Exactly these inputs for the next draw, read from the bound vertex buffer.
  virtual void SetVertexLayout(const TVertexAttribute& a) = 0;
  virtual void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) = 0;
  virtual void SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b,
                               const TVertexAttribute& c) = 0;
  virtual void DrawTriangles(int first, int count) = 0;
  virtual void DrawLines(int first, int count) = 0;
  virtual void DrawLineLoop(int first, int count) = 0;
  /// Count 32-bit indices of the bound index buffer from index firstIndex.
  virtual void DrawIndexedTriangles(int firstIndex, int count) = 0;
  virtual void DrawIndexedLines(int firstIndex, int count) = 0;
  /// The viewport becomes the screen area (the surface unless set); the current framebuffer null.
  virtual void BindScreenFramebuffer() = 0;
  /// Where drawing on the screen goes, in surface pixels from the top left, until a width of 0
  /// gives the whole surface back; scissor rectangles on the screen then count from its corner.
  /// False when the back end draws only on the whole surface.
  virtual bool SetScreenArea(int, int, int, int) { return false; }
  virtual void UnbindTextureUnit(int unit) = 0;
  /// Channels 0 to 1.
  virtual void SetClearColor(float r, float g, float b, float a) = 0;
  virtual void Clear(bool withDepth) = 0;
  /// TBlendFactor numbers; srcAlpha 0 means one pair of factors for colour and alpha.
  virtual void SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) = 0;
  /// Width x height RGB pixels, rows bottom-up, tightly packed.
  virtual bool ReadPixels(int x, int y, int width, int height, void* destination) = 0;
  virtual void SetSurfaceSize(int width, int height) = 0;
  /// Pixels of the current target, origin at the bottom left.
  virtual void EnableScissor(int x, int y, int width, int height) = 0;
  virtual void DisableScissor() = 0;
  virtual void SetDepthTest(bool enabled) = 0;
  /// Clockwise triangles are front faces.
  virtual void SetCulling(bool enabled) = 0;
  /// One line naming the GPU.
  virtual std::string GetDescription() = 0;

  // The drawable's size in pixels; the window set-up and resizes write it directly.
  int32_t surfaceWidth = 0;
  int32_t surfaceHeight = 0;
  // Conventions the renderer adapts its matrices and texture coordinates to.
  bool upsideDown = false;  ///< a render target's first row is at the top
  bool flipClipY = false;  ///< clip space's vertical axis points the other way
  bool halfPixelOffset = false;  ///< the projection moves by half a pixel
  bool multisampledTargets = false;  ///< Create makes multisampled targets that ResolveTo copies out
};

/// The active back end for the whole run; null before the start-up creates it.
extern TGraphicsSubSystem* gGraphicsSubSystem;
