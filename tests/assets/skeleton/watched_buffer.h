// A back-end buffer that shows each upload to its owner before (or instead of) passing it on:
// for back ends that record or count what the skeleton's draws upload.
#pragma once

#include <functional>
#include <memory>

#include "graphics/graphicssubsystem.h"

class TWatchedBuffer final : public TBuffer {
public:
  /// watch sees every upload and says whether it goes on to the inner buffer; pass says whether
  /// a bind does.
  TWatchedBuffer(TBuffer* inner, std::function<bool(bool isIndex, int sizeBytes, const void* data)> watch,
                 std::function<bool()> pass)
      : TBuffer(inner->IsIndex()), inner_(inner), watch_(std::move(watch)), pass_(std::move(pass)) {}

  void Upload(int sizeBytes, const void* data) override {
    if (watch_(IsIndex(), sizeBytes, data)) inner_->Upload(sizeBytes, data);
  }
  void UploadB(int sizeBytes, const void* data) override {
    if (watch_(IsIndex(), sizeBytes, data)) inner_->UploadB(sizeBytes, data);
  }
  void UploadC(int sizeBytes, const void* data) override {
    if (watch_(IsIndex(), sizeBytes, data)) inner_->UploadC(sizeBytes, data);
  }
  void Bind() override {
    if (pass_()) inner_->Bind();
  }

private:
  std::unique_ptr<TBuffer> inner_;
  std::function<bool(bool, int, const void*)> watch_;
  std::function<bool()> pass_;
};
