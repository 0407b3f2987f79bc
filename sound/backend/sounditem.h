// Sound items: one sound the interface started and still knows by its id, and the item of the
// bus-engine back end, which plays its file through one engine voice.
#pragma once

#include <memory>

#include "base/tstring.h"
#include "data/qelobjref.h"

class TMemoryFile;

namespace soundengine {
class AudioMixer;
class AudioVoice;
}  // namespace soundengine

class TSoundItem {
public:
  TSoundItem() = default;
  virtual ~TSoundItem() = default;
  TSoundItem(const TSoundItem&) = delete;
  TSoundItem& operator=(const TSoundItem&) = delete;

  virtual void Play() = 0;
  virtual void Stop() = 0;
  /// The item's own level times its fade factor, or silence while muted is set.
  virtual void ApplyGain() = 0;
  virtual void Mute() = 0;
  virtual void SetFadeFactor(float factor) = 0;
  /// Percent, truncated.
  virtual int GetVolume() = 0;
  /// -100..100, truncated.
  virtual int GetBalance() = 0;
  virtual bool IsVoicePlaying() = 0;
  /// ms; -1 without a voice.
  virtual int GetPosition() = 0;
  virtual int GetLength() = 0;
  virtual float GetLevel() = 0;
  virtual bool GetLoop() = 0;
  virtual void Pause() = 0;
  /// What multiplies the item's own level now.
  virtual float GetFadeFactor() = 0;

  /// A fade of the factor from one value to another over ms; bake keeps the end as the level.
  void StartFade(int ms, float from, float to, bool withBake) {
    fading = true;
    bake = withBake;
    fadeElapsed = 0;
    fadeDuration = ms;
    fadeFrom = from;
    fadeTo = to;
  }

  TString path;  // cut before its first '#'
  int id = 0;
  int fadeElapsed = 0;
  int fadeDuration = 0;
  float fadeFrom = 0;
  float fadeTo = 0;
  bool paused = false;
  bool stopped = false;  // a kept item waiting to be reused
  bool keep = false;
  bool finished = false;
  bool fading = false;
  bool bake = false;
  bool muted = false;  // the interface's mute, which every gain the item sets obeys
  int category = 0;
};

class TFFMPEGSoundItem final : public TSoundItem {
public:
  TFFMPEGSoundItem();
  ~TFFMPEGSoundItem() override;

  void Play() override;
  void Stop() override;
  void ApplyGain() override;
  void Mute() override;
  void SetFadeFactor(float factor) override;
  int GetVolume() override;
  int GetBalance() override;
  bool IsVoicePlaying() override;
  int GetPosition() override;
  int GetLength() override;
  float GetLevel() override;
  bool GetLoop() override;
  void Pause() override;
  float GetFadeFactor() override { return fadeFactor; }

  std::unique_ptr<soundengine::AudioVoice> voice;  // null when the file was not opened
  float volumeDb = 0;
  float volume = 100.0f;  // percent
  float balance = 0;      // -1..1
  float fadeFactor = 1.0f;
  soundengine::AudioMixer* mixer = nullptr;  // not owned
  TQelObjRef object;
  int startOffset = 0;
  TMemoryFile* file = nullptr;  // the cache's; the voice's bus holds the use
};
