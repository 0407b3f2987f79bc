// Creating and starting items, their properties and fades, the per-frame update, the game's
// mixers and the listener level.
#include "sound/backend/soundffmpeg.h"

#include <AL/al.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "base/log.h"
#include "data/game/game_fields.h"
#include "data/game/game_tables.h"
#include "data/quenvaline.h"
#include "sound/audiodevice.h"
#include "sound/backend/busvoices.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/audiofilecache.h"
#include "sound/engine/audiomixer.h"
#include "sound/engine/audiosourcebus.h"
#include "sound/engine/audiovoice.h"
#include "sound/engine/engine.h"

using soundengine::AudioMixer;
using soundengine::AudioVoice;

namespace {

// Turns play requests into items with a voice and steps them every frame, while an audio thread
// updates the voices. PlayFile builds or reuses an item, StartItem fills it in, and
// SetItemProperties, FadeTo and Update change its level afterwards. Volume in percent and fade
// factor are stored apart, so a fade can run without touching the volume. The audio thread and the
// main thread share items_ through itemMutex_. SetGame replaces the mixers and reroutes items and
// bus voices, because both hold plain pointers to them.
constexpr float kSilentFactor = 0.0001f;

float PercentOfDb(float db) { return static_cast<float>(std::pow(10.0, db * 0.05) * 100.0); }

/// A category level as the mixer's dB: 0 is minus infinity, silence.
float LevelDb(int percent) { return static_cast<float>(10.0 * std::log(percent * 0.01)); }

AudioMixer* FindInTree(AudioMixer& mixer, int objectId) {
  if (mixer.objectId == objectId) return &mixer;
  for (const std::unique_ptr<AudioMixer>& child : mixer.children)
    if (AudioMixer* found = FindInTree(*child, objectId)) return found;
  return nullptr;
}

/// Each mixer before its children, children and top mixers from the last to the first.
template <class TVisit>
void VisitBackwards(const std::vector<std::unique_ptr<AudioMixer>>& mixers, TVisit&& visit) {
  for (auto it = mixers.rbegin(); it != mixers.rend(); ++it) {
    visit(**it);
    VisitBackwards((*it)->children, visit);
  }
}

}  // namespace

TSoundFFMPEG::TSoundFFMPEG(bool audioThread)
    : globalBaseLevel_(globalVolume_), listenerLevel_(static_cast<float>(globalBaseLevel_)) {
  EnsureAudioDevice();
  threadContext_ = std::make_unique<TAudioThreadContext>();
  // Set before the thread is created, because the thread reads it in its first pass.
  threadContext_->owner = this;
  if (!audioThread) return;
  thread_ = SDL_CreateThread(&TSoundFFMPEG::AudioThreadMain, "Qel Audio Thread", threadContext_.get());
  if (!thread_ && gLogLevel >= kLogError) LogMessage(kLogError, L"Could not start the audio thread: %s", SDL_GetError());
}

TSoundFFMPEG::~TSoundFFMPEG() {
  // The thread is told to end and waited for before anything it uses is destroyed, and the voices
  // go before the mixers they point to. If no thread ran, the call to DeleteAllBusVoices here is
  // the one that empties the bus list.
  threadContext_->running.store(false);
  if (thread_) SDL_WaitThread(thread_, nullptr);
  DeleteAllBusVoices();
  StopAll();
  retiringItemVoices_.clear();
  mixers_.clear();
}

int TSoundFFMPEG::AudioThreadMain(void* data) {
  auto& context = *static_cast<TAudioThreadContext*>(data);
  SDL_SetThreadPriority(SDL_THREAD_PRIORITY_HIGH);
  soundengine::InitEngine();
  while (context.running.load()) {
    context.owner->RunAudioPass();
    SDL_Delay(2);
  }
  DeleteAllBusVoices();
  return 0;
}

