// The renderer's frame: begin and end, projections, scene transitions and composition passes.
#include "base/easing.h"
#include "base/log.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/orthomatrix.h"
#include "graphics/renderer.h"
#include "graphics/renderershaders.h"

#include <algorithm>

namespace {

// Extra render buffers 1 and 2 hold the old and the new scene of a transition.
constexpr int kOldScene = 1;
// Buffer numbers count from one, since 0 means the main render target; extraBuffers_ is indexed
// with the number minus one.
constexpr int kNewScene = 2;

float ToFloat(int value) { return static_cast<float>(value); }

}  // namespace

// Can be called several times before Present. The first call opens the back end's frame and
// decides whether it goes straight to the screen; later ones redirect drawing to another target,
// such as the two scenes of a transition. Every call that gets past the resource check clears its
// target and resets blending and the view offset.
void TRenderer::BeginFrame(bool clear, int32_t target) {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  if (!backEnd || !resourcesCreated_) return;
  if (target < 0 || target > kExtraRenderBuffers) {
    LogMessage(kLogWarning, L"There is no extra render buffer %d; the frame draws into the render target.", target);
    target = 0;
  }
  const bool first = !frameBegun_;
  if (first) {
    backEnd->BeginFrame();
    // Each frame takes the same ring buffers, so a frame that repeats the last one is seen as such.
    ringIndex_ = 0;
  }
  screenProjection_ = false;
  gRendererShared.depth = 0.0f;
  // The count never shrinks here, so it must be raised before the missing buffers are created, or
  // extraBuffers_ would have no entry for target.
  gRendererShared.extraBufferCount = std::max(gRendererShared.extraBufferCount, target);
  CreateMissingExtraBuffers();
  // Later targets of the frame (transition scenes, layers after a shader boundary) are composed
  // onto the whole screen as before.
  if (direct_) backEnd->SetScreenArea(0, 0, 0, 0);
  // A later call cannot turn direct drawing on, because earlier content may already be in the
  // render target.
  direct_ = first && target == 0 && CanDrawDirect();
  if (direct_) {
    const TRect view = Target().viewport;
    const TSize surface = Target().surfaceSize;
    // A viewport covering the whole surface needs no restriction. Otherwise the back end has to
    // accept the area, and if it refuses, the frame goes through the render target.
    direct_ = view == TRect(0, 0, surface.width, surface.height) ||
              backEnd->SetScreenArea(view.x, view.y, view.width, view.height);
  }
  // Fixed by the first call for the whole frame. ReadFrame uses it to choose where to read from,
  // and Present to decide whether queued shots can run.
  if (first) targetHoldsFrame_ = !direct_;
  frameBegun_ = true;
  TFramebuffer* destination = direct_ ? nullptr : TargetFramebuffer();
  if (target != 0) {
    // Tells EndFrame that there are scenes to blend with a transition.
    extraBufferDrawn_ = true;
    destination = extraBuffers_[target - 1].get();
  }
  if (destination)
    destination->Bind();
  else
    backEnd->BindScreenFramebuffer();
  // On the screen the clear colour also fills the bars beside the render area.
  if (clear || direct_)
    backEnd->SetClearColor(clearColor_[0], clearColor_[1], clearColor_[2], 0.0f);
  else
    backEnd->SetClearColor(0, 0, 0, 0);
  // Must follow the binding and the clear colour above, as it acts on whichever target is bound.
  backEnd->Clear(false);
  backEnd->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOne);
  SetViewOffset(0, 0);
  ProcessRescaledUploads();
}

// Rebuilds the projection from scratch, so offsets replace one another rather than add up, and (0,
// 0) restores the plain view.
void TRenderer::SetViewOffset(float dx, float dy) {
  if (!resourcesCreated_) return;
  viewOffset_ = TFloatPoint{dx, dy};
  const TRenderTarget& target = Target();
  // BeginFrame clears screenProjection_, so the render target's texture size applies until
  // SetScreenProjection is called.
  const TSize size = screenProjection_ ? target.surfaceSize : target.textureSize;
  TMatrix4 p = OrthoMatrix(0, ToFloat(size.width), ToFloat(size.height), 0);
  // In the projection's own pixels: on the screen of a letterboxed game those are not the
  // render target's.
  const float width = ToFloat(std::max(size.width, 1));
  // The lower limit of 1 avoids dividing by zero while a size is still empty.
  const float height = ToFloat(std::max(size.height, 1));
  // Clip space is 2 units wide, so a pixel is 2 / width: an offset of 64 at width 1280 adds 0.1.
  // The y offset is subtracted because pixel rows grow downwards and clip y upwards, unless the
  // back end flips it.
  p.m[12] += 2 * dx / width;
  if (gGraphicsSubSystem && gGraphicsSubSystem->flipClipY)
    p.m[13] += 2 * dy / height;
  else
    p.m[13] -= 2 * dy / height;
  projection_ = p;
  SetShaderProjection(p, false);
}

