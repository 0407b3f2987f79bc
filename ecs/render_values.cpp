/*
 * Turns plain data-field numbers into render-component values: tint bytes and percentages become
 * factors, and special area values resolve to the background's size.
 */
#include "ecs/render_values.h"

#include <algorithm>

namespace {

constexpr float kByteFactor = 1.0f / 255.0f;

float Channel(uint32_t tint, int shift) { return static_cast<float>((tint >> shift) & 0xFFu) * kByteFactor; }

/// One axis of the scrollable area: start and extent.
void ResolveAxis(int32_t start, int32_t extent, int32_t background, int32_t& outStart, int32_t& outExtent) {
  // With a background of 1024, start -1 and extent 1 give 0 and 1024, while start 0 and extent 1
  // stay as they are.
  const bool whole = (extent == 0 && start == 0) || (extent <= 1 && start == -1);
  outStart = start == -1 ? 0 : start;
  outExtent = whole ? background : extent;
}

}  // namespace

RColor ColorFromTint(uint32_t tint) { return RColor{Channel(tint, 0), Channel(tint, 8), Channel(tint, 16), 1.0f}; }

float AlphaFromVisibility(int32_t percent, bool clamp) {
  // Without clamping, 150 percent gives 1.5.
  return static_cast<float>(clamp ? std::clamp(percent, 0, 100) : percent) * 0.01f;
}

void SetScrollableArea(RSceneScroll& scroll, const TRect& area, int32_t sceneWidth, int32_t sceneHeight) {
  // The axes resolve separately, so one can span the background while the other keeps its limits.
  ResolveAxis(area.x, area.width, sceneWidth, scroll.areaX, scroll.areaWidth);
  ResolveAxis(area.y, area.height, sceneHeight, scroll.areaY, scroll.areaHeight);
  scroll.sceneWidth = sceneWidth;
  scroll.sceneHeight = sceneHeight;
}
