// What the animations do with one frame picture: load it, drop its texture, count and draw it.
#pragma once

#include <cstdint>

class TPictureIO;
class TShader;
struct TMatrix3;

/// Makes the frame drawable now; false when it cannot be loaded.
bool EnsureFrameLoaded(TPictureIO& frame);
void ReleaseFrameTexture(TPictureIO& frame);
int64_t FrameTextureMemory(const TPictureIO& frame);
void DrawFrame(TPictureIO& frame, const TMatrix3& transform, int32_t colour, TShader* shader, float alpha, float scale);
