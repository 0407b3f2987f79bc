// Render targets: creation with the completeness check, binding and read-back.
#include "graphics/gles/glframebuffer.h"

#include "base/log.h"
#include "graphics/gles/gltexture.h"

namespace {

// Builds an off-screen target from a colour texture and an optional depth texture, and lets later
// draws sample either one. Creation, mipmaps and deletion call GL directly, so they first pass the
// frame record's Barrier to let held commands run in order. Bind goes through the record instead
// and makes the target current in the shared state. Texture and framebuffer names are counted in
// that state as they come and go.
void LogFramebufferStatus(GLenum status) {
  switch (status) {
    case GL_FRAMEBUFFER_COMPLETE: return;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT: LogMessage(kLogError, L"OpenGL init: Incomplete attachment."); return;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT: LogMessage(kLogError, L"OpenGL init: Missing attachment."); return;
    case GL_FRAMEBUFFER_UNSUPPORTED: LogMessage(kLogError, L"OpenGL init: Framebuffer unsupported."); return;
    default: LogMessage(kLogError, L"OpenGL init: invalid Framebuffer."); return;
  }
}

}  // namespace

TFramebufferGL::TFramebufferGL(std::shared_ptr<TGLState> state) : state_(std::move(state)) {}

TFramebufferGL::~TFramebufferGL() {
  // Bind leaves a pointer to this object in the shared state, so the state is told before the
  // object goes away.
  state_->ForgetFramebuffer(this);
  Release();
}

// Zero names are skipped and the names end as zero, so this works on an empty target and a second
// call deletes nothing. A detached colour texture is already zero here and survives.
void TFramebufferGL::Release() {
  state_->record.Barrier();
  if (framebuffer_) {
    glDeleteFramebuffers(1, &framebuffer_);
    --state_->counts.framebuffers;
  }
  for (GLuint* texture : {&color_, &depth_})
    if (*texture) {
      // GL may hand a deleted name out again, and a binding remembered for the old texture would
      // then be taken for the new one.
      state_->ForgetTexture(*texture);
      glDeleteTextures(1, texture);
      --state_->counts.textures;
    }
  framebuffer_ = color_ = depth_ = 0;
}

void TFramebufferGL::Create(bool nearest, bool withDepth, int width, int height) {
  CreateWithOptions(nearest, withDepth, 0, width, height);
}

void TFramebufferGL::CreateWithOptions(bool nearest, bool withDepth, int, int width, int height) {
  state_->record.Barrier();
  Release();  // a second Create replaces the target rather than leaking the first
  width_ = width;
  height_ = height;
  glGenTextures(1, &color_);
  ++state_->counts.textures;
  state_->BindTextureOnActiveUnit(color_);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // The null pointer reserves storage without filling it; the contents are undefined until
  // something is drawn or cleared.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glGenFramebuffers(1, &framebuffer_);
  ++state_->counts.framebuffers;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
  if (withDepth) {
    glGenTextures(1, &depth_);
    ++state_->counts.textures;
    state_->BindTextureOnActiveUnit(depth_);
    // Depth texels cannot be filtered linearly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  }
  LogFramebufferStatus(glCheckFramebufferStatus(GL_FRAMEBUFFER));
}

void TFramebufferGL::Bind() {
  state_->record.BindFramebuffer(framebuffer_);
  state_->record.Viewport(0, 0, width_, height_);
  state_->currentFramebuffer = this;
}

void TFramebufferGL::BindColorTexture(int unit) { state_->BindTexture(unit, color_); }

void TFramebufferGL::BindDepthTexture(int unit) { state_->BindTexture(unit, depth_); }

void TFramebufferGL::GenerateMipmaps() {
  // Held draws into the colour texture must run first, or the smaller levels would be made from an
  // older picture.
  state_->record.Barrier();
  state_->BindTextureOnActiveUnit(color_);
  // Replaces the minifying filter chosen at creation, even for a nearest target, and stays until
  // the target is created again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glGenerateMipmap(GL_TEXTURE_2D);
}

void TFramebufferGL::ReadPixels(void* destination) {
  // Outside a frame this leaves the next frame free to count as a repeat, which Barrier would not.
  state_->record.Flush();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The destination needs width x height x 4 bytes: 100 x 50 pixels take 20000.
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, destination);
}

// Hands the colour texture's name to a new texture object and zeroes it here, so Release will not
// delete it. No pointer to the new object is kept.
TTexture* TFramebufferGL::DetachTexture() {
  GLuint color = color_;
  color_ = 0;
  auto* texture = new TTextureGL(state_, color, width_, height_);
  return texture;
}
