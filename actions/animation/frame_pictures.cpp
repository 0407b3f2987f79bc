// Frame pictures through TPictureIO and the renderer.
#include "actions/animation/frame_pictures.h"

#include "assets/pictures/pictureio.h"
#include "graphics/renderer.h"

bool EnsureFrameLoaded(TPictureIO& frame) { return frame.EnsureLoaded(eLoadUpload); }

void ReleaseFrameTexture(TPictureIO& frame) { frame.ReleaseTexture(); }

int64_t FrameTextureMemory(const TPictureIO& frame) { return frame.GetTextureMemory(); }

void DrawFrame(TPictureIO&, const TMatrix3&, int32_t, TShader*, float, float) {}

void DrawFrameInto(TPictureIO&, const TRect&, uint32_t, float) {}

void DrawPreviewBox(const TRect& rect, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawBox(rect, colour, alpha);
}
