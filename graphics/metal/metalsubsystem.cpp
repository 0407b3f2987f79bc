// The Metal back end's set-up, frames, targets and fixed-function state.
#include "graphics/metal/metalsubsystem.h"

#include "base/log.h"
#include "graphics/metal/metalresources.h"
#include "graphics/metal/metalshader.h"
#include "graphics/metal/metalview.h"
#include "graphics/startupservices.h"
#include "platform/metal/sysctl.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Darwin 18 is iOS 12, the first system the back end's Metal calls all exist on.
constexpr int kFirstDarwinMajor = 18;
// A scissor origin below 0 or above this counts as 0 rather than being clamped to the limit.
constexpr int kScissorLimit = 100000;

// Translates the engine's blend number; one that no case names gives Zero.
mtl::BlendFactor MetalBlendFactor(int number) {
  switch (BlendFactorFromNumber(number)) {
    case kBlendOne: return mtl::BlendFactor::One;
    case kBlendSrcColor: return mtl::BlendFactor::SourceColor;
    case kBlendOneMinusSrcColor: return mtl::BlendFactor::OneMinusSourceColor;
    case kBlendSrcAlpha: return mtl::BlendFactor::SourceAlpha;
    case kBlendOneMinusSrcAlpha: return mtl::BlendFactor::OneMinusSourceAlpha;
    case kBlendDstAlpha: return mtl::BlendFactor::DestinationAlpha;
    case kBlendOneMinusDstAlpha: return mtl::BlendFactor::OneMinusDestinationAlpha;
    case kBlendDstColor: return mtl::BlendFactor::DestinationColor;
    case kBlendOneMinusDstColor: return mtl::BlendFactor::OneMinusDestinationColor;
    case kBlendSrcAlphaSaturate: return mtl::BlendFactor::SourceAlphaSaturated;
    default: return mtl::BlendFactor::Zero;
  }
}

// Clamps first, then cuts off the fraction: 0.5 becomes 127 and 1.5 becomes 255.
uint8_t ChannelByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

}  // namespace

TGraphicsSubSystemMetal::TGraphicsSubSystemMetal() : state_(std::make_shared<TMetalState>()) {
  upsideDown = true;
  // OrthoMatrix reads this flag and the next; with both off it returns its plain projection.
  flipClipY = false;
  halfPixelOffset = false;
  multisampledTargets = true;
}

TFramebuffer* TGraphicsSubSystemMetal::CreateFramebuffer() { return new TFramebufferMetal(state_); }
TTexture* TGraphicsSubSystemMetal::CreateTexture() { return new TTextureMetal(state_); }
TShader* TGraphicsSubSystemMetal::CreateShader() { return new TShaderMetal(state_); }
// Only the index flag is passed on; the dynamic hint and the size are not used.
TBuffer* TGraphicsSubSystemMetal::CreateBuffer(bool isIndex, bool, int) { return new TBufferMetal(state_, isIndex); }
TFramebuffer* TGraphicsSubSystemMetal::GetCurrentFramebuffer() { return state_->framebuffer; }

bool TGraphicsSubSystemMetal::ReadOsVersion() {
  TMetalState& s = *state_;
  if (s.osMajor == 0) {
    // Marks the version as tried before asking, so a failure is not repeated on later calls, and
    // -1 compares as too old.
    s.osMajor = s.osMinor = s.osPatch = -1;
    char release[256] = {};
    // One byte is held back so the text always ends in a zero for sscanf. A release of "20.3.0"
    // gives 20, 3 and 0, and 20 passes the test against 18.
    size_t length = sizeof release - 1;
    if (mtl::SysctlByName("kern.osrelease", release, &length) == 0)
      std::sscanf(release, "%hd.%hd.%hd", &s.osMajor, &s.osMinor, &s.osPatch);
  }
  return s.osMajor >= kFirstDarwinMajor;
}