// Switches the built-in shaders to surface pixels, without the current view offset. A later
// SetViewOffset keeps working in surface pixels until BeginFrame or EndFrame clears the flag.
void TRenderer::SetScreenProjection() {
  if (!resourcesCreated_) return;
  const TSize surface = Target().surfaceSize;
  projection_ = OrthoMatrix(0, ToFloat(surface.width), ToFloat(surface.height), 0);
  TBuiltinShaders& s = *shaders_;
  for (TShader* shader : {s.textured.get(), s.color.get(), s.color2.get(), s.text.get(), s.outline.get()})
    shader->SetMat4("mvp_mat", projection_.m);
  screenProjection_ = true;
}

// Direct drawing skips composition, so it is allowed when composition would merely copy the
// picture unscaled. A queued frame shot rules it out, since shots need the frame in the render
// target.
bool TRenderer::CanDrawDirect() const {
  if (!directFrames_ || currentTarget_ != 0 || !pendingShots_.empty()) return false;
  const TRenderTarget& target = Target();
  // The composition would scale the picture; that is left to it.
  if (target.renderSize != TSize(target.viewport.width, target.viewport.height)) return false;
  const auto& lists = gRendererShared.passLists;
  // An empty list counts as plain, because Compose would fill it with the default pass.
  if (lists.empty() || lists.front().empty()) return true;
  const std::vector<TRenderPass>& passes = lists.front();
  const TRenderPass& pass = passes.front();
  const TRenderPass& plain = kDefaultRenderPass;
  // One changed field is enough to refuse, as drawing straight to the screen would lose that
  // pass's effect.
  return passes.size() == 1 && pass.source == plain.source && pass.target == plain.target &&
         pass.shader == plain.shader && pass.comp_src == plain.comp_src && pass.comp_dst == plain.comp_dst &&
         pass.clear == plain.clear;
}

void TRenderer::SetDirectFrames(bool on) {
  directFrames_ = on;
  // Most frames no longer need the render target: its storage goes until one does.
  TRenderTarget& target = Target();
  // The new framebuffer object has no storage yet; TargetFramebuffer supplies it when a frame next
  // needs the render target.
  if (on && gGraphicsSubSystem && target.framebuffer && target.framebuffer->IsValid())
    target.framebuffer.reset(gGraphicsSubSystem->CreateFramebuffer());
}

// Creates the storage on first need. With an empty size or one above the texture limit the
// framebuffer is returned still invalid, and the result is null if there is none, so callers check
// before use.
TFramebuffer* TRenderer::TargetFramebuffer() {
  TRenderTarget& target = Target();
  const TSize size = target.textureSize;
  if (target.framebuffer && !target.framebuffer->IsValid() && size.width > 0 && size.height > 0 &&
      size.width <= maxTextureSize_ && size.height <= maxTextureSize_)
    RecreateFramebuffer(*target.framebuffer, size);
  return target.framebuffer.get();
}

// Returns to the main destination of the current frame, screen or render target. It does not go
// back to an extra render buffer.
void TRenderer::BindFrameDestination() {
  if (!gGraphicsSubSystem) return;
  TFramebuffer* target = direct_ ? nullptr : TargetFramebuffer();
  if (target)
    target->Bind();
  else
    gGraphicsSubSystem->BindScreenFramebuffer();
}

