/*
 * Wraps each buffer the GL back end creates so that a vertex upload leaves a copy in lastVertices,
 * which the next indexed draw stores with its index count.
 */
#include "tests/assets/skeleton/vertex_recorder.h"

#include <cstring>

#include "tests/assets/skeleton/watched_buffer.h"

TBuffer* TVertexRecorderGL::CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) {
  ++buffersCreated;
  // Holds a pointer to the recorder, which must outlive its buffers. Index, empty and null uploads
  // keep the previous copy.
  const auto keep = [this](bool index, int bytes, const void* data) {
    if (!index && bytes > 0 && data) {
      lastVertices.resize(static_cast<size_t>(bytes) / sizeof(float));
      std::memcpy(lastVertices.data(), data, lastVertices.size() * sizeof(float));
    }
    return true;
  };
  return new TWatchedBuffer(TGraphicsSubSystemGL::CreateBuffer(isIndex, isDynamic, sizeBytes), keep, [] { return true; });
}

void TVertexRecorderGL::DrawIndexedTriangles(int firstIndex, int count) {
  TGraphicsSubSystemGL::DrawIndexedTriangles(firstIndex, count);
  draws.push_back({lastVertices, count});
}
