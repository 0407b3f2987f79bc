// The OpenGL ES back end's device state, draws and read-back.
#include "graphics/gles/glsubsystem.h"

#include "base/log.h"
#include "graphics/gles/glbuffer.h"
#include "graphics/gles/glframebuffer.h"
#include "graphics/gles/glshader.h"
#include "graphics/gles/gltexture.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace {

// The pending table and the array bits cover the first seven attribute locations.
constexpr int kLayoutAttributes = 7;
// Beyond every GPU's attribute count; a larger location from a script is refused, not allocated.
constexpr int kMaxAttributeLocation = 64;

// BlendFactorFromNumber has already turned 0 and numbers outside the table into kBlendZero, so the
// default case stands for zero alone: 6 gives GL_ONE_MINUS_SRC_ALPHA, while 0, 1 and 12 all give
// GL_ZERO.
GLenum BlendFactorGL(int number) {
  switch (BlendFactorFromNumber(number)) {
    case kBlendOne: return GL_ONE;
    case kBlendSrcColor: return GL_SRC_COLOR;
    case kBlendOneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case kBlendSrcAlpha: return GL_SRC_ALPHA;
    case kBlendOneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case kBlendDstAlpha: return GL_DST_ALPHA;
    case kBlendOneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case kBlendDstColor: return GL_DST_COLOR;
    case kBlendOneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case kBlendSrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ZERO;
  }
}

// glGetString returns null when it fails, and building a std::string from null in GetDescription
// would be undefined; the empty text avoids that.
const char* GLText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Makes no GL call, so it needs no context yet. Both tables start with all seven entries because
// SetArrayEnabled and the layout loops index them without a check; false matches GL's own initial
// state, in which every array is disabled.
TGraphicsSubSystemGL::TGraphicsSubSystemGL(SDL_Window* window)
    : window_(window),
      state_(std::make_shared<TGLState>()),
      enabledArrays_(kLayoutAttributes, false),
      pendingAttributes_(kLayoutAttributes) {}

// Drops only this reference to the shared state. Textures and other resources hold their own, so
// they can still update the cache and the counts when they are deleted later.
TGraphicsSubSystemGL::~TGraphicsSubSystemGL() = default;

TFramebuffer* TGraphicsSubSystemGL::CreateFramebuffer() { return new TFramebufferGL(state_); }
TTexture* TGraphicsSubSystemGL::CreateTexture() { return new TTextureGL(state_); }
TShader* TGraphicsSubSystemGL::CreateShader() { return new GLShader(state_); }
TBuffer* TGraphicsSubSystemGL::CreateBuffer(bool isIndex, bool, int) { return new TBufferGL(state_, isIndex); }

int TGraphicsSubSystemGL::GetMaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

bool TGraphicsSubSystemGL::Init() {
  // Without a current context glGetString gives null, which makes it a cheap test before any other
  // GL call.
  if (!glGetString(GL_VERSION)) {
    LogMessage(kLogError, L"OpenGL init: no current OpenGL ES context.");
    return false;
  }
  state_->record.Barrier();
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The engine's pixels are tightly packed rows; GL's default would skew RGB rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The window system's own framebuffer and renderbuffer are what is bound before any target.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFramebuffer_);
  // The names are read, not taken to be 0, because on some platforms the window is itself drawn
  // through a framebuffer object. Init must therefore run before any other target is bound.
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &screenRenderbuffer_);
  return true;
}

void TGraphicsSubSystemGL::BeginFrame() { state_->record.BeginFrame(); }

void TGraphicsSubSystemGL::EndFrame() {
  // The record closes its frame even when there is no window; only the swap depends on both
  // conditions.
  const bool show = state_->record.EndFrame();
  if (window_ && show) SDL_GL_SwapWindow(window_);
}

void TGraphicsSubSystemGL::SetFrameResting(bool on) { state_->record.SetEnabled(on); }

void TGraphicsSubSystemGL::RequestFrame() { state_->record.Invalidate(); }

int64_t TGraphicsSubSystemGL::GetRestedFrames() const { return state_->record.GetRestedFrames(); }

bool TGraphicsSubSystemGL::CallBeforeNextCommand(void (*callback)(void*), void* data) {
  state_->CallBeforeNextCommand(callback, data);
  return true;
}

void TGraphicsSubSystemGL::SetVertexAttribute(int location, int components, int stride, int offset,
                                              int componentSize) {
  // Held draws must not take this pending input for theirs.
  state_->record.BeforeCommand();
  // GL reports -1 for an attribute the program lacks, and that would index before the start of the
  // table.
  if (location < 0 || location >= kMaxAttributeLocation) {
    LogMessage(kLogError, L"vertex attribute location %d out of range", location);
    return;
  }
  if (static_cast<size_t>(location) >= pendingAttributes_.size()) pendingAttributes_.resize(location + 1);
  // Nothing reaches GL yet: a second call for the same location replaces the first, and the
  // pointer is set at the draw, from the vertex buffer bound then.
  pendingAttributes_[location] = {location, offset, stride, components, componentSize, true};
  layoutDirty_ = true;
}

