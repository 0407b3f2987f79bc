// One particle slot of a particle system.
#pragma once

#include <cstdint>

struct TParticle {
  float x = 0;
  float y = 0;
  float scale = 0;  ///< the size factor of sizeOverLife
  float rotation = 0;  ///< radians
  float alpha = 0;  ///< visibility × visibilityOverLife
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  float age = 0;  ///< seconds since birth; kFreeSlot marks a free slot
  float life = 0;  ///< seconds
  float lastImageChange = 0;  ///< age at the last image change
  // Amounts per 1/60 s.
  float spin = 0;
  float weight = 0;  ///< pull along +y
  float velocity = 0;
  float direction = 0;  ///< radians
  float angularVelocity = 0;
  float motionRandomness = 0;
  float size = 0;  ///< quad height in pixels; the width follows the image's aspect
  float visibility = 0;
  uint64_t imageIndex = 0;
  float motionTimer = 0;  ///< seconds since the last jitter

  static constexpr float kFreeSlot = -1.0f;
  bool IsFree() const { return age == kFreeSlot; }
  bool IsLiving() const { return age != kFreeSlot && age < life; }
};
