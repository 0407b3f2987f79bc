// TMovieState: one opened movie shared by its owner's thread, its read thread and its
// decoding threads. Internal to the movie player.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/channel_layout.h>
}

#include "sound/movie/movieclock.h"
#include "sound/movie/moviedecoder.h"
#include "sound/movie/movieframequeue.h"
#include "sound/movie/moviepacketqueue.h"

class TMovie;
class TMovieInput;
struct AVStream;
struct SDL_Thread;
struct TMovieFrame;
union SDL_Event;

enum TMovieStreamKind : int { kMovieVideo = 0, kMovieAudio = 1, kMovieSubtitle = 2, kMovieStreamKinds = 3 };

enum TMovieClockKind : int { kMovieClockAudio = 0, kMovieClockVideo = 1, kMovieClockExternal = 2 };

/// The private events of a movie, taken by its refresh on the owner's thread.
enum TMovieEventType : int { MovieAllocEvent = 32768, MovieRefreshEvent = 32769, MovieQuitEvent = 32770 };

/// What the read thread learnt of the first input, for the owner's thread.
struct TMovieInputInfo {
  std::atomic<int64_t> duration;    // microseconds, AV_NOPTS_VALUE when unknown
  std::atomic<int64_t> startTime;   // microseconds, AV_NOPTS_VALUE when unknown
  std::atomic<int64_t> byteSize{-1};
  TMovieInputInfo();
};

/// A seek that the owner's thread (or the read thread, to loop) asks for and the read thread
/// carries out; it stays pending until the seek is done.
class TMovieSeekRequest {
public:
  /// False when a seek is pending already.
  bool Request(int64_t target, bool byBytes);
  bool IsPending() const;
  /// The pending seek's target (microseconds, or bytes) and kind; false when none.
  bool Get(int64_t* target, bool* byBytes) const;
  void Done();

private:
  mutable std::mutex mutex_;
  bool pending_ = false;
  bool byBytes_ = false;
  int64_t target_ = 0;
};

/// Interleaved signed 16-bit samples at 22,050 Hz, mono or stereo.
struct TMovieAudioFormat {
  int sampleRate = 0;
  int sampleFormat = 1;  // AV_SAMPLE_FMT_S16
  AVChannelLayout layout{};
  int bytesPerFrame = 0;
  int bytesPerSecond = 0;
};

struct TMovieState {
  TMovieState();
  ~TMovieState();

  TMovie* owner = nullptr;
  bool drawnByOwner = false;
  std::string fileName;  // UTF-8, at most 1,023 bytes
  /// Decipher the first 300 bytes of the file with the movie password while reading.
  bool headEnciphered = false;
  std::vector<std::unique_ptr<TMovieInput>> inputs;  // the read thread's alone

  // Playback settings.
  std::atomic<int> seekByBytes{-1};
  bool videoDisabled = false;
  bool audioDisabled = false;
  bool infiniteBuffer = false;
  /// Late pictures are dropped while video is not the master clock.
  int frameDrop = -1;
  std::atomic<bool> loop{false};

  // Stream choice: -1 when none; written by the read thread before streamsChosen.
  std::atomic<int> streamIndex[kMovieStreamKinds];
  int lastStreamIndex[kMovieStreamKinds];
  AVStream* stream[kMovieStreamKinds] = {};
  std::atomic<bool> streamsChosen{false};
  TMovieInputInfo input;

  // Status.
  std::atomic<bool> abortRequest{false};
  std::atomic<bool> paused{false};
  bool lastPaused = false;
  int readPauseResult = 0;
  std::atomic<bool> forceRefresh{false};
  std::atomic<bool> step{false};
  TMovieSeekRequest seek;
  bool queueAttachmentsRequest = false;
  bool realtime = false;
  std::atomic<bool> ended{false};
  std::atomic<bool> quitting{false};
  double maxFrameDuration = 3600.0;
  double frameTimer = 0;

