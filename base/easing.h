// Easing curves of the tweens that other subsystems use on their own.
#pragma once

/// 2t² below one half, then 1 - (2 - 2t)² / 2.
inline double EaseQuadInOut(double t) {
  if (t < 0.5) return 2 * t * t;
  const double rest = 2 - 2 * t;
  return 1 - rest * rest / 2;
}
