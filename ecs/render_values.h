// The render-component values that scene objects derive from their data fields.
#pragma once

#include "base/geometry.h"
#include "ecs/render_components.h"

#include <cstdint>

/// The colour factors of a packed tint: red (bits 0-7) to c0, green to c1, blue to c2; alpha 1.
RColor ColorFromTint(uint32_t tint);
/// Opacity of a visibility percent; buttons and items clamp it to 0..100, characters do not.
float AlphaFromVisibility(int32_t percent, bool clamp);
/// Stores a scene's scrollable area and background size. A width or height of 0 at x or y 0,
/// or of at most 1 at -1, is the background's; an x or y of -1 is 0.
void SetScrollableArea(RSceneScroll& scroll, const TRect& area, int32_t sceneWidth, int32_t sceneHeight);
