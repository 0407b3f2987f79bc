// What running animations call outside the actions: the picture preload queue and frame sounds.
#pragma once

#include <cstdint>

#include "base/service.h"

class TPicturePreloadQueue;
class wxFileName;

/// The renderer's picture preload queue; frames are queued only while it has threads.
extern TServiceSlot<TPicturePreloadQueue> gAnimationPreloadQueue;

/// Plays a frame's sound: no owner object, category sound, no loop, fade or offset.
class TAnimationSounds {
public:
  virtual void PlayFrameSound(const wxFileName& path, int32_t volumeDb, int32_t balance) = 0;

protected:
  ~TAnimationSounds() = default;
};
extern TServiceSlot<TAnimationSounds> gAnimationSounds;
