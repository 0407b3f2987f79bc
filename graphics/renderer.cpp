// The renderer's set-up: resources, render targets, resizing, shared index lists and teardown.
#include "graphics/renderer.h"

#include "base/log.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/orthomatrix.h"
#include "graphics/renderershaders.h"
#include "graphics/atlas.h"
#include "graphics/spritecache.h"

#include <algorithm>
#include <cstring>

TRendererShared gRendererShared;
TRenderer* gRenderer = nullptr;

namespace {

constexpr int64_t kScratchBytes = 100000;
constexpr int64_t kLightMapBytes = 4096;
constexpr int kPreparedQuads = 9000;
constexpr uint32_t kSingleQuad[6] = {0, 1, 2, 0, 2, 3};

// Replaces the block: old contents are dropped, not copied, the new bytes are zero, and pointers
// into the old data dangle.
void Allocate(TMemoryBlock& block, int64_t bytes) {
  block.data = std::make_unique<uint8_t[]>(static_cast<size_t>(bytes));
  block.capacity = static_cast<uint64_t>(bytes);
  block.used = 0;
}

TShader* NewShader() { return gGraphicsSubSystem->CreateShader(); }

}  // namespace

// The body allocates plain memory only; buffers, framebuffers and shaders wait for
// CreateResources. The one entry in targets_ keeps Target() valid from the start, with
// currentTarget_ at 0.
TRenderer::TRenderer(bool nearest, bool fullscreen, bool resizable, bool textureCompression, TSize windowSize)
    : spriteCache_(std::make_unique<TSpriteCache>(*this)),
      targets_(1),
      windowSize_(windowSize),
      textureCompression_(textureCompression),
      nearest_(nearest),
      fullscreenStart_(fullscreen),
      resizable_(resizable) {
  Allocate(scratch_, kScratchBytes);
  Allocate(lightMapA_, kLightMapBytes);
  Allocate(lightMapB_, kLightMapBytes);
  batch_ = std::make_unique<TBatchState>();
  spriteRun_ = std::make_unique<TSpriteRun>();
}

// The body releases the back end's objects itself, because it deletes the back end before the
// members' own destructors run.
TRenderer::~TRenderer() {
  // Quads still held are dropped with the frame.
  if (gGraphicsSubSystem && !spriteRun_->vertices.empty()) gGraphicsSubSystem->CallBeforeNextCommand(nullptr, nullptr);
  gRendererShared.compiledShaders.clear();
  quadIndexBuffer_.reset();
  if (resourcesCreated_) {
    for (auto& buffer : vertexRing_) buffer.reset();
    shaders_.reset();
    singleQuadIndices_.reset();
  }
  stripIndexBuffer_.reset();
  // Emptied so that the next CreateResources sizes it again for its own texture limit.
  gRendererShared.uploadScratch = {};
  for (TRenderTarget& target : targets_) target.framebuffer.reset();
  for (auto& buffer : extraBuffers_) buffer.reset();
  // Cached sprites go while their pages exist, and page textures while the back end does.
  spriteCache_->Clear();
  gAtlas.pages.clear();
  gAtlas.pageSize = 2048;
  delete gGraphicsSubSystem;
  gGraphicsSubSystem = nullptr;
  // Another renderer may have taken the pointer by now and then keeps it.
  if (gRenderer == this) gRenderer = nullptr;
}

bool TRenderer::Init(TSize surfaceSize, TSize& renderSize, TRect& viewport) {
  if (!CreateResources()) {
    LogMessage(kLogError, L"The graphics interface could not be initialised.");
    return false;
  }
  if (gLogLevel > 1)
    LogMessage(kLogInfo, L"Initializing graphics interface. Surface size: %dx%d, render size: %dx%d",
               surfaceSize.width, surfaceSize.height, renderSize.width, renderSize.height);
  SetClearColor(0);
  Resize(surfaceSize, renderSize, viewport);
  return true;
}