void TSoundFFMPEG::RunAudioPass() {
  // Held over the whole pass, bus voices included: UpdateBusVoices takes the bus and the retired
  // mutex after it, which keeps the lock order.
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& item : items_) {
    // The cast relies on PlayFile, which puts nothing but TFFMPEGSoundItem into the list.
    AudioVoice* voice = static_cast<TFFMPEGSoundItem&>(*item).voice.get();
    if (voice && !voice->Update() && !voice->IsPlaying()) voice->Start();
  }
  UpdateBusVoices(false);
}

bool TSoundFFMPEG::IsDeviceOpen() { return IsAudioContextOpen(); }

AudioMixer* TSoundFFMPEG::FindMixerForBus(const TQelObjRef& bus) const {
  if (bus.IsNull()) return nullptr;
  const int objectId = bus.GetKey().objectId;
  for (const std::unique_ptr<AudioMixer>& mixer : mixers_)
    if (AudioMixer* found = FindInTree(*mixer, objectId)) return found;
  return nullptr;
}

AudioMixer* TSoundFFMPEG::MixerFor(const TQelObjRef& object, int category) const {
  if (!game_) return nullptr;
  TQelObjRef bus;
  // Without an object, the category picks a default bus of the game object. A character uses its
  // own bus or else the default speech bus, and an audio-bus object stands for itself. Anything
  // else leaves bus null.
  if (object.Get() == nullptr) {
    const TQelObjRef game = game_->GetGameObjectRef();
    if (category == SoundCategoryMusic) bus = game.GetLink(fGameDefaultMusicBus);
    else if (category == SoundCategorySound) bus = game.GetLink(fGameDefaultSoundBus);
    else if (category == SoundCategoryWalk) bus = game.GetLink(fGameWalksoundBus);
  } else if (!object.IsNull()) {
    const int table = object.GetKey().tableId;
    if (table == eCharacters) {
      bus = object.GetLink(fCharacterAudioBus);
      if (bus.IsNull()) bus = game_->GetGameObjectRef().GetLink(fGameDefaultSpeechBus);
    } else if (table == eAudioBusses) {
      bus = object;
    }
  }
  // A null bus finds no mixer, so the category's mixer decides; that is null too when the game has
  // no mixer of the expected name.
  if (AudioMixer* mixer = FindMixerForBus(bus)) return mixer;
  switch (category) {
    case SoundCategoryMusic: return musicMixer_;
    case SoundCategorySpeech: return speechMixer_;
    case SoundCategorySound:
    case SoundCategoryWalk: return soundMixer_;
    default: return nullptr;
  }
}

void TSoundFFMPEG::StartItem(TFFMPEGSoundItem& item, const TString& cut, const TQelObjRef& object, int volumeDb,
                             int balance, bool loop, bool keep, int fadeMs, TSoundCategory category, int offsetMs) {
  // A reused item still carries the marks of its last run, so they are all cleared.
  item.paused = item.stopped = item.finished = item.fading = item.bake = false;
  item.keep = keep;
  item.muted = muted_;
  item.path = cut;
  item.category = category;
  item.startOffset = offsetMs;
  item.object = object;
  item.mixer = MixerFor(object, category);
  if (!item.voice) return;
  item.voice->SetMixer(item.mixer);
  // The level, position and offset are in place before the first block renders: the voice's
  // first Update starts it, so nothing is heard at a level it does not have.
  SetItemProperties(&item, volumeDb, balance, category, loop, offsetMs);
  if (fadeMs >= 1) {
    item.StartFade(fadeMs, 0.0f, 1.0f, false);
    // Puts the factor at 0 now instead of at the next Update, so the first block is not rendered
    // at full level.
    item.SetFadeFactor(0.0f);
  } else {
    item.fadeFactor = 1.0f;
    item.ApplyGain();
  }
  item.voice->Update();
}

