// TSoundFFMPEG: the sound back end the master control creates. It plays files through the bus
// engine on OpenAL, runs the per-frame update, owns the game's mixers, plays audio-bus objects
// and runs "Qel Audio Thread", which keeps every voice's buffers filled.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "sound/backend/soundbase.h"

struct SDL_Thread;

namespace soundengine {
class AudioMixer;
class AudioVoice;
}  // namespace soundengine

class TSoundFFMPEG : public TSoundBase {
public:
  /// Opens the audio device (once per process) and starts the audio thread; without it the
  /// caller runs the passes (benchmarks).
  explicit TSoundFFMPEG(bool audioThread = true);
  /// Joins the audio thread, then deletes every item, bus voice and mixer.
  ~TSoundFFMPEG() override;

  void StartBus(const TQelObjRef& bus, int fadeCurve, int fadeMs) override;
  void StopBus(const TQelObjRef& bus, int fadeCurve, int fadeMs) override;
  void SetSceneBuses(const std::vector<TQelObjRef>& buses) override;
  void UpdateEngine() override;
  /// Replaces the mixers of an earlier game; items and bus voices move to the new ones.
  void SetGame(TQuenvaline* game) override;
  void RebindMixers() override;
  void FadeTo(int id, int ms, int targetDb, bool bake) override;
  void Update() override;
  bool IsDeviceOpen() override;
  int PlayFile(const wxFileName& path, const TQelObjRef& object, int volumeDb, int balance, bool loop, bool keep,
               int fadeMs, TSoundCategory category, int offsetMs) override;
  void ApplyVolumes(int music, int sound, int speech, int movie, int global) override;
  bool SetItemProperties(TSoundItem* item, int volumeDb, int balance, int unused, bool loop, int offsetMs) override;

  /// The mixer a sound of that object and category plays through; null without one.
  soundengine::AudioMixer* MixerFor(const TQelObjRef& object, int category) const;
  /// The first mixer, depth first, that stands for the bus object; null when none does.
  soundengine::AudioMixer* FindMixerForBus(const TQelObjRef& bus) const;
  soundengine::AudioMixer* GetMusicMixer() const { return musicMixer_; }
  soundengine::AudioMixer* GetSoundMixer() const { return soundMixer_; }
  soundengine::AudioMixer* GetSpeechMixer() const { return speechMixer_; }
  /// One pass of the audio thread: refills the buffers of every item's voice and of the bus
  /// voices that are not endless.
  void RunAudioPass();
  /// The global level last given to the listener, 0..100.
  float GetListenerLevel() const { return listenerLevel_; }

private:
  struct TAudioThreadContext {
    TSoundFFMPEG* owner;
    std::atomic<bool> running{true};
  };
  static int AudioThreadMain(void* context);

  /// A voice on the bus object's tree, routed to its output bus's mixer; null when no tree.
  std::unique_ptr<soundengine::AudioVoice> NewBusVoice(const TQelObjRef& bus) const;
  /// Sets up a new or reused item and starts its voice.
  void StartItem(TFFMPEGSoundItem& item, const TString& cut, const TQelObjRef& object, int volumeDb, int balance,
                 bool loop, bool keep, int fadeMs, TSoundCategory category, int offsetMs);
  /// Gives every item and bus voice the mixer it should have now.
  void RouteToMixers();
  void FindCategoryMixers();

  int globalBaseLevel_;
  // Item ids are never reused while the interface lives.
  int nextItemId_ = 0;
  // What the device set-up gave the listener, so that a first -1 keeps it audible.
  float listenerLevel_;
  std::unique_ptr<TAudioThreadContext> threadContext_;
  SDL_Thread* thread_ = nullptr;
  std::vector<soundengine::AudioVoice*> retiringItemVoices_;
  TQuenvaline* game_ = nullptr;
  std::vector<std::unique_ptr<soundengine::AudioMixer>> mixers_;
  soundengine::AudioMixer* musicMixer_ = nullptr;
  soundengine::AudioMixer* soundMixer_ = nullptr;
  soundengine::AudioMixer* speechMixer_ = nullptr;
};