// Once it has succeeded, another call changes nothing. The flag is set last, so after a failure
// the other methods still treat the resources as absent.
bool TRenderer::CreateResources() {
  if (resourcesCreated_) return true;
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  if (!backEnd) {
    LogMessage(kLogError, L"There is no graphics back end.");
    return false;
  }
  if (!backEnd->Init()) return false;
  Target().framebuffer.reset(backEnd->CreateFramebuffer());
  for (auto& buffer : extraBuffers_) buffer.reset(backEnd->CreateFramebuffer());
  maxTextureSize_ = backEnd->GetMaxTextureSize();
  gAtlas.pageSize = maxTextureSize_;
  ringIndex_ = 0;
  for (auto& buffer : vertexRing_) buffer.reset(backEnd->CreateBuffer(false, true, kDynamicBufferBytes));
  // Four bytes a texel for a square of the largest side, capped at 4,000,000 bytes, which is
  // 1000x1000.
  if (gRendererShared.uploadScratch.empty()) {
    int64_t side = maxTextureSize_;
    gRendererShared.uploadScratch.resize(side <= 1000 ? static_cast<size_t>(side * side * 4) : 4000000);
  }
  singleQuadIndices_.reset(backEnd->CreateBuffer(true, false, sizeof kSingleQuad));
  singleQuadIndices_->Upload(sizeof kSingleQuad, kSingleQuad);
  EnsureQuadIndices(kPreparedQuads);
  shaders_ = std::make_unique<TBuiltinShaders>();
  TBuiltinShaders& s = *shaders_;
  // Creates the shader objects only; LoadBuiltinShaders reads the containers later, from Resize.
  for (auto* shader : {&s.textured, &s.color, &s.color2, &s.stipple, &s.particles, &s.text, &s.outline, &s.tunnel,
                       &s.commitShift})
    shader->reset(NewShader());
  resourcesCreated_ = true;
  return true;
}

void TRenderer::Resize(TSize surfaceSize, TSize& renderSize, TRect& viewport) {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  if (!backEnd || !resourcesCreated_) return;
  const TSize s = surfaceSize;
  TSize r = renderSize;
  // A zero side would make the ratios meaningless; such a resize is a minimised window.
  if (s.width <= 0 || s.height <= 0 || r.width <= 0 || r.height <= 0) {
    LogMessage(kLogWarning, L"Resize to %dx%d with a render size of %dx%d ignored.", s.width, s.height, r.width,
               r.height);
    return;
  }
  const double a = static_cast<double>(s.height) / s.width;
  const double ratio = static_cast<double>(r.height) / r.width;
  TRect fitted(0, 0, s.width, s.height);
  // A surface taller in shape than the render size gets bars above and below or, unlocked, a
  // higher render size: 800x600 on 1000x1000 gives a 1000x750 viewport at y 125, or an 800x800
  // render size. A wider surface is handled likewise in x: on 1920x1080 the locked viewport is
  // 1440x1080 at x 240. The 64-bit products keep the multiplication from overflowing.
  if (a >= ratio) {
    if (gRendererShared.aspectRatioUnlocked)
      r.height = TruncateToInt(a * r.width);
    else
      fitted.height = static_cast<int>(int64_t{r.height} * s.width / r.width);
  } else {
    if (gRendererShared.aspectRatioUnlocked)
      r.width = TruncateToInt(r.height / a);
    else
      fitted.width = static_cast<int>(int64_t{r.width} * s.height / r.height);
  }
  fitted.x = (s.width - fitted.width) / 2;
  fitted.y = (s.height - fitted.height) / 2;

  TRenderTarget& target = Target();
  // Without usable storage the recorded width becomes 0, so the size comparison further down sees
  // a change even when the render size is the same.
  if (!target.framebuffer || !target.framebuffer->IsValid()) {
    singleQuadIndices_->Upload(sizeof kSingleQuad, kSingleQuad);
    target.textureSize.width = 0;
  }
  viewport = fitted;
  target.viewport = fitted;
  renderSize = r;
  target.renderSize = r;
  backEnd->surfaceWidth = s.width;
  backEnd->surfaceHeight = s.height;
  target.surfaceSize = s;
  const TSize oldTexture = target.textureSize;
  target.textureSize = r;
  if (!(oldTexture == r)) {
    if (r.width > maxTextureSize_ || r.height > maxTextureSize_) {
      LogMessage(kLogWarning, L"Maximum texture size (%dx%d) is too low for widescreen support.", maxTextureSize_,
                 maxTextureSize_);
    } else {
      if (!target.framebuffer || directFrames_)
        target.framebuffer.reset(backEnd->CreateFramebuffer());  // with direct frames, made when needed
      if (!directFrames_) RecreateFramebuffer(*target.framebuffer, r);
      // The extra buffers follow the first target's size; resizing another target leaves them
      // alone.
      if (currentTarget_ == 0)
        for (int k = 0; k < ExtraBufferCount(); ++k) RecreateFramebuffer(*extraBuffers_[k], r);
    }
  }
  LoadBuiltinShaders();
  const TMatrix4 provisional = OrthoMatrix(static_cast<float>(fitted.x), static_cast<float>(fitted.width),
                                           static_cast<float>(fitted.height), static_cast<float>(fitted.y));
  SetShaderProjection(provisional, true);
}