// Copies the frame as RGBA from wherever it was drawn and then restores the previous binding. The
// outputs are meaningful just when it returns true, as size and rgba may have been changed before
// a failure.
bool TRenderer::ReadFrame(std::vector<uint8_t>& rgba, TSize& size) {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  if (!backEnd || IsFrameGone()) return false;
  TFramebuffer* previous = backEnd->GetCurrentFramebuffer();
  bool read = false;
  if (!targetHoldsFrame_) {
    const TRect view = Target().viewport;
    size = TSize(view.width, view.height);
    const size_t pixels = static_cast<size_t>(size.width) * static_cast<size_t>(size.height);
    std::vector<uint8_t> rgb(pixels * 3);
    backEnd->BindScreenFramebuffer();
    // Screen reads count rows from the bottom. On a surface 1080 high, a view at y 20 with height
    // 1000 starts at row 60.
    const int bottom = Target().surfaceSize.height - view.y - view.height;
    read = size.width > 0 && size.height > 0 && backEnd->ReadPixels(view.x, bottom, size.width, size.height, rgb.data());
    rgba.resize(pixels * 4);
    // The screen is read as three bytes per pixel, so an opaque alpha is added to match the render
    // target's format. A failed read skips the loop.
    for (size_t i = 0; read && i < pixels; ++i) {
      std::copy_n(&rgb[i * 3], 3, &rgba[i * 4]);
      rgba[i * 4 + 3] = 255;
    }
  } else if (TFramebuffer* frame = TargetFramebuffer();
             frame && frame->IsValid() && frame->GetWidth() > 0 && frame->GetHeight() > 0) {
    size = TSize(frame->GetWidth(), frame->GetHeight());
    rgba.resize(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    frame->Bind();
    frame->ReadPixels(rgba.data());
    read = true;
  }
  if (previous)
    previous->Bind();
  else
    backEnd->BindScreenFramebuffer();
  return read;
}

// Queuing a shot keeps the next frame off the direct path. If the frame in progress is already
// direct, the shot waits for the one after it.
void TRenderer::ShootNextFrame(TFrameShot shoot, const TString& path) { pendingShots_.push_back({shoot, path}); }

void TRenderer::RunFrameShots() {
  // Taken out of the member first, so a shot that queues another one adds it for a later frame and
  // does not disturb this loop.
  const std::vector<TPendingShot> shots = std::move(pendingShots_);
  pendingShots_.clear();
  for (const TPendingShot& shot : shots) shot.shoot(shot.path);
}

void TRenderer::Present() {
  // Has to run before EndFrame hands the frame over, while the render target still holds the
  // picture.
  if (frameBegun_ && targetHoldsFrame_ && !pendingShots_.empty()) RunFrameShots();
  composed_ = false;
  if (gGraphicsSubSystem) gGraphicsSubSystem->EndFrame();
  // Makes the next BeginFrame count as the first of a new frame.
  frameBegun_ = false;
}

// Writes 16 floats, four corners of x, y, u, v, clockwise from the top left. The caller chooses
// the direction of v by swapping vTop and vBottom.
void TRenderer::QuadVertices(const TRect& rect, float u1, float vTop, float vBottom, float* out) {
  const float x0 = ToFloat(rect.x), y0 = ToFloat(rect.y);
  const float x1 = ToFloat(rect.x + rect.width), y1 = ToFloat(rect.y + rect.height);
  const float quad[16] = {x0, y0, 0, vTop, x1, y0, u1, vTop, x1, y1, u1, vBottom, x0, y1, 0, vBottom};
  std::copy(quad, quad + 16, out);
}

// Expects 16 floats per quad, as QuadVertices writes them, and uniforms and textures already set.
void TRenderer::DrawQuad(TShader& shader, const float* vertices, int quads) {
  TBuffer* buffer = NextVertexBuffer();
  if (!buffer) return;
  buffer->Upload(quads * 16 * static_cast<int>(sizeof(float)), vertices);
  const TVertexAttribute position{shader.GetAttributeLocation("position"), 0, 16, 2, 4, true};
  // A shader that does not use uv reports a negative location, and the attribute is then left out.
  const int uv = shader.GetAttributeLocation("uv");
  if (uv >= 0)
    gGraphicsSubSystem->SetVertexLayout(position, TVertexAttribute{uv, 8, 16, 2, 4, true});
  else
    gGraphicsSubSystem->SetVertexLayout(position);
  if (quads == 1)
    singleQuadIndices_->Bind();
  else
    EnsureQuadIndices(quads);
  gGraphicsSubSystem->DrawIndexedTriangles(0, 6 * quads);
}

// Brings the frame together. With extra buffers drawn, the transition quad comes first; with
// compose set, the pass list then carries the render target to the screen. Without either, a
// single default pass does the copy. A direct frame skips that copy.
void TRenderer::EndFrame(bool present, bool compose) {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  if (!backEnd || !resourcesCreated_) return;
  screenProjection_ = false;
  shaders_->textured->Use();
  shaders_->textured->SetFloat("depth", 0.0f);
  singleQuadIndices_->Bind();
  if (extraBufferDrawn_) {
    // Without composition nothing would carry the quad onwards, so it is drawn on the screen
    // itself. Otherwise it goes into the target bound at this point.
    if (!compose) backEnd->BindScreenFramebuffer();
    DrawTransitionQuad();
  }
  if (compose || !extraBufferDrawn_) {
    if (compose) composed_ = true;
    // What went straight to the screen is there already.
    if (!direct_) Compose(compose);
  }
  if (direct_) {
    // Lifts the restriction to the viewport set in BeginFrame, so later screen drawing uses the
    // full surface.
    backEnd->SetScreenArea(0, 0, 0, 0);
    backEnd->BindScreenFramebuffer();
  }
  direct_ = false;
  extraBufferDrawn_ = false;
  // Transitions and passes set blend modes of their own; this returns to the premultiplied one.
  backEnd->SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, kBlendSameAsColor, kBlendSameAsColor);
  if (present) Present();
}

