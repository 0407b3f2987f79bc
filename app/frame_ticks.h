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
/// The start-up installs SystemTickSource; empty is the same clock.
extern TServiceSlot<TTickSource> gTickSource;

/// SDL's tick counter.
TTickSource& SystemTickSource();

uint32_t FrameTicks();
