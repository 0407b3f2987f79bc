// Trigonometry in degrees, as skeleton files give their angles.
#pragma once

#include <cmath>

namespace spine {

constexpr float kDegRad = float(M_PI / 180.0);

inline float CosDeg(float degrees) { return std::cos(degrees * kDegRad); }
inline float SinDeg(float degrees) { return std::sin(degrees * kDegRad); }
inline float Atan2Deg(float y, float x) { return std::atan2(y, x) / kDegRad; }

/// An angle difference brought into -180..180.
inline float WrapDegrees(float degrees) {
  if (degrees >= -180 && degrees <= 180) return degrees;
  return degrees - 360.0f * std::round(degrees / 360.0f);
}

}  // namespace spine
