#include "graphics/orthomatrix.h"

#include "graphics/graphicssubsystem.h"

TMatrix4 OrthoMatrix(float left, float right, float bottom, float top) {
  TMatrix4 p;
  p.m[0] = 2 / (right - left);
  p.m[5] = 2 / (top - bottom);
  p.m[12] = -(right + left) / (right - left);
  p.m[13] = -(top + bottom) / (top - bottom);
  const TGraphicsSubSystem* backEnd = gGraphicsSubSystem;
  if (!backEnd) return p;
  if (backEnd->halfPixelOffset) {
    // Translating after the projection only moves the translation column.
    p.m[12] -= 0.5f;
    p.m[13] -= 0.5f;
  } else if (backEnd->flipClipY) {
    // The clip position's y turns round, not the drawing's: that would move it off the screen.
    for (int column = 0; column < 4; ++column) p.m[4 * column + 1] = -p.m[4 * column + 1];
  }
  return p;
}
