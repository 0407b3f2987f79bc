// A small stand-in for the QuartzCore layers the Metal back end draws into.
#pragma once

#include "platform/metal/metal.h"

#include <memory>

namespace mtl {

struct Size {
  double width = 0, height = 0;
};

class CALayer : public Object {
public:
  CALayer() : Object("layer") {}
  explicit CALayer(const std::string& kind) : Object(kind) {}
  double contentsScale = 1;
  bool opaque = false;
};

/// One frame's picture: a texture the size of the layer's drawable.
class CAMetalDrawable : public Object {
public:
  explicit CAMetalDrawable(std::shared_ptr<Texture> texture) : Object("drawable"), texture(std::move(texture)) {}
  const std::shared_ptr<Texture> texture;
};

class CAMetalLayer : public CALayer {
public:
  CAMetalLayer() : CALayer("metalLayer") {}
  std::shared_ptr<Device> device;
  PixelFormat pixelFormat = PixelFormat::BGRA8Unorm;
  /// Records the new size.
  void SetDrawableSize(Size size);
  /// Null when there is no device or the settings give no drawable.
  std::shared_ptr<CAMetalDrawable> NextDrawable() const;

private:
  Size drawableSize_;
};

}  // namespace mtl