void TGraphicsSubSystemGL::SetArrayEnabled(int index, bool enabled) {
  // enabledArrays_ mirrors GL, so arrays must be switched only through here, or this test would
  // skip a change that is needed.
  if (enabledArrays_[index] == enabled) return;
  state_->record.SetArrayEnabled(index, enabled);
  enabledArrays_[index] = enabled;
}

// Arrays are enabled by position but pointers are set by location, so the locations must be 0 to
// count - 1 in some order. With count 2, arrays 0 and 1 are on and 2 to 6 go off, whatever an
// earlier draw left. The vertex buffer must be bound first, since each pointer takes the buffer
// bound at that moment.
void TGraphicsSubSystemGL::ApplyLayout(const TVertexAttribute* attributes, int count) {
  // A waiting callback may draw with a layout of its own, so it runs before the first array is
  // compared or changed, not halfway through.
  state_->record.BeforeCommand();
  for (int i = 0; i < kLayoutAttributes; ++i) SetArrayEnabled(i, i < count);
  for (int i = 0; i < count; ++i) {
    const TVertexAttribute& a = attributes[i];
    state_->record.VertexAttribPointer(a.location, a.components, a.componentSize == 1 ? GL_UNSIGNED_BYTE : GL_FLOAT,
                                       a.stride, a.offset);
  }
}

void TGraphicsSubSystemGL::SetVertexLayout(const TVertexAttribute& a) { ApplyLayout(&a, 1); }

void TGraphicsSubSystemGL::SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) {
  const TVertexAttribute attributes[] = {a, b};
  ApplyLayout(attributes, 2);
}

void TGraphicsSubSystemGL::SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b,
                                           const TVertexAttribute& c) {
  const TVertexAttribute attributes[] = {a, b, c};
  ApplyLayout(attributes, 3);
}

void TGraphicsSubSystemGL::ApplyPendingAttributes() {
  state_->record.BeforeCommand();
  // With nothing pending, the arrays set by SetVertexLayout or left by the previous draw serve
  // this one too.
  if (!layoutDirty_) return;
  for (int i = 0; i < kLayoutAttributes; ++i) {
    const TVertexAttribute& a = pendingAttributes_[i];
    // A pending table replaces the whole layout: with inputs at 0 and 2 only, array 1 is switched
    // off.
    SetArrayEnabled(i, a.enabled);
    if (a.enabled)
      state_->record.VertexAttribPointer(i, a.components, a.componentSize == 4 ? GL_FLOAT : GL_UNSIGNED_BYTE,
                                         a.stride, a.offset);
  }
}

void TGraphicsSubSystemGL::FinishPendingDraw() {
  // The table describes one draw; the arrays stay enabled until a later layout changes them.
  for (int i = 0; i < kLayoutAttributes; ++i) pendingAttributes_[i].enabled = false;
  // If this stayed set, the next draw would find no enabled entry and switch all seven arrays off,
  // undoing a SetVertexLayout made in between.
  layoutDirty_ = false;
}

void TGraphicsSubSystemGL::DrawTriangles(int first, int count) {
  ApplyPendingAttributes();
  state_->record.DrawArrays(GL_TRIANGLES, first, count);
  FinishPendingDraw();
}

// Line and fan draws use the arrays as they stand; inputs in the pending table wait for the next
// triangle draw.
void TGraphicsSubSystemGL::DrawLines(int first, int count) { state_->record.DrawArrays(GL_LINES, first, count); }

void TGraphicsSubSystemGL::DrawLineLoop(int first, int count) {
  state_->record.DrawArrays(GL_LINE_LOOP, first, count);
}

void TGraphicsSubSystemGL::DrawTriangleFan(int first, int count) {
  state_->record.DrawArrays(GL_TRIANGLE_FAN, first, count);
}

void TGraphicsSubSystemGL::DrawIndexedTriangles(int firstIndex, int count) {
  ApplyPendingAttributes();
  // GL wants a byte offset into the index buffer, and an index takes 4 bytes: firstIndex 6 starts
  // at byte 24.
  state_->record.DrawElements(GL_TRIANGLES, count, firstIndex * 4);
  FinishPendingDraw();
}

void TGraphicsSubSystemGL::DrawIndexedLines(int firstIndex, int count) {
  state_->record.DrawElements(GL_LINES, count, firstIndex * 4);
}