// Uses the first centre up to half way and the second from 0.5 on, if it is set. An x of -1 means
// unset, and with neither usable the middle is taken: (640, 360) for a 1280 by 720 picture.
TPoint TRenderer::TunnelCentre() const {
  TPoint centre = tunnelCentreA_;
  if (transitionProgress_ >= 0.5f && tunnelCentreB_.x != -1) centre = tunnelCentreB_;
  if (centre.x == -1) {
    const TSize render = Target().renderSize;
    centre = TPoint(render.width / 2, render.height / 2);
  }
  return centre;
}

void TRenderer::DrawTransitionQuad() {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  const TRenderTarget& target = Target();
  // No current framebuffer means the screen. That decides both the projection and the area: the
  // whole picture in a target, the viewport on the screen.
  const bool inTarget = backEnd->GetCurrentFramebuffer() != nullptr;
  const TSize render = target.renderSize;
  const float textureWidth = ToFloat(std::max(target.textureSize.width, 1));
  const float textureHeight = ToFloat(std::max(target.textureSize.height, 1));
  const TMatrix4 mvp = inTarget ? OrthoMatrix(0, ToFloat(render.width), ToFloat(render.height), 0)
                                : OrthoMatrix(0, ToFloat(target.surfaceSize.width), ToFloat(target.surfaceSize.height), 0);
  const TRect area = inTarget ? TRect(0, 0, render.width, render.height) : target.viewport;
  // The picture may fill just part of its texture: 1280 by 720 in 2048 by 1024 gives u up to 0.625
  // and v up to 0.703125.
  const float u1 = render.width / textureWidth;
  const float vExtent = render.height / textureHeight;
  float vertices[16];
  if (backEnd->upsideDown)
    QuadVertices(area, u1, 0, vExtent, vertices);
  else
    QuadVertices(area, u1, vExtent, 0, vertices);

  TFramebuffer& oldScene = *extraBuffers_[kOldScene - 1];
  TFramebuffer& newScene = *extraBuffers_[kNewScene - 1];
  const float progress = transitionProgress_;
  TBuiltinShaders& s = *shaders_;
  switch (transitionMode_) {
    case kTransitionCrossfade: {
      TShader& shader = *s.textured;
      shader.SetMat4("mvp_mat", mvp.m);
      shader.SetInt("texel", 0);
      // The old scene is laid down at full strength and the new one over it with alpha equal to
      // progress, which gives old * (1 - progress) + new * progress.
      oldScene.BindColorTexture(0);
      shader.SetVec4("color", 1, 1, 1, 1);
      DrawQuad(shader, vertices);
      // Alpha blends as coverage, so that an opaque old scene keeps the frame opaque.
      backEnd->SetBlendMode(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha);
      newScene.BindColorTexture(0);
      shader.SetVec4("color", 1, 1, 1, progress);
      DrawQuad(shader, vertices);
      break;
    }
    case kTransitionShift:
    case kTransitionShiftBack: {
      // Loaded on first use, so games without this transition do not pay for it.
      if (!s.commitShift->IsValid()) s.commitShift->LoadFromContainer("commitShift.bin");
      TShader& shader = *s.commitShift;
      const bool forward = transitionMode_ == kTransitionShift;
      shader.SetMat4("mvp_mat", mvp.m);
      shader.SetInt("texel", 0);
      shader.SetInt("texel2", 1);
      shader.SetVec4("color", 1, 1, 1, 1);
      // Shifting back is the forward shift played in reverse with the scenes swapped: progress
      // 0.25 is drawn as 0.75.
      shader.SetFloat("progress", forward ? progress : 1 - progress);
      (forward ? oldScene : newScene).BindColorTexture(0);
      (forward ? newScene : oldScene).BindColorTexture(1);
      DrawQuad(shader, vertices);
      break;
    }
    case kTransitionTunnel:
    case kTransitionTunnel2: {
      TShader& shader = *s.tunnel;
      oldScene.BindColorTexture(0);
      newScene.BindColorTexture(1);
      shader.SetInt("composite", 0);
      shader.SetInt("tex2", 1);
      shader.SetFloat("progress", progress);
      shader.SetMat4("mvp_mat", mvp.m);
      shader.SetFloat("width", ToFloat(render.width));
      // A negative width selects one per cent of the picture, 12.8 for 1280.
      const float blur = tunnelBlurWidth_ < 0 ? render.width * 0.01f : ToFloat(tunnelBlurWidth_);
      shader.SetFloat("blurWidth", blur);
      const TPoint centre = TunnelCentre();
      shader.SetVec2("center", ToFloat(centre.x), ToFloat(centre.y));
      shader.BindTextures();
      DrawQuad(shader, vertices);
      break;
    }
    case kTransitionCustom: {
      const int index = gRendererShared.customTransitionShader;
      // The shader number counts from one. A number out of range, or a shader that is not valid,
      // draws no quad at all.
      if (index < 1 || index > static_cast<int>(gRendererShared.compiledShaders.size())) break;
      TShader* shader = gRendererShared.compiledShaders[index - 1].get();
      if (!shader || !shader->IsValid()) break;
      oldScene.BindColorTexture(0);
      newScene.BindColorTexture(1);
      shader->SetInt("composite", 0);
      shader->SetInt("tex2", 1);
      shader->SetFloat("progress", progress);
      shader->SetMat4("mvp_mat", mvp.m);
      shader->BindTextures();
      DrawQuad(*shader, vertices);
      break;
    }
    default:
      break;
  }
}

