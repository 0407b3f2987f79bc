#include "tests/assets/skeleton/vertex_recorder.h"

#include <cstring>
#include <memory>

namespace {

class TKeptBuffer final : public TBuffer {
public:
  TKeptBuffer(TVertexRecorderGL& gl, TBuffer* inner) : TBuffer(inner->IsIndex()), gl_(gl), inner_(inner) {}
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
  void Bind() override { inner_->Bind(); }

private:
  void Keep(int sizeBytes, const void* data) {
    if (IsIndex() || sizeBytes <= 0 || !data) return;
    gl_.lastVertices.resize(static_cast<size_t>(sizeBytes) / sizeof(float));
    std::memcpy(gl_.lastVertices.data(), data, gl_.lastVertices.size() * sizeof(float));
  }

  TVertexRecorderGL& gl_;
  std::unique_ptr<TBuffer> inner_;
};

}  // namespace

TBuffer* TVertexRecorderGL::CreateBuffer(bool isIndex, bool isDynamic, int sizeBytes) {
  ++buffersCreated;
  return new TKeptBuffer(*this, TGraphicsSubSystemGL::CreateBuffer(isIndex, isDynamic, sizeBytes));
}

void TVertexRecorderGL::DrawIndexedTriangles(int firstIndex, int count) {
  TGraphicsSubSystemGL::DrawIndexedTriangles(firstIndex, count);
  draws.push_back({lastVertices, count});
}