int TSoundFFMPEG::PlayFile(const wxFileName& path, const TQelObjRef& object, int volumeDb, int balance, bool loop,
                           bool keep, int fadeMs, TSoundCategory category, int offsetMs) {
  const TString cut = CutBeforeMember(path);
  if (keep) {
    TRankedLocker lock(itemMutex_);
    for (const std::unique_ptr<TSoundItem>& candidate : items_) {
      // Only a stopped item is taken again; while a kept sound is still in use, the same path gets
      // a second item.
      if (candidate->finished || !candidate->stopped || !SameSoundPath(candidate->path, cut)) continue;
      auto& kept = static_cast<TFFMPEGSoundItem&>(*candidate);
      // A kept sound that played out starts again from its beginning.
      if (kept.voice) kept.voice->Rewind();
      StartItem(kept, cut, object, volumeDb, balance, loop, keep, fadeMs, category, offsetMs);
      return kept.id;
    }
  }
  // The cache is asked with the whole path, whereas the item stores the cut one, which is what
  // paths are compared by.
  const std::string utf8 = ToUTF8(path);
  TMemoryFile* file = soundengine::AudioFileCache::Get().Acquire(utf8);
  if (!file) {
    if (gLogLevel >= kLogError)
      LogMessage(kLogError,
                 L"Failed to open soundfile '%s'. Audio format is probably not supported or file is corrupt.",
                 cut.c_str());
    return -1;
  }
  auto item = std::make_unique<TFFMPEGSoundItem>();
  item->file = file;
  item->id = nextItemId_++;
  auto bus = std::make_unique<soundengine::AudioSourceBus>();
  bus->Adopt(file, utf8);
  bus->looping = loop;
  bus->loops = 0;
  bus->monoOutput = true;
  item->voice = std::make_unique<AudioVoice>(std::move(bus));
  item->voice->useSourceChannels = true;
  // The item is not in items_ yet, so the audio thread cannot reach it and no mutex is needed
  // during the set-up.
  StartItem(*item, cut, object, volumeDb, balance, loop, keep, fadeMs, category, offsetMs);
  // Read before the move below, which leaves item null.
  const int id = item->id;
  TRankedLocker lock(itemMutex_);
  items_.push_back(std::move(item));
  return id;
}

bool TSoundFFMPEG::SetItemProperties(TSoundItem* base, int volumeDb, int balance, int, bool loop, int offsetMs) {
  if (!base) return false;
  auto& item = static_cast<TFFMPEGSoundItem&>(*base);
  item.volumeDb = static_cast<float>(std::clamp(volumeDb, -100, 0));
  // Stored as a percentage: -6 dB becomes about 50.1.
  item.volume = PercentOfDb(item.volumeDb);
  item.balance = static_cast<float>(std::clamp(balance, -100, 100)) / 100.0f;
  if (!item.voice) return true;
  item.ApplyGain();
  // The balance is the x coordinate, so -50 gives -0.5. The source sits slightly in front of the
  // listener, who is at the origin and looks along -z.
  item.voice->SetPosition(item.balance, 0.0f, -0.1f);
  if (item.voice->GetLooping() != loop) item.voice->SetLooping(loop);
  // 0 means no seek rather than a seek to the start, which is why PlayFile rewinds a kept voice
  // itself.
  if (offsetMs != 0) item.voice->Seek(offsetMs);
  return true;
}

