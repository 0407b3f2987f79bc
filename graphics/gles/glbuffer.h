// Vertex and index buffers of the OpenGL ES back end.
#pragma once

#include "graphics/gles/glstate.h"
#include "graphics/graphicssubsystem.h"

#include <memory>

class TBufferGL : public TBuffer {
public:
  TBufferGL(std::shared_ptr<TGLState> state, bool isIndex);
  ~TBufferGL() override;

  /// Orphans the old storage before filling new storage, so a draw still reading it never stalls.
  void Upload(int sizeBytes, const void* data) override;
  void UploadB(int sizeBytes, const void* data) override { Upload(sizeBytes, data); }
  void UploadC(int sizeBytes, const void* data) override { Upload(sizeBytes, data); }
  void Bind() override;

  GLuint GetName() const { return name_; }

private:
  std::shared_ptr<TGLState> state_;
  GLuint name_ = 0;
  GLenum target_;
};
