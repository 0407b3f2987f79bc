// The drawing members of Graphics: lines, and blend factors.
#include "script/builtins/engine_natives.h"

#include "base/geometry.h"
#include "graphics/graphicssubsystem.h"
#include "graphics/renderer.h"

// Passes lines and blend factors from scripts on to the renderer and the graphics subsystem, and
// does nothing while the global it needs, or a line's point, is null.
void GraphicsDrawLine(const TPoint* a, const TPoint* b, int32_t color, float alpha) {
  if (gRenderer && a && b) gRenderer->DrawLine(*a, *b, static_cast<uint32_t>(color), alpha);
}

void GraphicsSetBlendMode(int32_t source, int32_t target, int32_t sourceAlpha, int32_t targetAlpha) {
  if (gGraphicsSubSystem) gGraphicsSubSystem->SetBlendMode(source, target, sourceAlpha, targetAlpha);
}
