// What the OpenGL ES back end remembers of the context's bindings, and the GL objects it holds.
#pragma once

#include "graphics/gles/glframerecord.h"

#include <GLES3/gl3.h>

#include <cstdint>

class TFramebuffer;

/// Live GL objects made through the back end, by kind.
struct TGLObjectCounts {
  int64_t buffers = 0;
  int64_t textures = 0;
  int64_t framebuffers = 0;
  int64_t programs = 0;
  int64_t shaders = 0;

  int64_t Total() const { return buffers + textures + framebuffers + programs + shaders; }
};

/// One context's bindings as last set through the back end; a call that would not change them is
/// skipped. Shared by the back end and its resources, which may outlive it.
struct TGLState {
  GLint currentProgram = -1;
  GLint activeUnit = 0;
  GLuint unit0Texture = 0;  ///< kept only while unit 0 is active
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  TFramebuffer* currentFramebuffer = nullptr;  ///< null while the screen is bound
  TGLObjectCounts counts;
  /// Every drawing command of the back end and its resources passes through it.
  TGLFrameRecord record;

  void ActivateUnit(int unit);
  /// Binds the texture on the unit; on unit 0 only when the cache holds another texture.
  void BindTexture(int unit, GLuint texture);
  /// Binds on whichever unit is active.
  void BindTextureOnActiveUnit(GLuint texture) { BindTexture(activeUnit, texture); }
  void UseProgram(GLuint program);
  void BindBuffer(bool isIndex, GLuint buffer);
  /// Calls callback(data) once, before the next command of any caller; afterwards the program
  /// and buffer bindings are again those the caller found. Null cancels.
  void CallBeforeNextCommand(void (*callback)(void*), void* data);

  // GL drops a deleted object's bindings, so the cache forgets them too: GL hands the name out
  // again, and a stale entry would skip binding the new object.
  void ForgetTexture(GLuint texture);
  void ForgetBuffer(GLuint buffer);
  void ForgetProgram(GLuint program);
  void ForgetFramebuffer(const TFramebuffer* framebuffer);

private:
  static void RunBeforeNext(void* state);

  void (*beforeNext_)(void*) = nullptr;
  void* beforeNextData_ = nullptr;
};
