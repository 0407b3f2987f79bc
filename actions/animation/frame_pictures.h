// What the animations do with one frame picture: load it, drop its texture, count and draw it.
#pragma once

#include <cstdint>

class TPictureIO;
class TShader;
struct TMatrix3;
struct TRect;

/// Makes the frame drawable now; false when it cannot be loaded.
bool EnsureFrameLoaded(TPictureIO& frame);
void ReleaseFrameTexture(TPictureIO& frame);
int64_t FrameTextureMemory(const TPictureIO& frame);
void DrawFrame(TPictureIO& frame, const TMatrix3& transform, int32_t colour, TShader* shader, float alpha, float scale);
/// The whole picture scaled into the area.
void DrawFrameInto(TPictureIO& frame, const TRect& area, uint32_t colour, float alpha);
/// A filled box behind a preview; nothing without a renderer.
void DrawPreviewBox(const TRect& rect, uint32_t colour, float alpha);
