/*
 * Runs the normal OpenGL ES back end and also turns each triangle draw into a line of text while
 * recording is on. Every buffer wraps a real one, keeps a copy of its last upload and hands vertex
 * data to the back end when bound or filled. The back end remembers the first attribute of the
 * latest layout, and after a draw it reads bounds from the copy and the colour from the current
 * program. Buffer, layout and uniform must therefore be set before the draw.
 */
#include "tests/ecs/recording_gl.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

namespace {

// Keeps what was uploaded, so the back end can tell where a draw lands.
class TRecordingBuffer final : public TBuffer {
public:
  // Takes ownership of inner, which does the real GL work.
  TRecordingBuffer(TRecordingGL& gl, TBuffer* inner) : TBuffer(inner->IsIndex()), gl_(gl), inner_(inner) {}

  void Upload(int sizeBytes, const void* data) override {
    Keep(sizeBytes, data);
    inner_->Upload(sizeBytes, data);
  }
  void UploadB(int sizeBytes, const void* data) override {
    Keep(sizeBytes, data);
    inner_->UploadB(sizeBytes, data);
  }
  void UploadC(int sizeBytes, const void* data) override {
    Keep(sizeBytes, data);
    inner_->UploadC(sizeBytes, data);
  }
  void Bind() override {
    inner_->Bind();
    // The address of the vector is passed, not of its bytes, so it stays right when a later upload
    // reallocates them. Index buffers are left out so they cannot replace the vertex data.
    if (!IsIndex()) gl_.BindVertices(&data_);
  }

private:
  void Keep(int sizeBytes, const void* data) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // An upload without data or size leaves an empty copy, so old vertices are not reported.
    if (sizeBytes > 0 && bytes) data_.assign(bytes, bytes + sizeBytes);
    else data_.clear();
    if (!IsIndex()) gl_.BindVertices(&data_);  // the upload binds it
  }

  TRecordingGL& gl_;
  std::unique_ptr<TBuffer> inner_;
  std::vector<uint8_t> data_;
};

}  // namespace

TRecordingGL::TRecordingGL(SDL_Window* window, std::vector<std::string>& lines)
    : TGraphicsSubSystemGL(window), lines_(lines) {}

TBuffer* TRecordingGL::CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) {
  return new TRecordingBuffer(*this, TGraphicsSubSystemGL::CreateBuffer(isIndex, isDynamic, sizeBytes));
}

void TRecordingGL::SetVertexLayout(const TVertexAttribute& a) {
  // The first attribute is taken as the position in all three overloads.
  position_ = a;
  TGraphicsSubSystemGL::SetVertexLayout(a);
}

void TRecordingGL::SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b) {
  position_ = a;
  TGraphicsSubSystemGL::SetVertexLayout(a, b);
}

void TRecordingGL::SetVertexLayout(const TVertexAttribute& a, const TVertexAttribute& b, const TVertexAttribute& c) {
  position_ = a;
  TGraphicsSubSystemGL::SetVertexLayout(a, b, c);
}

void TRecordingGL::DrawTriangles(int first, int count) {
  TGraphicsSubSystemGL::DrawTriangles(first, count);
  Record();
}

void TRecordingGL::DrawIndexedTriangles(int firstIndex, int count) {
  TGraphicsSubSystemGL::DrawIndexedTriangles(firstIndex, count);
  Record();
}

void TRecordingGL::Record() {
  if (!recording) return;
  // The bounds start inverted, so the first vertex sets all four; with no vertices they are
  // printed that way.
  float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
  // At least the 8 bytes of two floats, so a stride of 0 still moves the loop on.
  const size_t stride = static_cast<size_t>(std::max(position_.stride, 8));
  // The whole buffer is scanned, not just the range drawn.
  for (size_t at = static_cast<size_t>(position_.offset); vertices_ && at + 8 <= vertices_->size(); at += stride) {
    float xy[2];
    std::memcpy(xy, vertices_->data() + at, sizeof xy);
    x0 = std::min(x0, xy[0]), x1 = std::max(x1, xy[0]);
    y0 = std::min(y0, xy[1]), y1 = std::max(y1, xy[1]);
  }
  GLint program = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  float colour[4] = {0, 0, 0, 0};
  // Without a program or a "color" uniform the location is -1 and the colour stays zero.
  const GLint location = program ? glGetUniformLocation(static_cast<GLuint>(program), "color") : -1;
  if (location >= 0) glGetUniformfv(static_cast<GLuint>(program), location, colour);
  char line[160];
  std::snprintf(line, sizeof line, "gpu quad (%g,%g)-(%g,%g) color (%.3f,%.3f,%.3f,%.3f)", x0, y0, x1, y1, colour[0],
                colour[1], colour[2], colour[3]);
  lines_.push_back(line);
}