void TGraphicsSubSystemGL::BindScreenFramebuffer() {
  state_->record.BindFramebuffer(static_cast<GLuint>(screenFramebuffer_));
  state_->record.BindRenderbuffer(static_cast<GLuint>(screenRenderbuffer_));
  // The area counts from the top left, GL from the bottom left: on a surface 720 high, an area at
  // y 40 and 600 high gets its viewport at 720 - 40 - 600 = 80.
  if (screenArea_.width > 0)
    state_->record.Viewport(screenArea_.x, surfaceHeight - screenArea_.y - screenArea_.height, screenArea_.width,
                            screenArea_.height);
  else
    state_->record.Viewport(0, 0, surfaceWidth, surfaceHeight);
  // EnableScissor takes null to mean the screen and shifts its rectangle by the screen area.
  state_->currentFramebuffer = nullptr;
}

bool TGraphicsSubSystemGL::SetScreenArea(int x, int y, int width, int height) {
  // Only stored here; the viewport follows at the next BindScreenFramebuffer.
  screenArea_ = {x, y, width, height};
  return true;
}

void TGraphicsSubSystemGL::UnbindTextureUnit(int unit) {
  state_->ActivateUnit(unit);
  // Only unit 0 has a cached binding, so the other units are unbound every time. The unit stays
  // active either way.
  if (unit == 0 && state_->unit0Texture == 0) return;
  state_->record.BindTexture(0);
  if (unit == 0) state_->unit0Texture = 0;
}

void TGraphicsSubSystemGL::SetClearColor(float r, float g, float b, float a) {
  state_->record.ClearColor(r, g, b, a);
}

void TGraphicsSubSystemGL::Clear(bool withDepth) {
  // GL clips a clear to the scissor rectangle but not to the viewport, so a screen area alone does
  // not confine it.
  state_->record.Clear(GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

void TGraphicsSubSystemGL::SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) {
  // Tested before any translation, because BlendFactorGL would turn this 0 into GL_ZERO. Numbers
  // 5, 6 and 0 give ordinary alpha blending for colour and alpha alike, and dstAlpha is ignored.
  if (srcAlpha == kBlendSameAsColor)
    state_->record.BlendFunc(BlendFactorGL(src), BlendFactorGL(dst));
  else
    state_->record.BlendFuncSeparate(BlendFactorGL(src), BlendFactorGL(dst), BlendFactorGL(srcAlpha),
                                     BlendFactorGL(dstAlpha));
}

bool TGraphicsSubSystemGL::ReadPixels(int x, int y, int width, int height, void* destination) {
  // No target is larger than the largest texture.
  int largest = GetMaxTextureSize();
  if (width < 0 || height < 0 || width > largest || height > largest || !destination) return false;
  // Commands the record still holds must reach GL first, or the read would miss them.
  state_->record.Flush();
  // OpenGL ES promises only RGBA reads, so the rows are read that way and packed to RGB here.
  size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<unsigned char> rgba(pixels * 4);
  while (glGetError() != GL_NO_ERROR) continue;  // only this read's error counts
  // The loop below indexes pixels straight through, so the rows must follow one another without
  // padding.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // The destination is still untouched at this point.
  if (glGetError() != GL_NO_ERROR) return false;
  auto* rgb = static_cast<unsigned char*>(destination);
  // Drops each alpha byte: pixel 2 moves from bytes 8 to 10 to bytes 6 to 8, so the destination
  // needs width x height x 3 bytes.
  for (size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return true;
}

void TGraphicsSubSystemGL::SetSurfaceSize(int width, int height) {
  surfaceWidth = width;
  surfaceHeight = height;
}

void TGraphicsSubSystemGL::EnableScissor(int x, int y, int width, int height) {
  // Moves the rectangle from the area's bottom left corner to the surface's. With the surface 720
  // high and an area at x 100, y 40, height 600, the point (10, 20) becomes (110, 100). The target
  // must be bound first, as a later bind does not move the rectangle again.
  if (!state_->currentFramebuffer && screenArea_.width > 0) {
    x += screenArea_.x;
    y += surfaceHeight - screenArea_.y - screenArea_.height;
  }
  state_->record.SetCapability(GL_SCISSOR_TEST, true);
  state_->record.Scissor(x, y, width, height);
}

void TGraphicsSubSystemGL::DisableScissor() { state_->record.SetCapability(GL_SCISSOR_TEST, false); }

void TGraphicsSubSystemGL::SetDepthTest(bool enabled) {
  state_->record.SetCapability(GL_DEPTH_TEST, enabled);
}

void TGraphicsSubSystemGL::SetCulling(bool enabled) {
  // GL starts with counterclockwise front faces, so without this culling would remove the wrong
  // side.
  state_->record.FrontFace(GL_CW);
  state_->record.SetCapability(GL_CULL_FACE, enabled);
}

std::string TGraphicsSubSystemGL::GetDescription() {
  std::string text = GLText(GL_VENDOR);
  for (GLenum name : {GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) text += std::string(" ") + GLText(name);
  return text;
}
