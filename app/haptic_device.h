// One controller's force-feedback device as the game controllers drive it: SDL's haptic calls,
// behind an interface so that a test can stand in for a device no test machine has.
#pragma once

#include <cstdint>
#include <memory>

union SDL_HapticEffect;
typedef struct _SDL_Joystick SDL_Joystick;

class THapticDevice {
public:
  virtual ~THapticDevice() = default;
  /// SDL's bits of the effect types the device plays.
  virtual unsigned Query() = 0;
  virtual int NumAxes() = 0;
  virtual int NumEffects() = 0;
  // As SDL's calls: an effect id or 0 on success, negative on failure.
  virtual int NewEffect(SDL_HapticEffect& effect) = 0;
  virtual int UpdateEffect(int id, SDL_HapticEffect& effect) = 0;
  virtual int RunEffect(int id, uint32_t iterations) = 0;
  virtual int StopEffect(int id) = 0;
  virtual int StopAll() = 0;
};

/// The joystick's haptic device, closed with the object; null when it has none.
std::unique_ptr<THapticDevice> OpenHapticDevice(SDL_Joystick* joystick);
