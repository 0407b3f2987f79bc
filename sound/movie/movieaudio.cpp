// The audio output: resampling every frame to the target format, drift compensation against
// the master clock, and two OpenAL buffers refilled as they play out.
#include "sound/movie/movieaudio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

#include "sound/movie/moviecontext.h"
#include "sound/movie/moviestate.h"
#include "sound/soundinterface.h"

namespace {

// Plays a movie's sound on a thread of its own. Fill packs fixed-size output buffers from the
// current samples and calls NextBuffer when they run out; NextBuffer takes a frame from the sample
// queue, asks WantedSamples how long it should last and has Convert resample it. What one Fill
// leaves over is played by the next. Each Fill also sets the audio clock, as long as the frames
// carry times, and the external clock follows it. Run feeds the buffers to OpenAL, or drops them
// at playing speed when there is no device.
constexpr int kOutputBytes = 4096;
constexpr int kSilenceBytes = 512;
constexpr int kPollMs = 5;
constexpr int kAudioDiffAverageFrames = 20;

// Lives for one run of the output thread. It borrows the movie's state and owns only the resampler
// and the sample memory.
class TAudioOutput {
public:
  explicit TAudioOutput(TMovieState& state) : state_(state) {}
  ~TAudioOutput() { swr_free(&resampler_); }
  void Run();

private:
  void RunWithoutDevice();
  bool Fill(ALuint buffer);
  /// The next samples to play: a converted frame, or silence.
  void NextBuffer();
  bool Convert(const AVFrame& frame, int wanted);
  int WantedSamples(int samples, int sampleRate);
  void Silence();
  void ApplyVolume(ALuint source);

