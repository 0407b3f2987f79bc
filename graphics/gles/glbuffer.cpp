// Buffers refilled by orphaning, bound through the cache.
#include "graphics/gles/glbuffer.h"

// Owns one GL buffer name, counted in the shared state, and refills it through the frame record so
// that uploads keep their order among held draws.
TBufferGL::TBufferGL(std::shared_ptr<TGLState> state, bool isIndex)
    : TBuffer(isIndex), state_(std::move(state)), target_(isIndex ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER) {
  glGenBuffers(1, &name_);
  if (name_) ++state_->counts.buffers;
}

TBufferGL::~TBufferGL() {
  if (!name_) return;
  // Held commands may still name this buffer, so they run before it is deleted.
  state_->record.Barrier();
  state_->ForgetBuffer(name_);
  glDeleteBuffers(1, &name_);
  --state_->counts.buffers;
}

void TBufferGL::Upload(int sizeBytes, const void* data) {
  if (sizeBytes < 0) return;
  Bind();
  state_->record.BufferData(target_, sizeBytes, data);
}

void TBufferGL::Bind() { state_->BindBuffer(IsIndex(), name_); }
