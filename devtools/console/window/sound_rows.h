// What the Sounds page shows of the sound interface, taken in one pass under the audio thread's
// locks.
#pragma once

#include "devtools/console/window/console_providers.h"

#include <vector>

class TSoundInterface;

/// The loaded sounds, then the bus tree of each playing sound's voice and of each bus voice
/// (null: none).
void ReadSoundRows(TSoundInterface* sound, std::vector<SoundRowFigures>& sounds, std::vector<BusRowFigures>& buses);
