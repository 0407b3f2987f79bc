// The process-wide lists of bus voices and retired voices.
#include "sound/backend/busvoices.h"

namespace {

// Moves bus voices from the playing list to a retired list once they end, and destroys them later
// from there. UpdateBusVoices makes the move under both mutexes, bus first and retired second, and
// DeleteRetiredVoices empties the second list. Both lists are allocated on first use and live
// until the process ends.
struct TRetiredVoices {
  TRankedMutex mutex{kRetiredVoiceLock};
  TVoiceList voices;
};

// Never destroyed: voices may still be retired while the process exits.
TRetiredVoices& Retired() {
  static TRetiredVoices* retired = new TRetiredVoices;
  return *retired;
}

}  // namespace

TBusVoices& GetBusVoices() {
  static TBusVoices* voices = new TBusVoices;
  return *voices;
}

void UpdateBusVoices(bool endless) {
  TBusVoices& bus = GetBusVoices();
  TRankedLocker lock(bus.mutex);
  for (size_t i = 0; i < bus.voices.size();) {
    soundengine::AudioVoice& voice = *bus.voices[i];
    // A voice of the other kind is skipped before Update is called, so a pass advances only its
    // own kind.
    if (voice.IsEndless() != endless || voice.Update()) {
      ++i;
      continue;
    }
    TRetiredVoices& retired = Retired();
    TRankedLocker retiredLock(retired.mutex);
    retired.voices.push_back(std::move(bus.voices[i]));
    // The index stays as it is, because the next voice has moved into this slot.
    bus.voices.erase(bus.voices.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void UpdateEndlessVoices() { UpdateBusVoices(true); }

void DeleteRetiredVoices() {
  TRetiredVoices& retired = Retired();
  // Filled under the lock but destroyed after its release, so the voices' destructors run without
  // the retired mutex.
  TVoiceList doomed;
  {
    TRankedLocker lock(retired.mutex);
    doomed.swap(retired.voices);
  }
}

void DeleteAllBusVoices() {
  TBusVoices& bus = GetBusVoices();
  {
    TRankedLocker lock(bus.mutex);
    bus.voices.clear();
  }
  DeleteRetiredVoices();
}

int RetiredVoiceCount() {
  TRetiredVoices& retired = Retired();
  TRankedLocker lock(retired.mutex);
  return static_cast<int>(retired.voices.size());
}
