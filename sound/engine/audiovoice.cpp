// Streaming a bus tree into two buffers on one source, fades, the mixer's level and the
// attachment of effects and sends.
#include "sound/engine/audiovoice.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "sound/audiodatasource.h"
#include "sound/engine/audioeffect.h"
#include "sound/engine/audiosourcebus.h"
#include "sound/engine/engine.h"

namespace soundengine {

namespace {

// Plays a bus tree through one OpenAL source by rendering blocks into a few buffers that are
// queued in turn. Update is the regular pass: it takes the mixer's published values, applies the
// fade and the send levels, then refills the buffers that have played. When the buses run out,
// streamEnded is set and the queue is left to drain, after which Update returns false. Mixers are
// attached lazily: SetMixer only notes the new one, and the next Update takes the effect slots,
// which the voice must give back.
constexpr ALsizei kEngineRate = 44100;
// More processed buffers than a source ever holds: its state is broken.
constexpr ALint kMaxProcessed = 100;

// With no source the fallback is returned, so the callers below see a stopped source with an empty
// queue.
ALint SourceInt(ALuint source, ALenum property, ALint fallback) {
  ALint value = fallback;
  if (source) alGetSourcei(source, property, &value);
  return value;
}

/// A stopped source has every queued buffer processed, so all of them come off.
void StopAndEmpty(ALuint source) {
  if (!source) return;
  alSourceStop(source);
  const ALint queued = SourceInt(source, AL_BUFFERS_QUEUED, 0);
  if (queued < 1 || queued > kMaxProcessed) return;
  for (ALint i = 0; i < queued; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
  }
}

// All curves keep the ends at 0 and 1. Halfway, at 0.5, curve 1 gives about 0.71, curve 2 about
// 0.016 and curve 3 0.25.
double Shaped(int curve, double t) {
  switch (curve) {
    case 1: return std::sqrt(t);
    case 2: return std::pow(t, 6);
    case 3: return t * t;
    default: return t;
  }
}

/// A gain in millionths, cut toward zero, as sends take it.
float Millionths(double gain) {
  // Also catches a value that is not a number. A gain of 0.12345678 leaves as 0.123456.
  if (!(gain > 0)) return 0;
  return static_cast<float>(std::trunc(std::min(gain, 2147.0) * 1e6) * 1e-6);
}

}  // namespace

AudioVoice::AudioVoice(std::unique_ptr<AudioBus> root) : rootBus(std::move(root)) {
  sourceBus_ = dynamic_cast<AudioSourceBus*>(rootBus.get());
  alGenBuffers(bufferCount, buffers);
  alGenSources(1, &source);
  // From here on 0 means no source, which the other methods test before they use it.
  if (!alIsSource(source)) source = 0;
  const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
  alListenerfv(AL_ORIENTATION, orientation);
  if (source) {
    alSourcef(source, AL_PITCH, 1.0f);
    alSourcef(source, AL_GAIN, 1.0f);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
    alSource3f(source, AL_POSITION, 0.0f, -0.1f, 0.0f);
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    // With no rolloff the distance to the listener does not lower the level, so a position affects
    // only the direction.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(source, AL_LOOPING, AL_FALSE);  // the buses loop
  }
  mix_ = std::make_unique<SourceMix>(source, GrantedSends());
}

AudioVoice::~AudioVoice() {
  // The order matters: OpenAL does not delete a buffer that is still queued on a source, so the
  // queue is emptied first. The effect slots are released last, when the source that fed them is
  // gone.
  StopAndEmpty(source);
  mix_.reset();
  if (source) alDeleteSources(1, &source);
  alDeleteBuffers(bufferCount, buffers);
  rootBus.reset();
  if (sendsAttached) ReleaseAttached();
}

void AudioVoice::ReleaseAttached() {
  const uint64_t now = EngineTicks();
  if (mixerEffect_) ReleaseEffectSlot(*mixerEffect_, now);
  for (AudioEffect* effect : attachedSends_)
    if (effect) ReleaseEffectSlot(*effect, now);
  attachedSends_.clear();
}

int AudioVoice::SourceChannels() const {
  AudioDataSource* data = sourceBus_ ? sourceBus_->GetSource() : nullptr;
  return data ? data->GetChannels() : 2;
}

bool AudioVoice::FillBuffer(ALuint buffer) {
  float* staging = StagingBuffer();
  // Buses that mix add to the block.
  std::fill_n(staging, kBlockFloats, 0.0f);
  int n = std::clamp(rootBus->Render(staging, kBlockFloats), 0, kBlockFloats);
  // Three floats or fewer count as the end and are dropped.
  if (n <= 3) {
    streamEnded = true;
    return false;
  }
  const bool mono = useSourceChannels && SourceChannels() == 1;
  // A mono block holds one float per frame, so a full one is half as long. A shorter block is
  // still uploaded, but as the last one.
  const int expected = mono ? kBlockFloats / 2 : kBlockFloats;
  if (n < expected) {
    streamEnded = true;
    // A stereo upload takes whole frames: the last one is completed with silence.
    if (!mono && n % 2 != 0) staging[n++] = 0.0f;
  }
  alBufferData(buffer, mono ? AL_FORMAT_MONO_FLOAT32 : AL_FORMAT_STEREO_FLOAT32, staging,
               static_cast<ALsizei>(n * sizeof(float)), kEngineRate);
  return true;
}

bool AudioVoice::Start() {
  // The state is tested as well, so a voice marked as paused does not return here.
  if (state != kPaused && SourceInt(source, AL_SOURCE_STATE, AL_STOPPED) == AL_PLAYING) return true;
  const ALint sourceState = SourceInt(source, AL_SOURCE_STATE, AL_STOPPED);
  const ALint queued = SourceInt(source, AL_BUFFERS_QUEUED, 0);
  const ALint processed = SourceInt(source, AL_BUFFERS_PROCESSED, 0);
  if (sourceState != AL_INITIAL && queued != 0 && processed != 0) {
    // It ran dry with buffers still queued.
    alSourcePlay(source);
    return true;
  }
  // Not even one block came out, so there is nothing to play.
  if (!FillBuffer(buffers[0])) return false;
  int filled = 1;
  while (filled < bufferCount && FillBuffer(buffers[filled])) ++filled;
  // A short sound may fill fewer buffers than there are; only the filled ones are queued.
  alSourceQueueBuffers(source, filled, buffers);
  alSourcePlay(source);
  state = kPlaying;
  return true;
}

void AudioVoice::AttachSend(size_t index, AudioEffect* effect) {
  // Sends beyond the number granted to the source are ignored, not moved to another place.
  if (!effect || static_cast<int>(index) >= GrantedSends()) return;
  effect->Apply();
  mix_->AttachSend(static_cast<int>(index), AcquireEffectSlot(*effect));
}

void AudioVoice::DetachSend(size_t index) {
  AudioEffect* effect = attachedSends_[index];
  if (!effect) return;
  // The source lets go of the slot before its use is given back, since an unused slot may be
  // deleted later.
  mix_->DetachSend(static_cast<int>(index));
  ReleaseEffectSlot(*effect, EngineTicks());
  attachedSends_[index] = nullptr;
}

void AudioVoice::AttachMixer() {
  sendsAttached = true;
  if (mixerEffect_) {
    mixerEffect_->Apply();
    mix_->AttachSend(0, AcquireEffectSlot(*mixerEffect_));
  }
  for (size_t i = 0; i < values_.sends.size(); ++i) {
    AudioEffect* effect = static_cast<int>(i) < GrantedSends() ? values_.sends[i].effect : nullptr;
    // Null entries are kept too, so that a position here matches the mixer's send of the same
    // index.
    attachedSends_.push_back(effect);
    AttachSend(i, effect);
  }
}

// Brings the attached effects in line with the published sends, attaching only where an effect is
// new or has changed.
void AudioVoice::UpdateSends(float base, float& dryScale) {
  const size_t count = values_.sends.size();
  for (size_t i = 0; i < count; ++i) {
    const PublishedSend& send = values_.sends[i];
    AudioEffect* effect = static_cast<int>(i) < GrantedSends() ? send.effect : nullptr;
    if (!effect) continue;
    if (attachedSends_.size() <= i) {
      attachedSends_.resize(i + 1, nullptr);
      attachedSends_[i] = effect;
      AttachSend(i, effect);
    } else if (attachedSends_[i] != effect) {
      DetachSend(i);
      attachedSends_[i] = effect;
      AttachSend(i, effect);
    }
    mix_->SetSendGain(static_cast<int>(i), Millionths(static_cast<double>(base) * send.send));
    // The scales are not multiplied: the last one other than 1 wins, so 0.5 followed by 0.8 gives
    // 0.8.
    if (send.scale != 1.0f) dryScale = send.scale;
  }
  // Sends the mixer no longer has are taken off from the end, which keeps the other indices valid.
  while (attachedSends_.size() > count) {
    DetachSend(attachedSends_.size() - 1);
    attachedSends_.pop_back();
  }
}

// Returns false once a fade-out is complete. After 250 of 1000 ms with curve 3 the shaped value is
// 0.0625, which is the factor when fading in, and 0.9375 when fading out.
bool AudioVoice::FadeFactor(double& factor) {
  factor = 1.0;
  if (fadeDuration == -1) return true;
  const double elapsed = static_cast<double>(static_cast<int64_t>(EngineTicks()) - fadeStart);
  // A duration of 0 or less is complete at once; -1 was dealt with above and means no fade. A
  // start that lies ahead counts as no time elapsed.
  const double t = fadeDuration <= 0 ? 1.0 : std::clamp(elapsed / static_cast<double>(fadeDuration), 0.0, 1.0);
  const double shaped = Shaped(fadeCurve, t);
  factor = fadingOut ? 1.0 - shaped : shaped;
  if (t < 1.0) return true;
  // The fade is not cleared here, so later passes also report the end instead of returning to full
  // level.
  if (fadingOut) return false;
  fadeStart = -1;
  fadeDuration = -1;
  return true;
}

// Returns false when the voice is over: the fade-out is done, the queue is empty or the source is
// broken. A paused or stopped voice does nothing and counts as alive.
bool AudioVoice::Update() {
  if (state != kPlaying) return true;
  if (mixer_) {
    mixer_->ReadPublished(values_);
    if (!sendsAttached) AttachMixer();
    // Points at the voice's own copy, which the buses can read while rendering without taking the
    // mixer's lock.
    rootBus->mixer = &values_.bus;
  }
  float base = volume * (mixer_ ? values_.gain : 1.0f) * rootBus->gain;
  double factor = 1.0;
  const bool fadeGoesOn = FadeFactor(factor);
  base = static_cast<float>(base * factor);
  if (!(base >= 0)) base = 0;  // a broken level is silence
  if (!fadeGoesOn) {
    mix_->Mute();
    return false;
  }
  float dryScale = 1.0f;
  if (mixer_) UpdateSends(base, dryScale);
  if (mixerEffect_) {
    // Heard only through its effect, at the voice's level.
    mix_->SetSendGain(0, Millionths(base));
    mix_->Apply(0);
  } else {
    mix_->Apply(dryScale * base);
  }

  const ALint sourceState = SourceInt(source, AL_SOURCE_STATE, AL_STOPPED);
  // The source has not played yet or was rewound, so all buffers are filled afresh.
  if (sourceState == AL_INITIAL) return Start();
  const ALint queued = SourceInt(source, AL_BUFFERS_QUEUED, 0);
  const ALint processed = SourceInt(source, AL_BUFFERS_PROCESSED, 0);
  if (processed > kMaxProcessed) return false;
  if (queued == 0 && processed == 0) return false;  // everything has played
  for (ALint i = 0; i < processed; ++i) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source, 1, &buffer);
    // Once the stream has ended, buffers come off without being refilled, and the queue shrinks
    // until the test above reports the end.
    if (!streamEnded && FillBuffer(buffer)) alSourceQueueBuffers(source, 1, &buffer);
  }
  // Queueing leaves the state as it was: a source that had run dry starts again.
  if (!streamEnded && sourceState == AL_STOPPED) alSourcePlay(source);
  return true;
}