  TMovieState& state_;
  SwrContext* resampler_ = nullptr;
  std::vector<uint8_t> converted_;
  // Points into converted_ or silence_ and owns nothing; the next Convert may reallocate
  // converted_, so it is replaced only after all its bytes are read.
  const uint8_t* current_ = nullptr;
  int currentSize_ = 0;
  int readIndex_ = 0;
  uint8_t silence_[kSilenceBytes] = {};
  uint8_t output_[2][kOutputBytes] = {};
  int lastOutput_ = 0;
  // Stream time at the end of the frame taken last, NaN when that frame had no time.
  double clock_ = NAN;
  int clockSerial_ = -1;
  double diffCumulative_ = 0;
  int diffCount_ = 0;
};

void TAudioOutput::Silence() {
  const int frame = state_.audioTarget.bytesPerFrame > 0 ? state_.audioTarget.bytesPerFrame : 1;
  current_ = silence_;
  // Rounded down to whole frames so that channels never shift: 4-byte frames give 512 bytes,
  // 6-byte frames would give 510.
  currentSize_ = kSilenceBytes / frame * frame;
}

// Tells how many samples the frame should be stretched or shrunk to, so that the sound drifts back
// to the master clock.
int TAudioOutput::WantedSamples(int samples, int sampleRate) {
  if (state_.MasterKind() == kMovieClockAudio) return samples;
  double diff = state_.audioClock.Get() - state_.MasterClock();
  // Without a valid clock, or 10 s or more apart, stretching cannot help, so the averaging starts
  // over.
  if (std::isnan(diff) || std::fabs(diff) >= 10.0) {
    diffCount_ = 0;
    diffCumulative_ = 0;
    return samples;
  }
  const double coefficient = state_.audioDiffAverageCoefficient;
  // An exponentially weighted sum: a constant difference d adds up to d / (1 - coefficient), so
  // the multiplication below gives d again.
  diffCumulative_ = diff + coefficient * diffCumulative_;
  // The first 20 differences are only collected, so that a few unsteady ones do not change the
  // speed.
  if (diffCount_ < kAudioDiffAverageFrames) {
    ++diffCount_;
    return samples;
  }
  double average = diffCumulative_ * (1.0 - coefficient);
  if (std::fabs(average) < state_.audioDiffThreshold) return samples;
  int wanted = samples + static_cast<int>(diff * sampleRate);
  int least = samples * 90 / 100, most = samples * 110 / 100;
  // Limits the change of speed to a tenth. With 1024 samples at 48000 Hz and sound 0.05 s ahead,
  // 1024 + 2400 = 3424 is cut to 1126; 0.05 s behind gives 921.
  wanted = wanted < least ? least : (wanted > most ? most : wanted);
  av_log(nullptr, AV_LOG_INFO, "diff=%f adiff=%f sample_diff=%d apts=%0.3f %f\n", diff, average, wanted - samples,
         state_.audioClock.Get(), state_.audioDiffThreshold);
  return wanted;
}

// Resamples one frame into converted_ and makes it current. On false current_ is untouched, and
// the caller plays silence instead.
bool TAudioOutput::Convert(const AVFrame& frame, int wanted) {
  TMovieAudioFormat& source = state_.audioSource;
  const TMovieAudioFormat& target = state_.audioTarget;
  AVChannelLayout layout{};
  if (frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC && av_channel_layout_check(&frame.ch_layout))
    av_channel_layout_copy(&layout, &frame.ch_layout);
  else
    av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
  // audioSource remembers the input the resampler was built for, so it is rebuilt only when a
  // frame's format, layout or rate differs.
  const bool changed = frame.format != source.sampleFormat || av_channel_layout_compare(&layout, &source.layout) ||
                       frame.sample_rate != source.sampleRate;
  if (changed || !resampler_) {
    swr_free(&resampler_);
    // Every sample format, packed or planar, converts: packed ones would otherwise play silent.
    if (swr_alloc_set_opts2(&resampler_, const_cast<AVChannelLayout*>(&target.layout), AV_SAMPLE_FMT_S16, target.sampleRate, &layout,
                            static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr) < 0 ||
        swr_init(resampler_) < 0) {
      char in[64] = {}, out[64] = {};
      av_channel_layout_describe(&layout, in, sizeof in);
      av_channel_layout_describe(&target.layout, out, sizeof out);
      av_log(nullptr, AV_LOG_ERROR,
             "Cannot create sample rate converter for conversion of %d Hz %s %d channels to %d Hz %s %d channels!\n",
             frame.sample_rate, av_get_sample_fmt_name(static_cast<AVSampleFormat>(frame.format)),
             frame.ch_layout.nb_channels, target.sampleRate, av_get_sample_fmt_name(AV_SAMPLE_FMT_S16),
             target.layout.nb_channels);
      // Freeing also nulls the pointer, so the next frame tries to build a resampler again.
      swr_free(&resampler_);
      av_channel_layout_uninit(&layout);
      return false;
    }
    av_channel_layout_uninit(&source.layout);
    // The layout passes to audioSource by plain assignment, so it must not be released here as in
    // the other branches.
    source.layout = layout;
    source.sampleFormat = frame.format;
    source.sampleRate = frame.sample_rate;
  } else {
    av_channel_layout_uninit(&layout);
  }
  // Leaves 256 samples of room beyond the expected count: 1024 samples from 44100 to 48000 Hz give
  // 1114 + 256 = 1370. The 64-bit product avoids overflow.
  const int outCount = static_cast<int>(static_cast<int64_t>(wanted) * target.sampleRate / frame.sample_rate + 256);
  const int outSize = av_samples_get_buffer_size(nullptr, target.layout.nb_channels, outCount, AV_SAMPLE_FMT_S16, 0);
  if (outSize < 0) {
    av_log(nullptr, AV_LOG_ERROR, "av_samples_get_buffer_size() failed\n");
    return false;
  }
  // Spreads the difference over the frame, counted in output samples: 1126 wanted from 1024 at
  // equal rates adds 102 over 1126.
  if (wanted != frame.nb_samples &&
      swr_set_compensation(resampler_,
                           static_cast<int>(static_cast<int64_t>(wanted - frame.nb_samples) * target.sampleRate /
                                            frame.sample_rate),
                           static_cast<int>(static_cast<int64_t>(wanted) * target.sampleRate / frame.sample_rate)) <
          0) {
    av_log(nullptr, AV_LOG_ERROR, "swr_set_compensation() failed\n");
    return false;
  }
  if (converted_.size() < static_cast<size_t>(outSize)) converted_.resize(static_cast<size_t>(outSize));
  uint8_t* out = converted_.data();
  int got = swr_convert(resampler_, &out, outCount, const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples);
  if (got < 0) {
    av_log(nullptr, AV_LOG_ERROR, "swr_convert() failed\n");
    return false;
  }
  if (got == outCount) {
    av_log(nullptr, AV_LOG_WARNING, "audio buffer is probably too small\n");
    // A completely filled output may have left samples inside the resampler; initialising it again
    // drops them instead of letting them delay later sound.
    if (swr_init(resampler_) < 0) swr_free(&resampler_);
  }
  current_ = converted_.data();
  currentSize_ = got * state_.audioTarget.bytesPerFrame;
  return true;
}

void TAudioOutput::NextBuffer() {
  readIndex_ = 0;
  // A pause takes no frame from the queue but keeps the device supplied, so playing resumes at the
  // next frame.
  if (state_.paused) {
    Silence();
    return;
  }
  TMovieQueueFrame* slot = nullptr;
  while (!state_.abortRequest) {
    slot = state_.samples.PeekReadable(10);
    if (!slot) continue;
    // Frames whose serial is no longer the packet queue's belong to an earlier stretch of the
    // stream and are dropped unheard.
    if (slot->serial == state_.packets[kMovieAudio].Serial().load()) break;
    state_.samples.Next();
    slot = nullptr;
  }
  if (!slot) {
    Silence();
    return;
  }
  const AVFrame& frame = *slot->frame;
  int wanted = WantedSamples(frame.nb_samples, frame.sample_rate);
  if (!Convert(frame, wanted)) Silence();
  // Uses the frame's own length, not the stretched one: time 10.0 with 1024 samples at 48000 Hz
  // ends at about 10.021. The clock moves on even when the conversion failed.
  clock_ = std::isnan(slot->pts) ? NAN : slot->pts + static_cast<double>(frame.nb_samples) / frame.sample_rate;
  clockSerial_ = slot->serial;
  // Gives the slot back only now, as the frame, its time and its serial are read up to here.
  state_.samples.Next();
}

// Fills one OpenAL buffer with exactly kOutputBytes, across as many frames as that takes. False
// means the movie is being aborted and the buffer got no new data.
bool TAudioOutput::Fill(ALuint buffer) {
  lastOutput_ ^= 1;
  uint8_t* out = output_[lastOutput_];
  const double time = MovieNow();
  for (int filled = 0; filled < kOutputBytes;) {
    if (state_.abortRequest) return false;
    if (readIndex_ >= currentSize_) NextBuffer();
    if (state_.abortRequest) return false;
    int length = std::min(currentSize_ - readIndex_, kOutputBytes - filled);
    std::memcpy(out + filled, current_ + readIndex_, static_cast<size_t>(length));
    filled += length;
    readIndex_ += length;
  }
  const int unplayed = currentSize_ - readIndex_;
  if (!std::isnan(clock_)) {
    const double bytesPerSecond = state_.audioTarget.bytesPerSecond;
    // Subtracts what has been taken but not yet heard. With a hardware buffer size of 4096, 1000
    // bytes left over and 192000 bytes a second, the clock is 9192 / 192000 = 0.048 s before
    // clock_.
    state_.audioClock.SetAt(clock_ - (2.0 * state_.audioHardwareBufferSize + unplayed) / bytesPerSecond, clockSerial_,
                            time);
    state_.externalClock.SyncToSlave(state_.audioClock);
  }
  const ALenum format = state_.audioTarget.layout.nb_channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  // OpenAL copies the data, so output_ may be overwritten afterwards.
  alBufferData(buffer, format, out, kOutputBytes, state_.audioTarget.sampleRate);
  return true;
}

// Called on every poll, so muting takes effect while the movie plays. The volume is a percentage:
// 50 gives a gain of 0.5.
void TAudioOutput::ApplyVolume(ALuint source) {
  TMovieContext context = GetMovieContext();
  if (!context.sound) return;
  const bool muted = AskSoundInterface(*context.sound, SoundSignalGetMuted) != 0;
  alSourcef(source, AL_GAIN, muted ? 0.0f : static_cast<float>(context.movieVolume) * 0.01f);
}

/// Takes the sound at the pace it would play: with its queue left full the movie would never
/// end, and its clock would stand still.
void TAudioOutput::RunWithoutDevice() {
  const int bytesPerSecond = std::max(state_.audioTarget.bytesPerSecond, 1);
  // The playing time of one buffer: 4096 bytes at 192000 bytes a second last 21333 microseconds.
  const auto period = std::chrono::microseconds(int64_t(kOutputBytes) * 1000000 / bytesPerSecond);
  while (state_.streamIndex[kMovieAudio] >= 0 && !state_.abortRequest && Fill(0))
    std::this_thread::sleep_for(period);
}

void TAudioOutput::Run() {
  if (!alcGetCurrentContext()) {
    RunWithoutDevice();
    return;
  }
  ALuint source = 0;
  ALuint buffers[2] = {};
  alGenSources(1, &source);
  alGenBuffers(2, buffers);
  alSourcef(source, AL_PITCH, 1.0f);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  alSource3f(source, AL_VELOCITY, 0, 0, 0);
  alSource3f(source, AL_DIRECTION, 0, 0, 0);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0);
  // Placed at the listener and moving along with it, the source is not panned or weakened by the
  // listener's position.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(source, AL_LOOPING, AL_FALSE);
  ApplyVolume(source);
  if (Fill(buffers[0]) && Fill(buffers[1])) {
    alSourceQueueBuffers(source, 2, buffers);
    alSourcePlay(source);
  }
  // A movie without pictures plays its sound too.
  while (state_.streamIndex[kMovieAudio] >= 0 && !state_.abortRequest) {
    ApplyVolume(source);
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0 && !state_.abortRequest) {
      ALuint buffer = 0;
      alSourceUnqueueBuffers(source, 1, &buffer);
      // After an abort the buffer stays out of the queue and is deleted with the others below.
      if (Fill(buffer)) alSourceQueueBuffers(source, 1, &buffer);
    }
    ALint playing = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &playing);
    // OpenAL stops a source whose queue has run dry, and new buffers alone do not start it again.
    if (playing != AL_PLAYING && !state_.abortRequest) alSourcePlay(source);
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  alSourceStop(source);
  // The source goes first, because OpenAL refuses to delete buffers still attached to one.
  alDeleteSources(1, &source);
  alDeleteBuffers(2, buffers);
}

int AudioOutputThread(void* state) {
  TAudioOutput(*static_cast<TMovieState*>(state)).Run();
  return 0;
}

}  // namespace

bool MovieStartAudioOutput(TMovieState& state) {
  // Starts the output at most once per state: later calls only report whether the thread exists,
  // and a failed start is not repeated.
  if (state.audioThread || state.audioOutputStarted) return state.audioThread != nullptr;
  state.audioOutputStarted = true;
  state.audioThread = SDL_CreateThread(AudioOutputThread, "ffmpeg AL", &state);
  return state.audioThread != nullptr;
}

// Only waits for the thread and does not tell it to end: set abortRequest first, since NextBuffer
// waits for samples until then.
void MovieStopAudioOutput(TMovieState& state) {
  if (state.audioThread) SDL_WaitThread(state.audioThread, nullptr);
  state.audioThread = nullptr;
}
