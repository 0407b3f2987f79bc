// The frame clock: an installed tick source, else SDL's.
#include "app/frame_ticks.h"

#include "base/clock.h"

TServiceSlot<TTickSource> gTickSource(L"tick source");

uint32_t FrameTicks() {
  if (TTickSource* source = gTickSource.Find()) return source->Ticks();
  return GetTicks32();
}