void AudioVoice::Play() {
  if (!source) return;
  // Set before Start, which would not take its early return for a playing source while the state
  // is still paused.
  state = kPlaying;
  alSourcePlay(source);
  Start();
  alSourcePlay(source);
}

void AudioVoice::Pause() {
  if (!source) return;
  alSourcePause(source);
  state = kPaused;
}

void AudioVoice::Stop() {
  if (!source) return;
  alSourceStop(source);
  state = kStopped;
}

bool AudioVoice::IsPlaying() const {
  if (state == kPaused || !source) return false;
  const ALint sourceState = SourceInt(source, AL_SOURCE_STATE, AL_STOPPED);
  if (sourceState == AL_PLAYING) return true;
  // A starved source stops with its played buffers still queued; the next pass refills and
  // plays it. Speech that counted as ended then lost its text and was stopped early.
  return state == kPlaying && !streamEnded && sourceState == AL_STOPPED && SourceInt(source, AL_BUFFERS_QUEUED, 0) > 0;
}

// The end of the stream alone is not enough, because the blocks already queued still have to be
// heard. A paused voice does not wait for them.
bool AudioVoice::IsFinished() const {
  if (!streamEnded) return false;
  if (state == kPaused || !source) return true;
  return SourceInt(source, AL_SOURCE_STATE, AL_STOPPED) != AL_PLAYING;
}

