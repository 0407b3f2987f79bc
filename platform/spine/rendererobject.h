// The host's own object hung on an atlas page or an attachment (its picture, its buffers),
// freed by the host's function when the runtime frees what carries it.
#pragma once

namespace spine {

using DisposeRendererObject = void (*)(void* object);

class HasRendererObject {
public:
  HasRendererObject() = default;
  HasRendererObject(const HasRendererObject&) = delete;
  HasRendererObject& operator=(const HasRendererObject&) = delete;
  virtual ~HasRendererObject() { Dispose(); }

  void* getRendererObject() const { return object_; }
  /// A previous object is disposed first; without a dispose function the host keeps ownership.
  void setRendererObject(void* object, DisposeRendererObject dispose = nullptr) {
    Dispose();
    object_ = object;
    dispose_ = dispose;
  }

private:
  void Dispose() {
    if (dispose_ && object_) dispose_(object_);
    object_ = nullptr;
    dispose_ = nullptr;
  }

  void* object_ = nullptr;
  DisposeRendererObject dispose_ = nullptr;
};

}  // namespace spine