void TSoundFFMPEG::FadeTo(int id, int ms, int targetDb, bool bake) {
  const float target = PercentOfDb(static_cast<float>(targetDb));
  // Fade fields belong to the main thread: no lock.
  for (const std::unique_ptr<TSoundItem>& base : items_) {
    if (base->id != id) continue;
    auto& item = static_cast<TFFMPEGSoundItem&>(*base);
    // The exact level, not the truncated percent, which is 0 for quiet sounds.
    const float current = item.volume;
    if (!bake) {
      // From the factor in force, not from the level as a factor: that drops the level at once
      // to its square (a sound at -6 dB would jump to -12 dB when its fade begins).
      item.StartFade(ms, item.fadeFactor, target * 0.01f, false);
    } else if (target > current) {
      // The volume takes its final value at once and the factor makes up for it: from 25 to 50
      // percent the product begins at 50 * 0.5 = 25 and rises to 50 * 1.
      item.volume = target;
      item.StartFade(ms, current / target, 1.0f, true);
    } else if (current > 0.0f) {
      // On the way down the volume stays until the end, when Update multiplies it by the factor:
      // from 50 to 25 percent the factor falls from 1 to 0.5, and 50 * 0.5 = 25 is stored.
      item.StartFade(ms, 1.0f, target / current, true);
    } else {
      // Both levels are 0 here, and their ratio would be 0 / 0.
      item.StartFade(ms, 1.0f, 1.0f, true);
    }
  }
}

void TSoundFFMPEG::Update() {
  TRankedLocker lock(itemMutex_);
  // Erases the items that the previous Update marked as finished, so such an item stays in the
  // list for one more frame.
  for (AudioVoice* voice : retiringItemVoices_) {
    auto it = std::find_if(items_.begin(), items_.end(), [voice](const std::unique_ptr<TSoundItem>& item) {
      return static_cast<TFFMPEGSoundItem&>(*item).voice.get() == voice;
    });
    if (it != items_.end()) items_.erase(it);
  }
  retiringItemVoices_.clear();
  for (const std::unique_ptr<TSoundItem>& base : items_) {
    auto& item = static_cast<TFFMPEGSoundItem&>(*base);
    // Kept items are left out, so playing to the end does not remove them.
    if (!item.voice || item.keep || item.finished || !item.voice->IsFinished()) continue;
    item.finished = true;
    retiringItemVoices_.push_back(item.voice.get());
  }
  if (game_) {
    if (musicMixer_) musicMixer_->volume = LevelDb(musicVolume_);
    if (soundMixer_) soundMixer_->volume = LevelDb(soundVolume_);
    if (speechMixer_) speechMixer_->volume = LevelDb(speechVolume_);
    for (const std::unique_ptr<AudioMixer>& mixer : mixers_) {
      mixer->ReadAutomationValues();
      mixer->EvaluateAutomation();
    }
    soundengine::CollectIdleEffectSlots(soundengine::EngineTicks());
  }
  // The time since the last Update. The clock restarts before the loop, so the time the loop takes
  // counts towards the next frame.
  const int dt = static_cast<int>(frameClock_.Time());
  frameClock_.Start();
  for (auto it = items_.begin(); it != items_.end();) {
    auto& item = static_cast<TFFMPEGSoundItem&>(**it);
    if (item.mixer && item.voice) {
      item.voice->rootBus->lpf = item.mixer->effectiveLpf;
      item.voice->rootBus->hpf = item.mixer->effectiveHpf;
      item.voice->rootBus->pitch = item.mixer->effectivePitch;
    }
    if (!item.fading) {
      item.ApplyGain();
      ++it;
      continue;
    }
    item.fadeElapsed += dt;
    // Strictly less, so a duration of 0 goes straight to the end and does not divide. A fade from
    // 1 to 0 over 400 with 100 elapsed gives 0.75.
    if (item.fadeElapsed < item.fadeDuration) {
      item.SetFadeFactor(item.fadeFrom + (item.fadeTo - item.fadeFrom) * static_cast<float>(item.fadeElapsed) /
                                             static_cast<float>(item.fadeDuration));
      ++it;
      continue;
    }
    item.SetFadeFactor(item.fadeTo);
    // Moves the end factor into the volume and sets the factor back to 1. The product stays the
    // same: 50 * 0.5 = 25 * 1.
    if (item.bake) {
      item.volume *= item.fadeTo;
      item.fadeFactor = 1.0f;
    }
    item.fading = false;
    // An end factor this small counts as silence and ends the sound; an unbaked fade to -100 dB
    // ends at 0.00001. Kept items are erased here as well.
    if (item.fadeTo > kSilentFactor) {
      ++it;
      continue;
    }
    item.Stop();
    it = items_.erase(it);
  }
}

