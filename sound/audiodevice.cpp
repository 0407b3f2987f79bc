// Opening the default OpenAL device with a few retries, and the listener's start values.
#include "sound/audiodevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/efx.h>

#include <cstdlib>

#include "base/clock.h"
#include "base/log.h"

namespace {

// Sets up one device and context for the process and keeps them in two globals that stay null
// until both are usable. EnsureAudioDevice runs the set-up through a function-local static, which
// the language initialises once even when threads race; its result, failure included, is not
// computed again. CloseAudioDevice undoes the set-up at exit.
ALCdevice* gAudioDevice = nullptr;
ALCcontext* gAudioContext = nullptr;

constexpr int kOpenAttempts = 3;
constexpr uint32_t kRetryDelayMs = 200;
// Mixers send to up to four effects; OpenAL Soft grants two unless asked.
constexpr ALCint kContextAttributes[] = {ALC_MAX_AUXILIARY_SENDS, 4, 0};

void LogFailure(const wchar_t* message) {
  if (gLogLevel >= kLogError) LogMessage(kLogError, message);
}

bool TryOpen() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    LogFailure(L"Failed to create the audio device");
    return false;
  }
  ALCcontext* context = alcCreateContext(device, kContextAttributes);
  if (!context) {
    LogFailure(L"Failed to create the audio context");
    alcCloseDevice(device);
    return false;
  }
  if (!alcMakeContextCurrent(context)) {
    // The context goes before the device it belongs to, because OpenAL does not close a device
    // that still has contexts.
    alcDestroyContext(context);
    LogFailure(L"Failed to make context current");
    alcCloseDevice(device);
    return false;
  }
  gAudioDevice = device;
  gAudioContext = context;
  // The first three values are the direction faced, along -z, the last three the up vector, +y.
  const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerf(AL_GAIN, 1.0f);
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  alListenerfv(AL_ORIENTATION, orientation);
  return true;
}

bool SetUpAudioDevice() {
  // Registered once, ahead of the attempts; CloseAudioDevice copes with globals that are still
  // null.
  std::atexit(CloseAudioDevice);
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (TryOpen()) return true;
    gAudioDevice = nullptr;
    gAudioContext = nullptr;
    // The last failure waits too, so three failures cost 600 ms of delay.
    SleepMs(kRetryDelayMs);
  }
  return false;
}

}  // namespace

void EnsureAudioDevice() {
  static const bool opened = SetUpAudioDevice();
  (void)opened;
}

bool IsAudioContextOpen() { return gAudioContext != nullptr; }

void CloseAudioDevice() {
  // The context is detached first, since a current context must not be destroyed.
  alcMakeContextCurrent(nullptr);
  if (gAudioContext) alcDestroyContext(gAudioContext);
  if (gAudioDevice) alcCloseDevice(gAudioDevice);
  gAudioContext = nullptr;
  gAudioDevice = nullptr;
}
