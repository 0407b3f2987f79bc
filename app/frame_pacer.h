// When the next frame of the desktop loop is due.
#pragma once

#include <cstdint>

/// Frames are due at fixed steps from the first, so a slow frame is made up by the next ones
/// instead of pushing every later frame back; a loop behind by more than a step (a load, a
/// stall) starts counting again from now rather than hurrying through the frames it missed, and
/// so does one whose clock went back.
class TFramePacer {
public:
  explicit TFramePacer(uint32_t intervalMs) : intervalMs_(intervalMs) {}
  /// Milliseconds to wait after a frame that ended at now (ms, wrapping).
  uint32_t DelayAfterFrame(uint32_t now);

private:
  uint32_t intervalMs_;
  uint32_t due_ = 0;
  bool started_ = false;
};