// Reallocates only a block that has grown; its contents are lost, and pointers into it dangle
// afterwards.
void TRenderer::TrimScratchBuffer() {
  if (scratch_.capacity > static_cast<uint64_t>(kScratchBytes)) Allocate(scratch_, kScratchBytes);
}

void TRenderer::RecreateFramebuffer(TFramebuffer& framebuffer, TSize size) {
  framebuffer.CreateWithOptions(nearest_, false, 0, size.width, size.height);
}

// Skips shaders that are already valid, so repeated resizes cost no reload, while one that is
// still invalid is tried again.
void TRenderer::LoadBuiltinShaders() {
  TBuiltinShaders& s = *shaders_;
  const std::pair<TShader*, const char*> files[] = {
      {s.textured.get(), "textured.bin"}, {s.color.get(), "color.bin"},         {s.stipple.get(), "stipple.bin"},
      {s.color2.get(), "color2.bin"},     {s.particles.get(), "particles.bin"}, {s.text.get(), "text.bin"},
      {s.outline.get(), "outline.bin"},   {s.tunnel.get(), "tunnel.bin"}};
  for (const auto& [shader, file] : files)
    if (!shader->IsValid()) shader->LoadFromContainer(file);
}

// The particle shader takes the projection as p_mat, apart from mv_mat and t_mat, which withTunnel
// resets to identity. With withTunnel false, this call leaves those two and the tunnel shader's
// matrix as they were.
void TRenderer::SetShaderProjection(const TMatrix4& projection, bool withTunnel) {
  TBuiltinShaders& s = *shaders_;
  for (TShader* shader : {s.textured.get(), s.color.get(), s.color2.get(), s.stipple.get(), s.text.get(),
                          s.outline.get()})
    shader->SetMat4("mvp_mat", projection.m);
  if (withTunnel) {
    s.tunnel->SetMat4("mvp_mat", projection.m);
    const TMatrix4 identity;
    s.particles->SetMat4("mv_mat", identity.m);
    s.particles->SetMat4("t_mat", identity.m);
  }
  s.particles->SetMat4("p_mat", projection.m);
}

// The count is a shared setting that scripts change; clamping it to 0..8 keeps the loops over
// extraBuffers_ inside the array.
int TRenderer::ExtraBufferCount() const { return std::clamp(gRendererShared.extraBufferCount, 0, kExtraRenderBuffers); }

// Gives storage only to buffers that have none, so those already drawn into keep their contents.
// Does nothing until the target has a size.
void TRenderer::CreateMissingExtraBuffers() {
  const TSize size = Target().textureSize;
  if (size.width <= 0 || size.height <= 0) return;
  for (int k = 0; k < ExtraBufferCount(); ++k)
    if (!extraBuffers_[k]->IsValid()) RecreateFramebuffer(*extraBuffers_[k], size);
}

TFramebuffer* TRenderer::GetExtraRenderBuffer(int32_t number) const {
  if (number < 1 || number > kExtraRenderBuffers) return nullptr;
  return extraBuffers_[number - 1].get();
}

// Advances before returning and wraps from 49 to 0, so a buffer comes round again only after the
// 49 others and recent draws keep their vertices. Null before CreateResources.
TBuffer* TRenderer::NextVertexBuffer() {
  if (!resourcesCreated_) return nullptr;
  ringIndex_ = (ringIndex_ + 1) % kVertexRingSize;
  return vertexRing_[ringIndex_].get();
}

