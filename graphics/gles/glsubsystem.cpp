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

const void* ByteOffset(int offset) { return reinterpret_cast<const void*>(static_cast<intptr_t>(offset)); }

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

const char* GLText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

TGraphicsSubSystemGL::TGraphicsSubSystemGL(SDL_Window* window)
    : window_(window),
      state_(std::make_shared<TGLState>()),
      enabledArrays_(kLayoutAttributes, false),
      pendingAttributes_(kLayoutAttributes) {}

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
  if (!glGetString(GL_VERSION)) {
    LogMessage(kLogError, L"OpenGL init: no current OpenGL ES context.");
    return false;
  }
  glEnable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The engine's pixels are tightly packed rows; GL's default would skew RGB rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // The window system's own framebuffer and renderbuffer are what is bound before any target.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screenFramebuffer_);
  glGetIntegerv(GL_RENDERBUFFER_BINDING, &screenRenderbuffer_);
  return true;
}

void TGraphicsSubSystemGL::EndFrame() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void TGraphicsSubSystemGL::SetVertexAttribute(int location, int components, int stride, int offset,
                                              int componentSize) {
  if (location < 0 || location >= kMaxAttributeLocation) {
    LogMessage(kLogError, L"vertex attribute location %d out of range", location);
    return;
  }
  if (static_cast<size_t>(location) >= pendingAttributes_.size()) pendingAttributes_.resize(location + 1);
  pendingAttributes_[location] = {location, offset, stride, components, componentSize, true};
  layoutDirty_ = true;
}

void TGraphicsSubSystemGL::SetArrayEnabled(int index, bool enabled) {
  if (enabledArrays_[index] == enabled) return;
  enabledArrays_[index] = enabled;
  if (enabled)
    glEnableVertexAttribArray(index);
  else
    glDisableVertexAttribArray(index);
}

void TGraphicsSubSystemGL::ApplyLayout(const TVertexAttribute* attributes, int count) {
  for (int i = 0; i < kLayoutAttributes; ++i) SetArrayEnabled(i, i < count);
  for (int i = 0; i < count; ++i) {
    const TVertexAttribute& a = attributes[i];
    glVertexAttribPointer(a.location, a.components, a.componentSize == 1 ? GL_UNSIGNED_BYTE : GL_FLOAT, GL_FALSE,
                          a.stride, ByteOffset(a.offset));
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
  if (!layoutDirty_) return;
  for (int i = 0; i < kLayoutAttributes; ++i) {
    const TVertexAttribute& a = pendingAttributes_[i];
    SetArrayEnabled(i, a.enabled);
    if (a.enabled)
      glVertexAttribPointer(i, a.components, a.componentSize == 4 ? GL_FLOAT : GL_UNSIGNED_BYTE, GL_FALSE, a.stride,
                            ByteOffset(a.offset));
  }
}

void TGraphicsSubSystemGL::FinishPendingDraw() {
  // The table describes one draw; the arrays stay enabled until a later layout changes them.
  for (int i = 0; i < kLayoutAttributes; ++i) pendingAttributes_[i].enabled = false;
  layoutDirty_ = false;
}

void TGraphicsSubSystemGL::DrawTriangles(int first, int count) {
  ApplyPendingAttributes();
  glDrawArrays(GL_TRIANGLES, first, count);
  FinishPendingDraw();
}

void TGraphicsSubSystemGL::DrawLines(int first, int count) { glDrawArrays(GL_LINES, first, count); }

void TGraphicsSubSystemGL::DrawLineLoop(int first, int count) { glDrawArrays(GL_LINE_LOOP, first, count); }

void TGraphicsSubSystemGL::DrawTriangleFan(int first, int count) { glDrawArrays(GL_TRIANGLE_FAN, first, count); }

void TGraphicsSubSystemGL::DrawIndexedTriangles(int firstIndex, int count) {
  ApplyPendingAttributes();
  glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, ByteOffset(firstIndex * 4));
  FinishPendingDraw();
}

void TGraphicsSubSystemGL::DrawIndexedLines(int firstIndex, int count) {
  glDrawElements(GL_LINES, count, GL_UNSIGNED_INT, ByteOffset(firstIndex * 4));
}

void TGraphicsSubSystemGL::BindScreenFramebuffer() {
  state_->currentFramebuffer = nullptr;
  glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, screenRenderbuffer_);
  glViewport(0, 0, surfaceWidth, surfaceHeight);
}

void TGraphicsSubSystemGL::UnbindTextureUnit(int unit) {
  state_->ActivateUnit(unit);
  if (unit == 0 && state_->unit0Texture == 0) return;
  glBindTexture(GL_TEXTURE_2D, 0);
  if (unit == 0) state_->unit0Texture = 0;
}

void TGraphicsSubSystemGL::SetClearColor(float r, float g, float b, float a) { glClearColor(r, g, b, a); }

void TGraphicsSubSystemGL::Clear(bool withDepth) {
  glClear(GL_COLOR_BUFFER_BIT | (withDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

void TGraphicsSubSystemGL::SetBlendMode(int src, int dst, int srcAlpha, int dstAlpha) {
  if (srcAlpha == kBlendSameAsColor)
    glBlendFunc(BlendFactorGL(src), BlendFactorGL(dst));
  else
    glBlendFuncSeparate(BlendFactorGL(src), BlendFactorGL(dst), BlendFactorGL(srcAlpha), BlendFactorGL(dstAlpha));
}

bool TGraphicsSubSystemGL::ReadPixels(int x, int y, int width, int height, void* destination) {
  // No target is larger than the largest texture.
  int largest = GetMaxTextureSize();
  if (width < 0 || height < 0 || width > largest || height > largest || !destination) return false;
  // OpenGL ES promises only RGBA reads, so the rows are read that way and packed to RGB here.
  size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<unsigned char> rgba(pixels * 4);
  while (glGetError() != GL_NO_ERROR) continue;  // only this read's error counts
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  auto* rgb = static_cast<unsigned char*>(destination);
  for (size_t i = 0; i < pixels; ++i)
    for (int c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return true;
}

void TGraphicsSubSystemGL::SetSurfaceSize(int width, int height) {
  surfaceWidth = width;
  surfaceHeight = height;
}

void TGraphicsSubSystemGL::EnableScissor(int x, int y, int width, int height) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
}

void TGraphicsSubSystemGL::DisableScissor() { glDisable(GL_SCISSOR_TEST); }

void TGraphicsSubSystemGL::SetDepthTest(bool enabled) {
  if (enabled)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
}

void TGraphicsSubSystemGL::SetCulling(bool enabled) {
  glFrontFace(GL_CW);
  if (enabled)
    glEnable(GL_CULL_FACE);
  else
    glDisable(GL_CULL_FACE);
}

std::string TGraphicsSubSystemGL::GetDescription() {
  std::string text = GLText(GL_VENDOR);
  for (GLenum name : {GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) text += std::string(" ") + GLText(name);
  return text;
}
