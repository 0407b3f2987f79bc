// The Metal back end's view.
#include "graphics/metal/metalview.h"

#include "graphics/graphicssubsystem.h"

void MetalView::InitWithFrame(const mtl::Rect& rect) {
  mtl::UIView::InitWithFrame(rect);
  autoresizingMask = mtl::kFlexibleWidth | mtl::kFlexibleHeight;
  contentScaleFactor = mtl::UIScreen::MainNativeScale();
  // The static cast holds because MakeLayer creates a CAMetalLayer; another layer type there would
  // break it.
  metalLayer = std::static_pointer_cast<mtl::CAMetalLayer>(layer);
  metalLayer->contentsScale = contentScaleFactor;
  metalLayer->opaque = true;
  // May be null where Metal is missing; Init checks for that.
  metalLayer->device = mtl::CreateSystemDefaultDevice();
}

// Bounds are in points: 375 by 667 at scale 2 gives 750 by 1334 pixels.
void MetalView::UpdateDrawableSize(TGraphicsSubSystem& backEnd) {
  double width = bounds.width * metalLayer->contentsScale;
  double height = bounds.height * metalLayer->contentsScale;
  backEnd.surfaceWidth = static_cast<int32_t>(width);
  backEnd.surfaceHeight = static_cast<int32_t>(height);
  metalLayer->SetDrawableSize({width, height});
}
