// When the next frame of the desktop loop is due.
#include "app/frame_pacer.h"

uint32_t TFramePacer::DelayAfterFrame(uint32_t now) {
  if (!started_) {
    due_ = now;
    started_ = true;
  }
  due_ += intervalMs_;
  const int32_t ahead = static_cast<int32_t>(due_ - now);
  // A clock that went back (SDL_Quit restarts SDL's ticks) would otherwise wait for minutes.
  if (ahead > static_cast<int32_t>(intervalMs_)) {
    due_ = now + intervalMs_;
    return intervalMs_;
  }
  if (ahead >= 0) return static_cast<uint32_t>(ahead);
  if (-ahead > static_cast<int32_t>(intervalMs_)) due_ = now;
  return 0;
}