// The index list only grows: smaller requests reuse it, larger ones append and upload the whole
// list again. Quad k uses vertices 4k to 4k + 3, so quad 2 gives 8, 9, 10, 8, 10, 11. The buffer
// is bound even when nothing was added, so that it is current for the caller's draw.
void TRenderer::EnsureQuadIndices(int quads) {
  if (!gGraphicsSubSystem) return;
  if (!quadIndexBuffer_) quadIndexBuffer_.reset(gGraphicsSubSystem->CreateBuffer(true, true, kDynamicBufferBytes));
  const size_t wanted = static_cast<size_t>(std::max(quads, 0)) * 6;
  if (quadIndices_.size() < wanted) {
    for (int32_t k = static_cast<int32_t>(quadIndices_.size() / 6); quadIndices_.size() < wanted; ++k)
      for (int32_t corner : {0, 1, 2, 0, 2, 3}) quadIndices_.push_back(4 * k + corner);
    quadIndexBuffer_->UploadB(static_cast<int>(quadIndices_.size() * sizeof(int32_t)), quadIndices_.data());
  }
  quadIndexBuffer_->Bind();
}

// This getter and the next two dereference shaders_, which exists only after CreateResources.
TShader& TRenderer::GetTexturedShader() { return *shaders_->textured; }
TShader& TRenderer::GetOutlineTextShader() { return *shaders_->outline; }
TShader& TRenderer::GetLcdTextShader() { return *shaders_->text; }

// Spells a strip out as separate triangles: triangle k uses vertices k, k + 1 and k + 2, so two
// triangles give 0, 1, 2, 1, 2, 3. Growth and binding work as in EnsureQuadIndices.
void TRenderer::EnsureStripIndices(int triangles) {
  if (!gGraphicsSubSystem) return;
  if (!stripIndexBuffer_) stripIndexBuffer_.reset(gGraphicsSubSystem->CreateBuffer(true, true, kDynamicBufferBytes));
  const size_t wanted = static_cast<size_t>(std::max(triangles, 0)) * 3;
  if (stripIndices_.size() < wanted) {
    for (int32_t k = static_cast<int32_t>(stripIndices_.size() / 3); stripIndices_.size() < wanted; ++k)
      for (int32_t corner : {0, 1, 2}) stripIndices_.push_back(k + corner);
    stripIndexBuffer_->UploadB(static_cast<int>(stripIndices_.size() * sizeof(int32_t)), stripIndices_.data());
  }
  stripIndexBuffer_->Bind();
}

// The new target has no size until it is made current and Resize runs. Adding may move the
// vector's elements, so references from Target() must not be kept across this call.
int32_t TRenderer::AddRenderTarget() {
  TRenderTarget target;
  if (gGraphicsSubSystem) target.framebuffer.reset(gGraphicsSubSystem->CreateFramebuffer());
  targets_.push_back(std::move(target));
  return static_cast<int32_t>(targets_.size() - 1);
}

// Target() indexes without a check, so a bad index is refused here and the current target stays.
void TRenderer::SetCurrentTarget(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(targets_.size())) {
    LogMessage(kLogWarning, L"There is no render target %d.", index);
    return;
  }
  currentTarget_ = index;
}

// The recorded sizes stay; the next Resize notices the missing framebuffer and treats its storage
// as outdated even at the same render size.
void TRenderer::DeleteTargetFramebuffer() { Target().framebuffer.reset(); }

// Growing allocates exactly n bytes and loses the old contents; a block already large enough is
// returned with its data.
TMemoryBlock& TRenderer::GetLightMapBlock(int64_t n) {
  if (n > 0 && lightMapA_.capacity < static_cast<uint64_t>(n)) Allocate(lightMapA_, n);
  return lightMapA_;
}

// Exchanges the memory, not the members: a reference from GetLightMapBlock still names block A and
// sees the other data afterwards.
void TRenderer::SwapLightMapBlocks() { std::swap(lightMapA_, lightMapB_); }

void TRenderer::GetPixelLayout(bool& redFirst, bool& bottomUp) const {
  redFirst = true;
  bottomUp = false;
}

// Red is the low byte: 0xFF8000 gives red 0, green 128 / 255, about 0.5, and blue 1. The top byte
// is ignored.
void TRenderer::SetClearColor(uint32_t color) {
  for (int channel = 0; channel < 3; ++channel) clearColor_[channel] = ((color >> (8 * channel)) & 0xFF) / 255.0f;
}
