// The view the Metal back end lays over the SDL window: backed by a Metal layer, it lets
// touches through to the views below.
#pragma once

#include "platform/metal/uikit.h"

#include <memory>

class TGraphicsSubSystem;

class MetalView : public mtl::UIView {
public:
  /// Scaled like the main screen; the layer is opaque, on the system's default device.
  void InitWithFrame(const mtl::Rect& frame) override;
  /// The layer's drawable takes the view's size in pixels, and so does the back end's surface.
  void UpdateDrawableSize(TGraphicsSubSystem& backEnd);

  std::shared_ptr<mtl::CAMetalLayer> metalLayer;

protected:
  std::shared_ptr<mtl::CALayer> MakeLayer() const override { return std::make_shared<mtl::CAMetalLayer>(); }
};
