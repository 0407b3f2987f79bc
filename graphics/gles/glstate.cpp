// The OpenGL ES binding cache.
#include "graphics/gles/glstate.h"

void TGLState::ActivateUnit(int unit) {
  if (activeUnit == unit) return;
  glActiveTexture(GL_TEXTURE0 + unit);
  activeUnit = unit;
}

void TGLState::BindTexture(int unit, GLuint texture) {
  ActivateUnit(unit);
  if (unit != 0) {
    glBindTexture(GL_TEXTURE_2D, texture);
    return;
  }
  if (unit0Texture == texture) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  unit0Texture = texture;
}

void TGLState::UseProgram(GLuint program) {
  if (currentProgram == static_cast<GLint>(program)) return;
  currentProgram = static_cast<GLint>(program);
  glUseProgram(program);
}

void TGLState::BindBuffer(bool isIndex, GLuint buffer) {
  GLuint& bound = isIndex ? indexBuffer : vertexBuffer;
  if (bound == buffer) return;
  glBindBuffer(isIndex ? GL_ELEMENT_ARRAY_BUFFER : GL_ARRAY_BUFFER, buffer);
  bound = buffer;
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
