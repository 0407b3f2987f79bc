// The movie state: opening and closing its threads, its events, seeks and pause.
#include "sound/movie/moviestate.h"

#include <SDL.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

#include "sound/movie/movieaudio.h"
#include "sound/movie/movieinput.h"

namespace {

// Runs the shared state of one opened movie: passing events, asking for seeks, pausing and
// shutting down. Events and seek requests each sit behind their own mutex, so one thread can leave
// them for another to pick up. An accepted seek also wakes the read thread through continueCond.
// Closing raises the abort flag, wakes the waiting threads, joins the read thread and only then
// empties the queues.
constexpr size_t kEventCapacity = 10;

}  // namespace

TMovieInputInfo::TMovieInputInfo() : duration(AV_NOPTS_VALUE), startTime(AV_NOPTS_VALUE) {}

// The clocks take the addresses of the queues' serials, so packets must stay declared before them
// in the class.
TMovieState::TMovieState()
    : audioClock(&packets[kMovieAudio].Serial()), videoClock(&packets[kMovieVideo].Serial()) {
  for (int kind = 0; kind < kMovieStreamKinds; ++kind) {
    streamIndex[kind] = -1;
    lastStreamIndex[kind] = -1;
  }
}

TMovieState::~TMovieState() {
  MovieStreamClose(*this);
  av_channel_layout_uninit(&audioTarget.layout);
  av_channel_layout_uninit(&audioSource.layout);
}

void TMovieState::WakeReadThread() {
  std::lock_guard<std::mutex> lock(continueMutex);
  continueCond.notify_one();
}

void MoviePushEvent(TMovieState& state, int type) {
  std::lock_guard<std::mutex> lock(state.eventMutex);
  if (state.events.size() >= kEventCapacity) return;
  if (std::find(state.events.begin(), state.events.end(), type) != state.events.end()) return;
  state.events.push_back(type);
}

int MovieTakeEvent(TMovieState& state) {
  std::lock_guard<std::mutex> lock(state.eventMutex);
  if (state.events.empty()) return 0;
  // The newest event leaves first: after pushing 32768 and then 32769, 32769 is taken before
  // 32768.
  int type = state.events.back();
  state.events.pop_back();
  return type;
}

bool TMovieSeekRequest::Request(int64_t target, bool byBytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A second request is refused, not merged: with 5000000 pending, asking for 9000000 leaves
  // 5000000 in place until Done().
  if (pending_) return false;
  pending_ = true;
  target_ = target;
  byBytes_ = byBytes;
  return true;
}

bool TMovieSeekRequest::IsPending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_;
}

// Both outputs are written even when nothing is pending, so they count only if the result is true.
bool TMovieSeekRequest::Get(int64_t* target, bool* byBytes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  *target = target_;
  *byBytes = byBytes_;
  return pending_;
}

void TMovieSeekRequest::Done() {
  std::lock_guard<std::mutex> lock(mutex_);
  pending_ = false;
}

void MovieStreamSeek(TMovieState& state, int64_t target, bool byBytes) {
  if (state.seek.Request(target, byBytes)) state.WakeReadThread();
}

void MovieTogglePause(TMovieState& state) {
  bool pausing = !state.paused;
  // Resuming moves the frame timer on by the time since the video clock's last update: updated at
  // 20.0 and resumed at 25.0, it gains 5.0, so the pause does not count as lateness.
  if (!pausing) state.frameTimer += MovieNow() - state.videoClock.GetLastUpdated();
  state.videoClock.SetPaused(pausing);
  state.externalClock.SetPaused(pausing);
  state.audioClock.SetPaused(pausing);
  state.paused = pausing;
}

void MovieStepToNextFrame(TMovieState& state) {
  if (state.paused) MovieTogglePause(state);
  state.step = true;
}

void MovieStreamClose(TMovieState& state) {
  if (state.streamClosed) return;
  state.streamClosed = true;
  if (state.paused) {
    MovieTogglePause(state);
    state.step = false;
  }
  // Set before the wake-ups below, so that a woken thread can see it and end instead of waiting
  // again.
  state.abortRequest = true;
  for (TMoviePacketQueue& queue : state.packets) queue.Abort();
  for (TMovieFrameQueue* frames : state.FrameQueues()) frames->Signal();
  state.WakeReadThread();
  // The sound stops before the read thread closes the decoders it takes its samples from.
  MovieStopAudioOutput(state);
  // The read thread closes the decoders and the inputs as it ends.
  if (state.readThread) SDL_WaitThread(state.readThread, nullptr);
  state.readThread = nullptr;
  for (TMoviePacketQueue& queue : state.packets) queue.Flush();
  for (TMovieFrameQueue* frames : state.FrameQueues()) frames->Clear();
}

double TMovieState::MasterClock() const {
  return MasterKind() == kMovieClockAudio ? audioClock.Get() : externalClock.Get();
}

bool MovieStreamsDrained(const TMovieState& state) {
  for (int kind = 0; kind < kMovieStreamKinds; ++kind) {
    if (state.streamIndex[kind] < 0) continue;
    // The mark holds for one serial only: once the queue moves to a new serial, an older finished
    // value no longer matches.
    if (state.decoders[kind].finished != state.packets[kind].Serial().load()) return false;
  }
  // What was decoded has been shown and heard too.
  if (state.streamIndex[kMovieVideo] >= 0 && state.pictures.Remaining() > 0) return false;
  if (state.streamIndex[kMovieAudio] >= 0 && state.samples.Remaining() > 0) return false;
  return true;
}
