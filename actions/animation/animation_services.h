// What running animations call outside themselves: the running actions their frames and ends
// start, the models and skeletons, the picture preload queue and frame sounds, handed to the
// running animations by those who make them.
#pragma once

#include <cstdint>

class TAnimationModels;
class TAnimationSkeletons;
class TAnimationSounds;
class TPicturePreloadQueue;
class TRunningActions;
class wxFileName;

/// Null members: none handed.
struct TAnimationServices {
  /// What frame and end actions start in, with the game control whose database holds the
  /// running animations' records.
  TRunningActions* actions = nullptr;
  TAnimationModels* models = nullptr;
  TAnimationSkeletons* skeletons = nullptr;
  /// In place of the renderer's (the start-up and tests hand one).
  TPicturePreloadQueue* preloadQueue = nullptr;
  TAnimationSounds* sounds = nullptr;

  /// The handed queue, else the renderer's; frames are queued only while it has threads.
  TPicturePreloadQueue* GetPreloadQueue() const;
};

/// Plays a frame's sound: no owner object, category sound, no loop, fade or offset.
class TAnimationSounds {
public:
  virtual void PlayFrameSound(const wxFileName& path, int32_t volumeDb, int32_t balance) = 0;

protected:
  ~TAnimationSounds() = default;
};
