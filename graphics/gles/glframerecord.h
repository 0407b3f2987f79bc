// The GL commands of one frame, held back until the frame ends, so that a frame that repeats
// the last one costs the GPU nothing and leaves the window as it is.
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

/// Commands that draw or set drawing state go through here. Outside a frame, or while holding
/// back is off, they reach GL at once. Inside a frame they are written down and reach GL only
/// when EndFrame finds the frame new, or when a call that the record cannot hold (a resource
/// change, a read-back) passes Barrier first.
class TGLFrameRecord {
public:
  /// Off by default: callers that read GL directly see every command at once.
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return enabled_; }

  void BeginFrame();
  /// Runs what was held back unless the frame repeats the last two exactly and nothing else
  /// reached GL since; true when the frame is to be shown.
  bool EndFrame();
  /// Runs what is held back; the rest of the frame goes to GL at once and the frame counts as new.
  void Barrier();
  /// As Barrier, for a read that changes nothing the frames draw with.
  void Flush();
  /// The next frame is shown even when it repeats the last.
  void Invalidate() { changed_ = true; }
  /// Frames EndFrame found repeated and did not run, since the record was made.
  int64_t GetRestedFrames() const { return restedFrames_; }
  /// Calls callback(data) once, before the next command, barrier or frame end; null cancels.
  void SetBeforeNextCommand(void (*callback)(void*), void* data) {
    beforeNext_ = callback;
    beforeNextData_ = data;
  }
  /// Runs that callback now; callers that change state the commands depend on without a
  /// command of their own call it first.
  void BeforeCommand() {
    if (beforeNext_) RunBeforeNext();
  }

  void ActiveTexture(GLenum unit);
  void BindTexture(GLuint texture);
  void UseProgram(GLuint program);
  void BindBuffer(GLenum target, GLuint buffer);
  /// Orphans the store, then fills it with size bytes.
  void BufferData(GLenum target, GLsizeiptr size, const void* data);
  void SetArrayEnabled(GLuint index, bool enabled);
  void VertexAttribPointer(GLuint index, GLint components, GLenum type, GLsizei stride, int offset);
  void DrawArrays(GLenum mode, GLint first, GLsizei count);
  void DrawElements(GLenum mode, GLsizei count, int offset);
  void BindFramebuffer(GLuint framebuffer);
  void BindRenderbuffer(GLuint renderbuffer);
  void Viewport(GLint x, GLint y, GLsizei width, GLsizei height);
  void ClearColor(float r, float g, float b, float a);
  void Clear(GLbitfield mask);
  void BlendFunc(GLenum src, GLenum dst);
  void BlendFuncSeparate(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha);
  void SetCapability(GLenum capability, bool enabled);
  void Scissor(GLint x, GLint y, GLsizei width, GLsizei height);
  void FrontFace(GLenum mode);
  void Uniform1i(GLint location, GLint value);
  /// count vectors of size floats (1 to 4) from values.
  void UniformFloats(GLint location, int size, GLsizei count, const float* values);
  /// count matrices of side x side floats (3 or 4), column order.
  void UniformMatrices(GLint location, int side, GLsizei count, const float* values);

private:
  enum TOp : uint32_t;
  /// False when the call is to reach GL now; then it is still written down inside a frame.
  bool Hold(TOp op, std::initializer_list<uint32_t> arguments);
  bool HoldData(TOp op, std::initializer_list<uint32_t> arguments, const void* data, size_t bytes);
  void Run() const;
  void RunBeforeNext();

  bool enabled_ = false;
  bool inFrame_ = false;
  bool holding_ = false;  ///< inside a frame and nothing has reached GL yet
  bool changed_ = true;  ///< something reached GL outside the held commands since the last frame
  int repeats_ = 0;  ///< frames in a row equal to the one before
  int64_t restedFrames_ = 0;
  void (*beforeNext_)(void*) = nullptr;
  void* beforeNextData_ = nullptr;
  std::vector<uint32_t> words_;
  std::vector<uint32_t> previous_;
};