// Runs the first pass list, or one default pass when compose is false. It sets the textured
// shader's colour and sampler here, and RunPass relies on them.
void TRenderer::Compose(bool compose) {
  const TRenderTarget& target = Target();
  TShader& textured = *shaders_->textured;
  const TMatrix4 screen = OrthoMatrix(0, ToFloat(target.surfaceSize.width), ToFloat(target.surfaceSize.height), 0);
  textured.SetMat4("mvp_mat", screen.m);
  textured.SetVec4("color", 1, 1, 1, 1);
  textured.SetInt("texel", 0);
  CreateMissingExtraBuffers();
  auto& lists = gRendererShared.passLists;
  // Filling in the default pass guarantees that the loop below has at least one pass to run.
  if (lists.empty()) lists.emplace_back();
  if (lists.front().empty()) lists.front().push_back(kDefaultRenderPass);
  if (!compose) {
    RunPass(kDefaultRenderPass, 0, false);
    return;
  }
  const std::vector<TRenderPass>& passes = lists.front();
  for (size_t j = 0; j < passes.size(); ++j) RunPass(passes[j], static_cast<int>(j), true);
}

// Draws one source over one destination as a full quad. Numbers outside 1 to count fall back: a
// target to the screen, a source to the render target, and an unusable shader to the textured one.
void TRenderer::RunPass(const TRenderPass& pass, int index, bool compose) {
  TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  const TRenderTarget& target = Target();
  const TSize render = target.renderSize;
  const int count = ExtraBufferCount();
  const bool toScreen = pass.target < 1 || pass.target > count;
  const TMatrix4 mvp = toScreen
                           ? OrthoMatrix(0, ToFloat(target.surfaceSize.width), ToFloat(target.surfaceSize.height), 0)
                           : OrthoMatrix(0, ToFloat(render.width), ToFloat(render.height), 0);
  TShader* shader = shaders_->textured.get();
  const auto& compiled = gRendererShared.compiledShaders;
  if (pass.shader >= 1 && pass.shader <= static_cast<int>(compiled.size()) && compiled[pass.shader - 1] &&
      compiled[pass.shader - 1]->IsValid()) {
    shader = compiled[pass.shader - 1].get();
    shader->Use();
    shader->SetInt("composite", 0);
    // The position in the list lets a shader shared by several passes tell them apart.
    shader->SetFloat("renderpass", ToFloat(index));
    shader->BindTextures();
  }
  shader->SetMat4("mvp_mat", mvp.m);

  if (toScreen)
    backEnd->BindScreenFramebuffer();
  else
    extraBuffers_[pass.target - 1]->Bind();
  TFramebuffer* source = pass.source >= 1 && pass.source <= count ? extraBuffers_[pass.source - 1].get()
                                                                  : TargetFramebuffer();
  if (source) source->BindColorTexture(0);
  // The compose test keeps the single default pass of an uncomposed frame from clearing what is
  // already on the screen.
  if (pass.clear == 1 && compose) {
    if (toScreen)
      backEnd->SetClearColor(clearColor_[0], clearColor_[1], clearColor_[2], 0.0f);
    else
      backEnd->SetClearColor(0, 0, 0, 0);
    backEnd->Clear(false);
  }
  backEnd->SetBlendMode(pass.comp_src, pass.comp_dst, kBlendSameAsColor, kBlendSameAsColor);

  const float textureWidth = ToFloat(std::max(target.textureSize.width, 1));
  const float textureHeight = ToFloat(std::max(target.textureSize.height, 1));
  const TRect area = toScreen ? target.viewport : TRect(0, 0, render.width, render.height);
  // With a picture 720 high in a texture of 1024 this is 0.703125, so v runs between 0.296875 and
  // 1.
  const float vExtent = render.height / textureHeight;
  float vertices[16];
  if (backEnd->upsideDown)
    QuadVertices(area, render.width / textureWidth, 1 - vExtent, 1, vertices);
  else
    QuadVertices(area, render.width / textureWidth, 1, 1 - vExtent, vertices);
  DrawQuad(*shader, vertices);
}

