// The millisecond clock of frames and scene fades; tests install one of their own.
#pragma once

#include "base/service.h"

#include <cstdint>

class TTickSource {
public:
  /// Milliseconds, wrapping after 2^32 - 1.
  virtual uint32_t Ticks() = 0;

protected:
  ~TTickSource() = default;
};
/// Empty: SDL's tick counter.
extern TServiceSlot<TTickSource> gTickSource;

uint32_t FrameTicks();
