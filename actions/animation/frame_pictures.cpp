// Frame pictures through TPictureIO and the renderer.
#include "actions/animation/frame_pictures.h"

#include "assets/pictures/pictureio.h"
#include "graphics/renderer.h"

// False is passed on from the picture, so a caller must not draw the frame then.
bool EnsureFrameLoaded(TPictureIO& frame) { return frame.EnsureLoaded(eLoadUpload); }

void ReleaseFrameTexture(TPictureIO& frame) { frame.ReleaseTexture(); }

int64_t FrameTextureMemory(const TPictureIO& frame) { return frame.GetTextureMemory(); }

// The scale is a factor, not a percentage: an animation of size 50 passes 0.5.
void DrawFrame(TPictureIO& frame, const TMatrix3& transform, int32_t colour, TShader* shader, float alpha, float scale) {
  // The cast leaves the colour's bits unchanged.
  frame.Draw(transform, static_cast<uint32_t>(colour), shader, alpha, scale);
}

void DrawFrameInto(TPictureIO& frame, const TRect& area, uint32_t colour, float alpha) {
  frame.DrawNineRect(area.x, area.y, area.width, area.height, colour, alpha);
}

void DrawPreviewBox(const TRect& rect, uint32_t colour, float alpha) {
  if (gRenderer) gRenderer->DrawBox(rect, colour, alpha);
}
