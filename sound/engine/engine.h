// What all engine voices share: the set-up of the audio thread, the clock fades run on, and the
// number of auxiliary sends the device granted.
#pragma once

#include <cstdint>

namespace soundengine {

/// The audio thread calls it once it starts, with the device's context current: reads how many
/// auxiliary sends each source has.
void InitEngine();
/// Sends per source that voices attach (0 before InitEngine or without a device).
int GrantedSends();

/// Milliseconds of a 64-bit clock that does not wrap.
uint64_t EngineTicks();
/// Tests drive fades by hand; null goes back to the steady clock.
void SetEngineClock(uint64_t (*clock)());

/// The floats a voice renders one block into: 1024 stereo frames.
constexpr int kBlockFloats = 2048;
/// The calling thread's own block (the main thread renders endless voices while the audio
/// thread renders the others).
float* StagingBuffer();

}  // namespace soundengine
