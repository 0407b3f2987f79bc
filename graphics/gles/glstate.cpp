// The OpenGL ES binding cache.
#include "graphics/gles/glstate.h"

#include <utility>

void TGLState::ActivateUnit(int unit) {
  if (activeUnit == unit) return;
  record.ActiveTexture(GL_TEXTURE0 + unit);
  activeUnit = unit;
}

void TGLState::BindTexture(int unit, GLuint texture) {
  ActivateUnit(unit);
  if (unit != 0) {
    record.BindTexture(texture);
    return;
  }
  if (unit0Texture == texture) return;
  record.BindTexture(texture);
  unit0Texture = texture;
}

void TGLState::UseProgram(GLuint program) {
  if (currentProgram == static_cast<GLint>(program)) return;
  record.UseProgram(program);
  currentProgram = static_cast<GLint>(program);
}

void TGLState::BindBuffer(bool isIndex, GLuint buffer) {
  GLuint& bound = isIndex ? indexBuffer : vertexBuffer;
  if (bound == buffer) return;
  record.BindBuffer(isIndex ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, buffer);
  bound = buffer;
}

void TGLState::CallBeforeNextCommand(void (*callback)(void*), void* data) {
  beforeNext_ = callback;
  beforeNextData_ = data;
  record.SetBeforeNextCommand(callback ? &TGLState::RunBeforeNext : nullptr, this);
}

void TGLState::RunBeforeNext(void* self) {
  TGLState& state = *static_cast<TGLState*>(self);
  // The caller that is about to issue a command chose it by these bindings: they are put back.
  const GLint program = state.currentProgram;
  const GLuint vertices = state.vertexBuffer, indices = state.indexBuffer;
  void (*callback)(void*) = std::exchange(state.beforeNext_, nullptr);
  callback(state.beforeNextData_);
  if (program >= 0) state.UseProgram(static_cast<GLuint>(program));
  state.BindBuffer(false, vertices);
  state.BindBuffer(true, indices);
}

void TGLState::ForgetTexture(GLuint texture) {
  if (unit0Texture == texture) unit0Texture = 0;
}

void TGLState::ForgetBuffer(GLuint buffer) {
  if (vertexBuffer == buffer) vertexBuffer = 0;
  if (indexBuffer == buffer) indexBuffer = 0;
}

void TGLState::ForgetProgram(GLuint program) {
  // A deleted program stays in use until another one is, so the next Use must reach GL.
  if (currentProgram == static_cast<GLint>(program)) currentProgram = -1;
}

void TGLState::ForgetFramebuffer(const TFramebuffer* framebuffer) {
  if (currentFramebuffer == framebuffer) currentFramebuffer = nullptr;
}