bool TGraphicsSubSystemMetal::Init() {
  TMetalState& s = *state_;
  // The device is stored only after the checks below have passed, so it doubles as the sign that
  // set-up is done: a second call returns at once, and one after a failure tries again.
  if (s.device) return true;
  if (!ReadOsVersion()) return false;
  std::shared_ptr<mtl::UIWindow> window = mtl::UIKitWindowOf(MainWindow);
  std::shared_ptr<mtl::UIView> root = window ? window->rootViewController.view : nullptr;
  if (!root) return false;
  auto view = std::make_shared<MetalView>();
  view->InitWithFrame(root->frame);
  root->AddSubview(view);
  view->userInteractionEnabled = false;
  if (!view->metalLayer->device) return false;
  view->UpdateDrawableSize(*this);
  s.view = view;
  s.device = view->metalLayer->device;
  double scale = window->screenNativeScale;
  // Replaces the surface size UpdateDrawableSize has just set, this time from the frame and the
  // window's native scale. Fractions are cut off: 414 points at 2.608 give 1079 pixels.
  surfaceWidth = static_cast<int32_t>(view->frame.width * static_cast<float>(scale));
  surfaceHeight = static_cast<int32_t>(view->frame.height * static_cast<float>(scale));
  s.queue = s.device->NewCommandQueue();
  s.EnsureRing();
  return true;
}

void TGraphicsSubSystemMetal::BeginFrame() {
  TMetalState& s = *state_;
  if (!s.queue) return;
  // Offsets from the last frame are dropped, because the ring guards data by the frame that copied
  // it and may overwrite older bytes. An offset of -1 makes the next draw copy the buffer afresh,
  // and later draws in the frame share that copy.
  for (TShaderMetal* shader : s.shaders) shader->MarkStale();
  for (TBufferMetal* buffer : s.buffers) buffer->ringOffset = -1;
  // An encoder belongs to the command buffer that made it, so it is ended before that buffer is
  // replaced.
  s.EndPass();
  s.commandBuffer = s.queue->NewCommandBuffer();
  // May block until an older frame is finished; it comes before any draw so that the frame's start
  // in the ring is set ahead of its copies.
  s.StartFrameInRing();
  s.drawable = s.view->metalLayer->NextDrawable();
  // In the background the layer gives none for a while: one line when that starts.
  if (!s.drawable && hadDrawable_) LogMessage(kLogWarning, L"Metal: the layer gave no drawable; frames show nothing");
  hadDrawable_ = s.drawable != nullptr;
  // Every frame starts on the screen. No pass is open at this point, so none has to be ended.
  s.framebuffer = nullptr;
}

// The order matters: Metal wants encoding ended before a commit, and the present has to be
// scheduled before it too. Without a drawable the commands are still committed, so drawing into
// framebuffers is not lost.
void TGraphicsSubSystemMetal::EndFrame() {
  TMetalState& s = *state_;
  if (!s.commandBuffer) return;
  s.EndPass();
  if (s.drawable) s.commandBuffer->PresentDrawable(*s.drawable);
  s.CommitFrame();
  s.queue->InsertDebugCaptureBoundary();
  // With no command buffer OpenPass refuses, so draws between frames are skipped. Letting go of
  // the drawable matters as well, since a layer has only a few to hand out.
  s.commandBuffer.reset();
  s.drawable.reset();
}

void TGraphicsSubSystemMetal::SetVertexAttribute(int, int, int stride, int, int) { vertexStride_ = stride; }
void TGraphicsSubSystemMetal::SetVertexLayout(const TVertexAttribute& a) { vertexStride_ = a.stride; }
void TGraphicsSubSystemMetal::SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute&) {
  vertexStride_ = a.stride;
}
void TGraphicsSubSystemMetal::SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute&,
                                              const TVertexAttribute&) {
  vertexStride_ = a.stride;
}

void TGraphicsSubSystemMetal::DrawTriangles(int first, int count) {
  if (PrepareDraw()) state_->encoder->DrawPrimitives(mtl::PrimitiveType::Triangle, first, count);
}

void TGraphicsSubSystemMetal::DrawLines(int first, int count) {
  if (PrepareDraw()) state_->encoder->DrawPrimitives(mtl::PrimitiveType::Line, first, count);
}

// Draws with 32-bit indices taken from the ring. PrepareDraw runs first because it opens the pass
// the draw is encoded into; the indices are then copied unless an earlier draw this frame did so.
void TGraphicsSubSystemMetal::DrawIndexedTriangles(int firstIndex, int count) {
  if (count == 0) return;
  if (!state_->indexBuffer) {
    LogMessage(kLogError, L"Metal: an indexed draw without an index buffer skipped");
    return;
  }
  if (!PrepareDraw()) return;
  TBufferMetal& indices = *state_->indexBuffer;
  if (indices.ringOffset < 0)
    indices.ringOffset = state_->CopyToRing(indices.Bytes().data(), static_cast<int32_t>(indices.Bytes().size()));
  if (indices.ringOffset < 0) return;
  state_->encoder->DrawIndexedPrimitives(mtl::PrimitiveType::Triangle, count, *state_->ringBuffer,
                                         static_cast<size_t>(indices.ringOffset) + static_cast<size_t>(firstIndex) * 4);
}

