// The engine voices that play audio-bus objects, shared by the main thread and the audio
// thread, and the voices that finished and wait for the main thread to delete them.
#pragma once

#include <memory>
#include <vector>

#include "sound/backend/lockorder.h"
#include "sound/engine/audiovoice.h"

using TVoiceList = std::vector<std::unique_ptr<soundengine::AudioVoice>>;

/// The process's bus voices; hold the mutex for every use of the list or its voices.
struct TBusVoices {
  TRankedMutex mutex{kBusVoiceLock};
  TVoiceList voices;
};
TBusVoices& GetBusVoices();

/// One pass over the bus voices that are endless (main thread) or not (audio thread): each
/// voice whose Update reports its end moves to the retired voices. Takes the bus-voice mutex.
void UpdateBusVoices(bool endless);
/// The main thread's pass over the endless voices, once a frame after UpdateEngine.
void UpdateEndlessVoices();
/// Deletes the retired voices (main thread).
void DeleteRetiredVoices();
/// Deletes every bus voice, then the retired ones (the audio thread's end, the shutdown).
void DeleteAllBusVoices();
int RetiredVoiceCount();
