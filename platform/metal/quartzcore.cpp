// The recording Metal layer.
#include "platform/metal/quartzcore.h"

#include "platform/metal/recording.h"

namespace mtl {

// Hands out drawables shaped by the layer's pixel format and the size last given to
// SetDrawableSize, with a new texture for each successful NextDrawable. Set the size first,
// because it starts as 0x0.
void CAMetalLayer::SetDrawableSize(Size size) {
  drawableSize_ = size;
  Call("setDrawableSize " + std::to_string(static_cast<int>(size.width)) + "x" +
       std::to_string(static_cast<int>(size.height)));
}

std::shared_ptr<CAMetalDrawable> CAMetalLayer::NextDrawable() const {
  if (!device || StandInSettings().noDrawable) {
    Call("nextDrawable -> nil");
    return nullptr;
  }
  // Storage mode and sample count keep their defaults, so the texture holds texels that GetBytes
  // can read back.
  TextureDescriptor descriptor;
  descriptor.pixelFormat = pixelFormat;
  descriptor.width = static_cast<int>(drawableSize_.width);
  descriptor.height = static_cast<int>(drawableSize_.height);
  descriptor.usage = kUsageRenderTarget;
  auto drawable = std::make_shared<CAMetalDrawable>(std::make_shared<Texture>(descriptor));
  Call("nextDrawable -> " + drawable->Name() + " (" + drawable->texture->Name() + ")");
  return drawable;
}

}  // namespace mtl