void TGraphicsSubSystemMetal::BindScreenFramebuffer() {
  // When the screen is already the target the open pass goes on, which spares a needless store and
  // load.
  if (!state_->framebuffer) return;
  state_->framebuffer = nullptr;
  // Ending the pass is what makes the next draw open one on the screen; OpenPass would otherwise
  // keep the encoder of the old target.
  state_->EndPass();
}

void TGraphicsSubSystemMetal::UnbindTextureUnit(int unit) {
  if (unit >= 0 && unit < kMetalTextureUnits) state_->units[unit] = TMetalTextureUnit();
}

void TGraphicsSubSystemMetal::SetClearColor(float r, float g, float b, float a) {
  clearColor_[0] = ChannelByte(a);
  clearColor_[1] = ChannelByte(r);
  clearColor_[2] = ChannelByte(g);
  clearColor_[3] = ChannelByte(b);
}

// Nothing is encoded here; OpenPass acts on the flag. The depth argument is not used, as a target
// with depth gets the same load action for depth as for colour.
void TGraphicsSubSystemMetal::Clear(bool) { state_->clearPending = true; }

void TGraphicsSubSystemMetal::SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) {
  // The factors are part of the key in PipelineFor, so a change takes effect at the next draw and
  // needs no new pass.
  mtl::BlendFactor* blend = state_->blend;
  blend[0] = MetalBlendFactor(src);
  blend[1] = MetalBlendFactor(dst);
  // The marker in the source alpha decides for both alpha factors; the destination alpha is then
  // ignored.
  bool sameAsColor = srcAlpha == kBlendSameAsColor;
  blend[2] = sameAsColor ? blend[0] : MetalBlendFactor(srcAlpha);
  blend[3] = sameAsColor ? blend[1] : MetalBlendFactor(dstAlpha);
}

// Writes tightly packed RGB, three bytes a pixel, so the destination must hold width * height * 3
// bytes. A rectangle not wholly inside the source is refused, not trimmed.
bool TGraphicsSubSystemMetal::ReadPixels(int x, int y, int width, int height, void* destination) {
  TMetalState& s = *state_;
  // A multisampled target's samples are the GPU's alone; its resolved copy is read instead.
  TFramebufferMetal* source =
      s.framebuffer && !s.framebuffer->IsMultisampled() ? s.framebuffer : s.readBackFramebuffer;
  if (!source || !source->ColorTexture() || !destination) return false;
  // Subtracting the width from the source's size, rather than adding it to x, keeps a huge x from
  // overflowing the sum.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x > source->GetWidth() - width ||
      y > source->GetHeight() - height)
    return false;
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<unsigned char> bgra(row * static_cast<size_t>(height));
  source->ColorTexture()->GetBytes(bgra.data(), width * 4, x, y, width, height, 0);
  auto* rgb = static_cast<unsigned char*>(destination);
  for (int r = 0; r < height; ++r) {
    // Rows come out in reverse order: with a height of 3, the first row written is row 2 of the
    // copy and the last is row 0.
    const unsigned char* line = &bgra[row * static_cast<size_t>(height - 1 - r)];
    for (int i = 0; i < width; ++i, rgb += 3) {
      // The texture's bytes run blue, green, red, alpha; red and blue change places and alpha is
      // dropped.
      rgb[0] = line[i * 4 + 2];
      rgb[1] = line[i * 4 + 1];
      rgb[2] = line[i * 4 + 0];
    }
  }
  return true;
}

void TGraphicsSubSystemMetal::SetSurfaceSize(int width, int height) {
  surfaceWidth = width;
  surfaceHeight = height;
}

void TGraphicsSubSystemMetal::TargetSize(int& width, int& height) const {
  width = state_->framebuffer ? state_->framebuffer->GetWidth() : surfaceWidth;
  height = state_->framebuffer ? state_->framebuffer->GetHeight() : surfaceHeight;
}