void AudioVoice::SetVolume(float linear) {
  if (source) volume = linear;
}

void AudioVoice::SetPosition(float x, float y, float z) {
  if (source) alSource3f(source, AL_POSITION, x, y, z);
}

void AudioVoice::SetLooping(bool looping) {
  rootBus->looping = looping;
  // For the sound-file bus a loop count of 0 means no limit.
  rootBus->loops = 0;
}

void AudioVoice::Seek(int ms) {
  // Blocks already queued are still heard before the new position.
  if (source) rootBus->Seek(ms * 0.001);
}

void AudioVoice::Rewind() {
  StopAndEmpty(source);
  // Puts the source back to its initial state, which makes the next Update go through Start and
  // fill the buffers again.
  if (source) alSourceRewind(source);
  streamEnded = false;
  rootBus->loopsDone = 0;
  rootBus->Seek(0);
  state = kPlaying;
}

void AudioVoice::FadeIn(int ms, int curve) {
  fadeCurve = curve;
  fadeDuration = ms;
  fadeStart = static_cast<int64_t>(EngineTicks());
  fadingOut = false;
}

void AudioVoice::FadeOut(int ms, int curve) {
  FadeIn(ms, curve);
  // Must follow FadeIn, which clears the flag.
  fadingOut = true;
}

