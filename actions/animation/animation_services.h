// What running animations call outside the actions: the picture preload queue and frame sounds.
#pragma once

#include <cstdint>

#include "base/service.h"

class TPicturePreloadQueue;
class wxFileName;

/// A preload queue for the animations in place of the renderer's (tools and tests install one).
extern TServiceSlot<TPicturePreloadQueue> gAnimationPreloadQueue;
/// The installed queue, else the renderer's; frames are queued only while it has threads.
TPicturePreloadQueue* GetAnimationPreloadQueue();

/// Plays a frame's sound: no owner object, category sound, no loop, fade or offset.
class TAnimationSounds {
public:
  virtual void PlayFrameSound(const wxFileName& path, int32_t volumeDb, int32_t balance) = 0;

protected:
  ~TAnimationSounds() = default;
};
extern TServiceSlot<TAnimationSounds> gAnimationSounds;