// Takes a rectangle whose origin is at the bottom left. It goes straight to the open pass's
// encoder and is not stored, so it applies to that pass alone.
void TGraphicsSubSystemMetal::EnableScissor(int x, int y, int width, int height) {
  int left = x >= 0 && x <= kScissorLimit ? x : 0;
  int bottom = y >= 0 && y <= kScissorLimit ? y : 0;
  int targetWidth = 0, targetHeight = 0;
  TargetSize(targetWidth, targetHeight);
  // Trimmed to the target but never below 1, even when the origin lies outside and the room left
  // is negative.
  int w = std::max(std::min(width, targetWidth - left), 1);
  int h = std::max(std::min(height, targetHeight - bottom), 1);
  if (!state_->encoder) return;
  // Metal's rectangle must lie inside the target, with its origin at the top left.
  int top = std::max(targetHeight - bottom - h, 0);
  // On a target 800 wide, a left of 900 with a width of 100 was cut to a width of 1 above; here it
  // moves to 799, which leaves one column inside the target.
  left = std::min(left, std::max(targetWidth - 1, 0));
  w = std::min(w, std::max(targetWidth - left, 1));
  h = std::min(h, std::max(targetHeight - top, 1));
  state_->encoder->SetScissorRect({left, top, w, h});
}

void TGraphicsSubSystemMetal::DisableScissor() {
  if (!state_->encoder) return;
  int width = 0, height = 0;
  TargetSize(width, height);
  // The whole target is also what a new Metal pass starts with.
  state_->encoder->SetScissorRect({0, 0, width, height});
}

std::string TGraphicsSubSystemMetal::GetDescription() {
  return state_->device ? state_->device->DeviceName() : std::string();
}

// Gets everything ready on the encoder in the order the checks allow. After true, the encoder and
// ring buffer exist and the caller may issue its draw; after false it must not.
bool TGraphicsSubSystemMetal::PrepareDraw() {
  TMetalState& s = *state_;
  TShaderMetal* shader = s.shader;
  if (!shader || !shader->IsValid() || !s.vertexBuffer) {
    if (!reportedSkippedDraw_)
      LogMessage(kLogWarning, L"Metal: a draw without a loaded shader or a vertex buffer skipped (reported once)");
    reportedSkippedDraw_ = true;
    return false;
  }
  if (!s.device) return false;
  // Asked for before the pass is opened, so a refused pipeline neither starts a pass nor uses up a
  // pending clear.
  std::shared_ptr<mtl::RenderPipelineState> pipeline =
      s.PipelineFor(shader->VertexFunction(), shader->FragmentFunction());
  if (!pipeline || !s.OpenPass()) return false;
  const mtl::RenderCommandEncoder& encoder = *s.encoder;
  for (int unit = 0; unit < kMetalTextureUnits; ++unit) {
    const TMetalTextureUnit& bound = s.units[unit];
    if (bound.texture && bound.texture->Texture()) {
      encoder.SetFragmentTexture(*bound.texture->Texture(), unit);
      encoder.SetFragmentSamplerState(*bound.texture->Sampler(), unit);
    }
    // Comes after the plain texture, so a unit with both ends up with the framebuffer's. If that
    // has no texture or sampler yet, the plain texture's binding stands.
    if (!bound.framebuffer) continue;
    const auto& texture = bound.useDepth ? bound.framebuffer->DepthTexture() : bound.framebuffer->ColorTexture();
    const auto& sampler = bound.useDepth ? bound.framebuffer->DepthSampler() : bound.framebuffer->ColorSampler();
    if (!texture || !sampler) continue;
    encoder.SetFragmentTexture(*texture, unit);
    encoder.SetFragmentSamplerState(*sampler, unit);
  }
  if (s.culling) encoder.SetCullMode(mtl::CullMode::Back);
  if (s.depthTest) encoder.SetDepthStencilState(*s.DepthTestState());
  encoder.SetRenderPipelineState(*pipeline);
  TBufferMetal& vertices = *s.vertexBuffer;
  // Copied at the first draw of the frame that uses the buffer; BeginFrame sets the offset back to
  // -1.
  if (vertices.ringOffset < 0)
    vertices.ringOffset = s.CopyToRing(vertices.Bytes().data(), static_cast<int32_t>(vertices.Bytes().size()));
  int32_t vertexConstants = 0, fragmentConstants = 0;
  if (vertices.ringOffset < 0 || !shader->CopyConstants(vertexConstants, fragmentConstants)) return false;
  // Slot 0 holds the vertices, slot 1 the vertex constants and slot 2 the fragment constants. All
  // three are offsets into the one ring buffer, and the shader functions must use the same
  // numbers.
  encoder.SetVertexBuffer(*s.ringBuffer, static_cast<size_t>(vertices.ringOffset), 0);
  encoder.SetVertexBuffer(*s.ringBuffer, static_cast<size_t>(vertexConstants), 1);
  encoder.SetFragmentBuffer(*s.ringBuffer, static_cast<size_t>(fragmentConstants), 2);
  return true;
}
