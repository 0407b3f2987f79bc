// An engine voice: one sound the bus engine plays, its bus tree rendered block by block into
// OpenAL buffers that take turns on one source, levelled by its mixer and sent to effects.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "data/qelobjref.h"
#include "sound/engine/audiobus.h"
#include "sound/engine/audiomixer.h"
#include "sound/engine/sourcemix.h"

namespace soundengine {

class AudioEffect;
class AudioSourceBus;

enum class FadeCurve { Linear = 0, SquareRoot = 1, SixthPower = 2, Square = 3 };

/// Not thread-safe: the owner drives a voice under the lock of the list that holds it.
class AudioVoice {
public:
  static constexpr int kStopped = 0, kPaused = 1, kPlaying = 2;

  /// The voice owns the tree; the source does not play until Start, Play or the first Update.
  explicit AudioVoice(std::unique_ptr<AudioBus> root);
  ~AudioVoice();
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  /// One pass of the audio thread; false once the voice has finished.
  bool Update();
  /// Makes the source play, priming the buffers while they are empty; false when the first
  /// block could not be filled.
  bool Start();
  /// Renders one block into buffer; false when the bus delivered no more than 3 floats.
  bool FillBuffer(ALuint buffer);

  void Play();
  void Pause();
  void Stop();
  /// Also while a source that ran dry waits for its next refill: its sound goes on.
  bool IsPlaying() const;
  bool IsFinished() const;
  bool IsEndless() const { return rootBus->IsEndless(); }

  void SetVolume(float linear);
  void SetPosition(float x, float y, float z);
  /// Looping without a limit, or not at all.
  void SetLooping(bool looping);
  bool GetLooping() const { return rootBus->looping; }
  void Seek(int ms);
  /// Back to the start of a voice that may have played out: the source empties, the tree
  /// seeks to 0 and the next Start or Update renders afresh.
  void Rewind();
  float GetLevel() const { return 0.0f; }

  /// curve: a FadeCurve number (others fade linearly). A fade-in starts from silence.
  void FadeIn(int ms, int curve);
  void FadeOut(int ms, int curve);

  /// An AudioMixer or an AudioEffect (heard only through its effect), or null; the next
  /// Update attaches its effect and sends.
  void SetMixer(AudioMixer* mixer);
  AudioMixer* GetMixer() const { return mixer_; }

  int state = kPlaying;
  float volume = 1.0f;
  bool sendsAttached = false;
  bool fadingOut = false;
  int fadeCurve = 0;
  int64_t fadeStart = -1;     // EngineTicks when the fade began
  int64_t fadeDuration = -1;  // ms; -1 no fade
  bool useSourceChannels = false;
  bool streamEnded = false;
  bool ownerFlag = false;
  TQelObjRef busObject;
  std::unique_ptr<AudioBus> rootBus;
  ALuint source = 0;
  // Eight blocks, 186 ms, stay queued after each refill: on a loaded machine the audio thread's
  // pass (an endless voice's frame) can come that late without the source running dry.
  static constexpr int kMaxBuffers = 8;
  ALuint buffers[kMaxBuffers] = {};
  int bufferCount = kMaxBuffers;

private:
  void AttachMixer();
  void AttachSend(size_t index, AudioEffect* effect);
  void DetachSend(size_t index);
  void UpdateSends(float base, float& dryScale);
  /// The fade factor now; false when a fade-out has ended.
  bool FadeFactor(double& factor);
  int SourceChannels() const;
  void ReleaseAttached();

  AudioMixer* mixer_ = nullptr;
  AudioEffect* mixerEffect_ = nullptr;  // the mixer when it is an effect
  MixerValues values_;                  // the mixer's values for this pass
  std::vector<AudioEffect*> attachedSends_;  // by send index; null where nothing is attached
  AudioSourceBus* sourceBus_ = nullptr;     // the root when it plays a sound file
  std::unique_ptr<SourceMix> mix_;
};

/// Length and play position in ms of the sound file behind a voice's root; 0 when there is none.
int GetSourceLengthMs(const AudioVoice& voice);
int GetSourcePositionMs(const AudioVoice& voice);

}  // namespace soundengine