  // The window's size, which dragging across the movie is measured against.
  std::atomic<int> width{0};
  std::atomic<int> height{0};
  // The pictures' size once the first is decoded.
  std::atomic<int> videoWidth{0};
  std::atomic<int> videoHeight{0};

  // Touch input, seen on the owner's thread.
  int fingers = 0;
  float fingerX = 0;
  float fingerY = 0;

  // Drawing settings kept for the owner.
  uint32_t tint = 0xFFFFFFFF;  // packed r, g, b, a bytes
  int blendMode = 0;
  float destination[4] = {-1, -1, -2, -2};

  // The movie's sound, as its audio component was opened.
  TMovieAudioFormat audioTarget;
  TMovieAudioFormat audioSource;
  int audioHardwareBufferSize = 0;
  double audioDiffAverageCoefficient = 0;
  int audioDiffAverageCount = 0;
  double audioDiffThreshold = 0;

  TMoviePacketQueue packets[kMovieStreamKinds];
  TMovieDecoder decoders[kMovieStreamKinds];
  TMovieFrameQueue pictures{packets[kMovieVideo], 3, true};
  TMovieFrameQueue subtitles{packets[kMovieSubtitle], 16, false};
  TMovieFrameQueue samples{packets[kMovieAudio], 9, true};
  std::vector<TMovieFrameQueue*> FrameQueues() { return {&pictures, &subtitles, &samples}; }
  TMovieClock audioClock;
  TMovieClock videoClock;
  TMovieClock externalClock;
  /// Every movie follows the audio clock, or the external one without sound.
  int MasterKind() const { return streamIndex[kMovieAudio] >= 0 ? kMovieClockAudio : kMovieClockExternal; }
  double MasterClock() const;

  // Drawing, on the owner's thread.
  TMovieFrame* texture = nullptr;
  bool textureYuv = false;
  bool drawnThisRefresh = false;
  int renderWidth = 0;
  int renderHeight = 0;
  double lastSoundOnlyRefresh = 0;
  /// The picture at the head of the queue has been converted into the texture.
  bool pictureUploaded = false;

  SDL_Thread* audioThread = nullptr;
  bool audioOutputStarted = false;

  // Wakes the read thread when a queue runs low or a seek is asked for.
  std::mutex continueMutex;
  std::condition_variable continueCond;
  void WakeReadThread();

  // The event list: a stack of at most one event of each type.
  std::mutex eventMutex;
  std::vector<int> events;

  SDL_Thread* readThread = nullptr;
  bool streamClosed = false;
};

/// Pushes an event for the owner's thread unless one of its type is pending.
void MoviePushEvent(TMovieState& state, int type);
/// The most recent pending event, 0 when none.
int MovieTakeEvent(TMovieState& state);

/// Asks the read thread for a seek unless one is pending; byte seeks give bytes.
void MovieStreamSeek(TMovieState& state, int64_t target, bool byBytes);
void MovieTogglePause(TMovieState& state);
void MovieStepToNextFrame(TMovieState& state);
/// Stops the threads and empties the queues; the state stays allocated. Safe to call twice.
void MovieStreamClose(TMovieState& state);
/// Stops the threads and marks the movie quitting; its next refresh reports the end.
void MovieQuit(TMovieState& state);
/// Frees the movie texture; the owner's thread, with the renderer.
void MovieFreeTexture(TMovieState& state);
/// Begins and ends a frame on the main render target at once, leaving the screen cleared.
void MovieDrawBlackFrame();
/// Takes the movie's events and tells whether it goes on; false once it has ended or quit.
bool MovieRefresh(TMovieState& state, bool draw);
/// The movie's answer to an SDL event of its owner; true when the event was used.
bool MovieHandleEvent(TMovieState& state, const SDL_Event& event);
/// Every open stream has decoded all of its current serial.
bool MovieStreamsDrained(const TMovieState& state);
