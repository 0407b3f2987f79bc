#include "lua/graphics_state.h"

#include "graphics/renderer.h"

void TLuaGraphicsState::Reset() {
  fontShaderId = 0;
  fontShaderIndices.clear();
  matrix1.clear();
  textMatrix.clear();
  matrix2.clear();
  invMatrix1.clear();
  lightmapCallback.clear();
}

TLuaGraphicsState& LuaGraphicsState() {
  static TLuaGraphicsState state;
  return state;
}

// The renderer's resize reads the flag where it has always been kept.
void SetAspectRatioUnlocked(bool unlocked) { gRendererShared.aspectRatioUnlocked = unlocked; }

bool IsAspectRatioUnlocked() { return gRendererShared.aspectRatioUnlocked; }
