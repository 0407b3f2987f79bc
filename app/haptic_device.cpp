// A controller's haptic device through SDL.
#include "app/haptic_device.h"

#include <SDL.h>

namespace {

// Forwards each haptic call to one open SDL device and hands SDL's results back unchanged.
// OpenHapticDevice makes the object only around a device that did open, so the methods need no
// null check, and the destructor closes it.
class TSDLHapticDevice final : public THapticDevice {
public:
  explicit TSDLHapticDevice(SDL_Haptic* haptic) : haptic_(haptic) {}
  ~TSDLHapticDevice() override { SDL_HapticClose(haptic_); }
  // Not copyable, because two objects with one handle would close it twice.
  TSDLHapticDevice(const TSDLHapticDevice&) = delete;
  TSDLHapticDevice& operator=(const TSDLHapticDevice&) = delete;

  unsigned Query() override { return SDL_HapticQuery(haptic_); }
  int NumAxes() override { return SDL_HapticNumAxes(haptic_); }
  int NumEffects() override { return SDL_HapticNumEffects(haptic_); }
  int NewEffect(SDL_HapticEffect& effect) override { return SDL_HapticNewEffect(haptic_, &effect); }
  int UpdateEffect(int id, SDL_HapticEffect& effect) override { return SDL_HapticUpdateEffect(haptic_, id, &effect); }
  int RunEffect(int id, uint32_t iterations) override { return SDL_HapticRunEffect(haptic_, id, iterations); }
  int StopEffect(int id) override { return SDL_HapticStopEffect(haptic_, id); }
  int StopAll() override { return SDL_HapticStopAll(haptic_); }

private:
  SDL_Haptic* haptic_;
};

}  // namespace

std::unique_ptr<THapticDevice> OpenHapticDevice(SDL_Joystick* joystick) {
  // SDL answers with a negative number on an error, so comparing with SDL_TRUE turns that away as
  // well as a plain no.
  if (SDL_JoystickIsHaptic(joystick) != SDL_TRUE) return nullptr;
  SDL_Haptic* haptic = SDL_HapticOpenFromJoystick(joystick);
  if (!haptic) return nullptr;
  return std::make_unique<TSDLHapticDevice>(haptic);
}