// Fades are black boxes over the current picture; the other kinds store their mode and progress
// for DrawTransitionQuad. Both end the frame without presenting it, so Present must still follow.
// An unknown type returns before that and leaves the frame open.
void TRenderer::DrawTransition(int32_t type, float value) {
  const TSize render = Target().renderSize;
  switch (type) {
    case kTransitionFadeFromBlack:
      // Opacity falls as value rises: 0.25 gives 0.75, and values above 1 are held at fully
      // transparent.
      DrawBox(TRect(0, 0, render.width, render.height), 0, std::max(1 - value, 0.0f));
      break;
    case kTransitionFadeToBlack:
      DrawBox(TRect(0, 0, render.width, render.height), 0, std::min(value, 1.0f));
      break;
    case kTransitionCrossfade:
    case kTransitionTunnel:
    case kTransitionTunnel2:
    case kTransitionCustom:
      SetTransition(type, std::max(value, 0.0f));
      break;
    case kTransitionShift:
    case kTransitionShiftBack:
      SetTransition(type, static_cast<float>(EaseQuadInOut(value)));
      break;
    default:
      return;
  }
  // Composes unless that has already happened since the last Present.
  EndFrame(false, !composed_);
}

void TRenderer::SetTransition(int32_t mode, float progress) {
  transitionMode_ = mode;
  transitionProgress_ = progress;
}

// An x of -1 marks a centre as unset, and a negative blurWidth asks for the default; both are
// resolved when the quad is drawn, from the picture size at that time.
void TRenderer::SetTunnelParameters(TPoint centreA, TPoint centreB, int32_t blurWidth) {
  tunnelCentreA_ = centreA;
  tunnelCentreB_ = centreB;
  tunnelBlurWidth_ = blurWidth;
}
