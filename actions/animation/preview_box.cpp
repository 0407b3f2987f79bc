// The box behind a console preview, through the renderer.
#include "actions/animation/frame_pictures.h"

#include "graphics/renderer.h"

void DrawPreviewBox(const TRect& rect, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawBox(rect, colour, alpha);
}
