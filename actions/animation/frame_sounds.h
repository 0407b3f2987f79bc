// Frame sounds through the player's sound interface, for the start-up to install.
#pragma once

#include "actions/animation/animation_services.h"

class TSoundInterface;

class TFrameSoundsOnInterface final : public TAnimationSounds {
public:
  explicit TFrameSoundsOnInterface(TSoundInterface& sounds) : sounds_(sounds) {}
  void PlayFrameSound(const wxFileName& path, int32_t volumeDb, int32_t balance) override;

private:
  TSoundInterface& sounds_;
};
