// Frame pictures through TPictureIO.
#include "actions/animation/frame_pictures.h"

#include "assets/pictures/pictureio.h"

bool EnsureFrameLoaded(TPictureIO& frame) { return frame.EnsureDecoded(); }

void ReleaseFrameTexture(TPictureIO& frame) { frame.ReleasePreload(); }

int64_t FrameTextureMemory(const TPictureIO&) { return 0; }

void DrawFrame(TPictureIO&, const TMatrix3&, int32_t, TShader*, float, float) {}

void DrawFrameInto(TPictureIO&, const TRect&, uint32_t, float) {}
