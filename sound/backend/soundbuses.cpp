// The engine voices of audio-bus objects: starting and stopping them, the scene's buses, and
// the engine's per-frame step on the main thread.
#include "sound/backend/soundffmpeg.h"

#include <algorithm>

#include "data/game/game_fields.h"
#include "sound/backend/busvoices.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/busfactory.h"
#include "sound/engine/engine.h"

using soundengine::AudioVoice;

namespace {

// Gives bus objects their voices and puts these in the shared bus-voice list. StartBus, StopBus
// and SetSceneBuses recognise a voice by its busObject; a stop only begins a fade-out, and the
// voice leaves the list in UpdateBusVoices once it has ended. New voices are built outside the bus
// mutex and appended under it, so the audio thread is not kept waiting meanwhile.
constexpr int kSceneFadeMs = 400;

}  // namespace

std::unique_ptr<AudioVoice> TSoundFFMPEG::NewBusVoice(const TQelObjRef& bus) const {
  // Sound switched off ("-ns") silences the buses as it does sound files.
  if (IsSoundOff()) return nullptr;
  std::unique_ptr<soundengine::AudioBus> tree = soundengine::CreateBusFromObject(bus);
  if (!tree) return nullptr;
  auto voice = std::make_unique<AudioVoice>(std::move(tree));
  // An output bus without a mixer gives null; RouteToMixers looks again when the game's mixers
  // change.
  voice->SetMixer(FindMixerForBus(bus.GetLink(fAudioBusOutputBus)));
  voice->busObject = bus;
  voice->ownerFlag = true;
  // A voice created while muted starts silent, and SetMuted(false) later brings it to full level
  // with the others.
  if (muted_) voice->SetVolume(0.0f);
  return voice;
}

void TSoundFFMPEG::StartBus(const TQelObjRef& bus, int fadeCurve, int fadeMs) {
  TBusVoices& voices = GetBusVoices();
  {
    TRankedLocker lock(voices.mutex);
    for (const std::unique_ptr<AudioVoice>& voice : voices.voices)
      if (voice->busObject == bus) return;
  }
  std::unique_ptr<AudioVoice> voice = NewBusVoice(bus);
  if (!voice) return;
  voice->FadeIn(fadeMs, fadeCurve);
  TRankedLocker lock(voices.mutex);
  voices.voices.push_back(std::move(voice));
}

void TSoundFFMPEG::StopBus(const TQelObjRef& bus, int fadeCurve, int fadeMs) {
  TBusVoices& voices = GetBusVoices();
  TRankedLocker lock(voices.mutex);
  for (const std::unique_ptr<AudioVoice>& voice : voices.voices) {
    if (!(voice->busObject == bus)) continue;
    // The fade runs on after the return, so the voice must stay in the list to be updated.
    voice->FadeOut(fadeMs, fadeCurve);
    return;
  }
}

void TSoundFFMPEG::SetSceneBuses(const std::vector<TQelObjRef>& buses) {
  // What is left here after the pass over the voices has to be started. With A and B playing and B
  // and C wanted, B plays on, A fades out and C starts.
  std::vector<TQelObjRef> toStart = buses;
  TBusVoices& voices = GetBusVoices();
  {
    TRankedLocker lock(voices.mutex);
    for (const std::unique_ptr<AudioVoice>& voice : voices.voices) {
      auto kept = std::find(toStart.begin(), toStart.end(), voice->busObject);
      if (kept != toStart.end()) toStart.erase(kept);
      else if (voice->ownerFlag) voice->FadeOut(kSceneFadeMs, 0);
    }
  }
  TVoiceList started;
  for (const TQelObjRef& bus : toStart) {
    std::unique_ptr<AudioVoice> voice = NewBusVoice(bus);
    if (!voice) continue;
    voice->FadeIn(kSceneFadeMs, 0);
    started.push_back(std::move(voice));
  }
  TRankedLocker lock(voices.mutex);
  for (std::unique_ptr<AudioVoice>& voice : started) voices.voices.push_back(std::move(voice));
}

void TSoundFFMPEG::UpdateEngine() {
  soundengine::CollectIdleEffectSlots(soundengine::EngineTicks());
  {
    TBusVoices& voices = GetBusVoices();
    TRankedLocker lock(voices.mutex);
    // Needs the bus mutex because the audio thread updates voices of the same list.
    for (const std::unique_ptr<AudioVoice>& voice : voices.voices) voice->rootBus->UpdateValues();
  }
  // Called after the block, so the retired voices are destroyed with the bus mutex free.
  DeleteRetiredVoices();
}