// Detaches everything from the source before the slots are released. A null mixer leaves the voice
// with its own volume and the root bus's gain.
void AudioVoice::SetMixer(AudioMixer* newMixer) {
  if (sendsAttached && mixer_) {
    if (mixerEffect_) mix_->DetachSend(0);
    for (size_t i = 0; i < attachedSends_.size(); ++i) mix_->DetachSend(static_cast<int>(i));
    ReleaseAttached();
  }
  attachedSends_.clear();
  mixer_ = newMixer;
  mixerEffect_ = dynamic_cast<AudioEffect*>(newMixer);
  sendsAttached = false;
  // Drops the values of the old mixer; the next Update in the playing state sets the pointer
  // again.
  rootBus->mixer = nullptr;
}

namespace {

// Null for a root that is not a sound-file bus, for a silent one and for a voice without a source;
// length and position then read 0.
AudioDataSource* DataSourceOf(const AudioVoice& voice) {
  auto* bus = dynamic_cast<AudioSourceBus*>(voice.rootBus.get());
  return bus && voice.source ? bus->GetSource() : nullptr;
}

}  // namespace

int GetSourceLengthMs(const AudioVoice& voice) {
  AudioDataSource* data = DataSourceOf(voice);
  return data ? data->GetLength() : 0;
}

int GetSourcePositionMs(const AudioVoice& voice) {
  AudioDataSource* data = DataSourceOf(voice);
  // Asks the decoder and not OpenAL, so blocks that are queued but not yet heard are not
  // subtracted.
  return data ? data->GetPosition() : 0;
}

}  // namespace soundengine