void TSoundFFMPEG::FindCategoryMixers() {
  // Cleared first, so a name the new game lacks leaves null, which Update tests for, instead of a
  // pointer to an old mixer.
  musicMixer_ = soundMixer_ = speechMixer_ = nullptr;
  // The last match visited wins. Walking backwards therefore favours the earlier of two siblings
  // with the same name, and a child over its parent.
  VisitBackwards(mixers_, [this](AudioMixer& mixer) {
    if (mixer.name == "eMusicVolume") musicMixer_ = &mixer;
    else if (mixer.name == "eSoundVolume") soundMixer_ = &mixer;
    else if (mixer.name == "eSpeechVolume") speechMixer_ = &mixer;
  });
}

void TSoundFFMPEG::SetGame(TQuenvaline* game) {
  std::vector<std::unique_ptr<AudioMixer>> previous;
  // The old mixers live on in this local until the method returns, by which time RouteToMixers has
  // taken items and bus voices off them.
  previous.swap(mixers_);
  game_ = game;
  if (game_) {
    TQelObjList links;
    game_->GetGameObjectRef().GetLinkList(fGameAudioMixLinks, kStoredOrder, links);
    for (int32_t i = 0; i < links.Count(); ++i) {
      TQelObjRef object(links.Get(i));
      if (object.GetInt(fAudioBusType) != 1) continue;
      if (std::unique_ptr<AudioMixer> mixer = soundengine::CreateMixerFromObject(object))
        mixers_.push_back(std::move(mixer));
    }
  }
  FindCategoryMixers();
  // Nothing may point into the earlier game's mixers once they go.
  RouteToMixers();
}

void TSoundFFMPEG::RouteToMixers() {
  RebindMixers();
  TRankedLocker lock(itemMutex_);
  TBusVoices& bus = GetBusVoices();
  TRankedLocker busLock(bus.mutex);
  for (const std::unique_ptr<AudioVoice>& voice : bus.voices) {
    // The voice still knows its bus object, so the output bus can be looked up afresh among the
    // present mixers.
    AudioMixer* mixer = FindMixerForBus(voice->busObject.GetLink(fAudioBusOutputBus));
    if (mixer != voice->GetMixer()) voice->SetMixer(mixer);
  }
}

void TSoundFFMPEG::RebindMixers() {
  TRankedLocker lock(itemMutex_);
  for (const std::unique_ptr<TSoundItem>& base : items_) {
    auto& item = static_cast<TFFMPEGSoundItem&>(*base);
    // Repeats the choice StartItem made, with the object and category stored in the item, but
    // against the present mixers.
    AudioMixer* mixer = MixerFor(item.object, item.category);
    if (mixer == item.mixer) continue;
    item.mixer = mixer;
    if (item.voice) item.voice->SetMixer(mixer);
  }
}

// The first four levels are ignored here; Update reads the category levels from members. A global
// of -1 keeps the listener level, and with a base level of 80 a global of 50 gives 40, a gain of
// 0.4.
void TSoundFFMPEG::ApplyVolumes(int, int, int, int, int global) {
  TRankedLocker lock(itemMutex_);
  // A level beyond 0..100 would drive the listener past full gain, or below silence.
  if (global != -1) listenerLevel_ = static_cast<float>(globalBaseLevel_ * std::clamp(global, 0, 100) / 100);
  // While muted, the new level is stored in listenerLevel_ but the listener's gain is not touched.
  if (muted_) return;
  EnsureAudioDevice();
  if (IsAudioContextOpen()) alListenerf(AL_GAIN, listenerLevel_ * 0.01f);
}
