// Textures bound through the cache; pixels are tightly packed rows (the back end sets the
// unpack alignment to 1).
#include "graphics/gles/gltexture.h"

#include "base/log.h"

TTextureGL::TTextureGL(std::shared_ptr<TGLState> state) : state_(std::move(state)) {}

// The new object deletes the texture in the end and then lowers the count, but does not raise it
// here: whoever hands the name over must have counted it already.
TTextureGL::TTextureGL(std::shared_ptr<TGLState> state, GLuint name, int width, int height)
    : state_(std::move(state)), name_(name), bytesPerTexel_(4) {
  width_ = width;
  height_ = height;
}

TTextureGL::~TTextureGL() {
  if (!name_) return;
  // The deletion goes straight to GL, past the record, so the record is told first.
  state_->record.Barrier();
  state_->ForgetTexture(name_);
  glDeleteTextures(1, &name_);
  --state_->counts.textures;
}

void TTextureGL::GenerateName() {
  if (name_) return;
  glGenTextures(1, &name_);
  // Counted only when GL really gave a name, to match the destructor, which lowers the count only
  // for a name other than 0.
  if (name_) ++state_->counts.textures;
}

void TTextureGL::Create(bool nearestMin, bool nearestMag, int, int flags, int bytesPerTexel, int width, int height) {
  state_->record.Barrier();
  // Upload reads width x height texels of this size from the caller's pixels; any other size
  // would have GL read past them.
  if (bytesPerTexel != 3 && bytesPerTexel != 4) {
    // A refused call leaves the size, the format and any earlier texture as they were.
    LogMessage(kLogError, L"texture of %d bytes per texel refused", bytesPerTexel);
    return;
  }
  width_ = width;
  height_ = height;
  bytesPerTexel_ = bytesPerTexel;
  isFloat_ = false;
  GenerateName();
  state_->BindTexture(0, name_);
  // GL's default minifying filter reads mipmaps; with only level 0 present the texture would be
  // incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearestMin ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearestMag ? GL_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Without storage, the first pixels must come through Upload, since UploadRect can only change
  // texels that already exist.
  if (flags & 1) return;
  // For an unsized format OpenGL ES requires the internal format and the pixel format to be the
  // same, so one value serves both.
  GLenum format = Format();
  glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
}

void TTextureGL::CreateFloat(int width, int height) {
  state_->record.Barrier();
  width_ = width;
  height_ = height;
  bytesPerTexel_ = 4;
  isFloat_ = true;
  GenerateName();
  // Binds on the active unit, where Create switches to unit 0, so that unit's previous texture is
  // replaced.
  state_->BindTextureOnActiveUnit(name_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // OpenGL ES 3 takes float texels only with a sized internal format.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, height, 0, GL_RGBA, GL_FLOAT, nullptr);
}

void TTextureGL::Bind(int unit) { state_->BindTexture(unit, name_); }

void TTextureGL::Upload(const void* pixels) {
  if (!name_) return;
  state_->record.Barrier();
  state_->BindTexture(0, name_);
  if (isFloat_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width_, height_, 0, GL_RGBA, GL_FLOAT, pixels);
    return;
  }
  GLenum format = Format();
  // Defines the storage anew from the stored size, so it also serves a texture whose Create left
  // the storage out. A 2 x 2 RGB texture reads 12 bytes.
  glTexImage2D(GL_TEXTURE_2D, 0, format, width_, height_, 0, format, GL_UNSIGNED_BYTE, pixels);
}

void TTextureGL::SetWrapMode(int mode, float, float, float, float) {
  state_->record.Barrier();
  state_->BindTextureOnActiveUnit(name_);
  // Both clamp modes, and any unknown number, end as clamp to edge; the border colour is ignored.
  GLint wrap = mode == kWrapRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void TTextureGL::UploadRect(int x, int y, int width, int height, const void* pixels) {
  if (!name_) return;
  state_->record.Barrier();
  state_->BindTexture(0, name_);
  // The rectangle must lie inside the existing storage. Its rows are packed to its own width: 3
  // RGB texels make rows 9 bytes apart.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, bytesPerTexel_ == 3 ? GL_RGB : GL_RGBA,
                  GL_UNSIGNED_BYTE, pixels);
}

void TTextureGL::EnableMipmapFilter(bool nearestLevel) {
  state_->record.Barrier();
  state_->BindTextureOnActiveUnit(name_);
  // Sampling now needs the whole mipmap chain, so GenerateMipmaps must have run before the texture
  // is drawn with.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearestLevel ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
}

void TTextureGL::GenerateMipmaps() {
  state_->record.Barrier();
  state_->BindTexture(0, name_);
  // The smaller levels are computed from level 0 as it is now; after another upload they stay old
  // until this runs again.
  glGenerateMipmap(GL_TEXTURE_2D);
}
