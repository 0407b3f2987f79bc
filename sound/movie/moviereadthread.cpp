// The read thread "ffmpeg Read": opens the movie's input, chooses its streams, and
// demultiplexes packets into the queues, seeking and looping as asked.
#include "sound/movie/moviereadthread.h"

#include <SDL.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "base/log.h"
#include "base/thread.h"
#include "files/containerpasswords.h"
#include "sound/codecmutex.h"
#include "sound/movie/moviecomponents.h"
#include "sound/movie/moviecontext.h"
#include "sound/movie/movieinput.h"
#include "sound/movie/movielanguage.h"
#include "sound/movie/moviestate.h"

namespace {

// Runs a movie's reading from open to close on its own thread. MovieStreamOpen starts
// MovieReadThread, where PrepareStreams opens the input, chooses streams and opens their decoders.
// TReader then loops: it follows the pause, serves a pending seek, queues an attached picture,
// waits while the queues are full, and otherwise reads one packet and routes it by stream index.
// The threads meet in TMovieState, whose abortRequest ends the loop and interrupts FFmpeg. At the
// end the components are closed before the input that owns their format context.
constexpr size_t kMaxFileNameBytes = 1023;
// The limit is for the queues of all kinds together, 15,728,640 bytes, and includes the
// bookkeeping size of each packet.
constexpr int64_t kMaxQueuedBytes = 15 * 1048576;
constexpr int kEnoughPackets = 20;

void LogWithFileName(int level, const wchar_t* format, const std::string& fileName) {
  if (gLogLevel >= level) LogWithUTF8(level, format, fileName);
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The wait has no condition to check, so it may return early for no reason; callers go round their
// loop and look at the state again.
void WaitForWakeUp(TMovieState& state, int ms) {
  std::unique_lock<std::mutex> lock(state.continueMutex);
  state.continueCond.wait_for(lock, std::chrono::milliseconds(ms));
}

// FFmpeg polls this during blocking operations and gives up when it returns 1.
int InterruptCallback(void* state) { return static_cast<TMovieState*>(state)->abortRequest ? 1 : 0; }

/// Steps 1 and 2 of reading: the file and its format; null (logged) on failure.
AVFormatContext* OpenInput(TMovieState& state) {
  // Until it moves into state.inputs, the input belongs to this function, and each early return
  // destroys it with its I/O context.
  auto input = std::make_unique<TMovieInput>();
  const TString& key = state.headEnciphered ? ContainerPasswords().movie : TString();
  if (!input->OpenFile(FromUTF8(state.fileName), key)) {
    LogWithFileName(kLogWarning, L"Could not open video file '%s'", state.fileName);
    return nullptr;
  }
  AVFormatContext* format = avformat_alloc_context();
  if (!format || !input->CreateIo()) {
    // Either step may have failed. The format is not attached yet, so the input would not free it;
    // a null format is accepted.
    avformat_free_context(format);
    if (gLogLevel >= kLogError) LogMessage(kLogError, L"Could not allocate context (ffmpeg)");
    return nullptr;
  }
  // The callback and the custom I/O must be in place before avformat_open_input, which already
  // reads from the file.
  format->interrupt_callback.callback = InterruptCallback;
  format->interrupt_callback.opaque = &state;
  format->pb = input->Io();
  format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // On failure FFmpeg frees the context; the I/O stays the input's.
  if (avformat_open_input(&format, "", nullptr, nullptr) < 0) {
    LogWithFileName(kLogError, L"Could not open file %s", state.fileName);
    return nullptr;
  }
  // From here the input closes the format, even when finding the stream information fails below.
  input->Attach(format);
  state.inputs.push_back(std::move(input));
  av_format_inject_global_side_data(format);
  int found;
  {
    // Probing the streams may open codecs, so it takes the shared codec lock.
    TMutexLocker lock(&GetCodecMutex());
    found = avformat_find_stream_info(format, nullptr);
  }
  if (found < 0) {
    LogWithFileName(kLogError, L"Could not find codec parameters '%s'", state.fileName);
    return nullptr;
  }
  // Probing may have run into the end of the file. A flag left set would make Run take a later
  // read error for the end.
  if (format->pb) format->pb->eof_reached = 0;
  return format;
}

bool IsRealtime(const AVFormatContext& format) {
  const char* name = format.iformat->name;
  if (!std::strcmp(name, "rtp") || !std::strcmp(name, "rtsp") || !std::strcmp(name, "sdp")) return true;
  return format.pb && format.url && (!std::strncmp(format.url, "rtp:", 4) || !std::strncmp(format.url, "udp:", 4));
}

/// The last stream of the type whose "language" tag matches, else the fallback.
int StreamOfLanguage(const AVFormatContext& format, AVMediaType type, const std::string& language, int fallback) {
  if (language.empty()) return fallback;
  // The loop goes on after a match, so with streams 1 and 3 both tagged as wanted, 3 is chosen.
  for (unsigned i = 0; i < format.nb_streams; ++i) {
    const AVStream* stream = format.streams[i];
    if (stream->codecpar->codec_type != type) continue;
    const AVDictionaryEntry* tag = av_dict_get(stream->metadata, "language", nullptr, 0);
    if (tag && MovieLanguageMatches(language, tag->value)) fallback = static_cast<int>(i);
  }
  return fallback;
}

struct TStreamChoice {
  int index[kMovieStreamKinds] = {-1, -1, -1};
};

TStreamChoice ChooseStreams(const TMovieState& state, AVFormatContext& format) {
  TMovieLanguages languages = MovieContextLanguages();
  TStreamChoice choice;
  if (!state.videoDisabled)
    choice.index[kMovieVideo] = std::max(av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0), -1);
  if (!state.audioDisabled) {
    // The video's index makes FFmpeg prefer sound that belongs to the same programme. Its negative
    // error codes all become -1, meaning no stream.
    int best = std::max(av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, choice.index[kMovieVideo], nullptr, 0), -1);
    choice.index[kMovieAudio] = StreamOfLanguage(format, AVMEDIA_TYPE_AUDIO, languages.audio, best);
  }
  // With -1 as the fallback, subtitles appear only when a language is set and a stream matches it.
  choice.index[kMovieSubtitle] = StreamOfLanguage(format, AVMEDIA_TYPE_SUBTITLE, languages.subtitle, -1);
  return choice;
}

/// Opens the input and its decoders; false (logged) when the movie can't play.
bool PrepareStreams(TMovieState& state) {
  AVFormatContext* format = OpenInput(state);
  if (!format) return false;
  bool discontinuous = format->iformat->flags & AVFMT_TS_DISCONT;
  // A negative value means undecided; a choice of 0 or 1 made earlier is kept.
  if (state.seekByBytes < 0) state.seekByBytes = discontinuous && std::strcmp("ogg", format->iformat->name) != 0;
  // Longer gaps between pictures count as timestamp jumps. In a discontinuous format, a gap of 12
  // seconds exceeds 10, and PictureDuration falls back on the frame's own duration.
  state.maxFrameDuration = discontinuous ? 10.0 : 3600.0;
  state.realtime = IsRealtime(*format);
  av_dump_format(format, 0, state.fileName.c_str(), 0);
  // Everything starts out discarded, so the demuxer skips streams that are not turned on again.
  for (unsigned i = 0; i < format->nb_streams; ++i) format->streams[i]->discard = AVDISCARD_ALL;
  state.input.duration = format->duration;
  state.input.startTime = format->start_time;
  state.input.byteSize = state.inputs.front()->GetSize();

  TStreamChoice choice = ChooseStreams(state, *format);
  MovieOpenComponent(state, format, choice.index[kMovieAudio]);
  MovieOpenComponent(state, format, choice.index[kMovieVideo]);
  MovieOpenComponent(state, format, choice.index[kMovieSubtitle]);
  // Pictures or sound alone are enough to play, but subtitles alone are not.
  if (state.streamIndex[kMovieVideo] < 0 && state.streamIndex[kMovieAudio] < 0) {
    LogWithFileName(kLogError, L"%s: could not open codecs", state.fileName);
    return false;
  }
  // A live source is read without the limits of QueuesFull.
  if (state.realtime) state.infiniteBuffer = true;
  return true;
}

class TReader {
public:
  // format_ is borrowed from the first input, so the reader must be done before the inputs are
  // cleared.
  explicit TReader(TMovieState& state) : state_(state), format_(state.inputs.front()->Format()) {}
  void Run();

private:
  void FollowPause();
  void Seek();
  void QueueAttachments();
  bool QueuesFull() const;
  bool HasEnoughPackets(int kind) const;
  void SeekToStart() { MovieStreamSeek(state_, startTime(), false); }
  int64_t startTime() const { return format_->start_time != AV_NOPTS_VALUE ? format_->start_time : 0; }
  void ReachEnd();
  void Queue(AVPacket* packet);

  TMovieState& state_;
  AVFormatContext* format_;
  bool atEnd_ = false;
};

void TReader::FollowPause() {
  // FFmpeg is told only about changes, not on each round of the loop.
  if (state_.paused == state_.lastPaused) return;
  state_.lastPaused = state_.paused;
  if (state_.lastPaused) state_.readPauseResult = av_read_pause(format_);
  else av_read_play(format_);
}

void TReader::Seek() {
  bool byBytes = false;
  int64_t target = 0;
  if (!state_.seek.Get(&target, &byBytes)) return;
  // Stream -1 puts a time target in AV_TIME_BASE units: 5,000,000 is 5 seconds, and the external
  // clock below is set to 5.0.
  if (avformat_seek_file(format_, -1, INT64_MIN, target, INT64_MAX, byBytes ? AVSEEK_FLAG_BYTE : 0) < 0) {
    LogWithFileName(kLogError, L"%s: error while seeking", state_.fileName);
  } else {
    for (int kind = 0; kind < kMovieStreamKinds; ++kind) {
      if (state_.streamIndex[kind] < 0) continue;
      // The order matters: flushing second would throw away the marker. The new serial also
      // exposes frames decoded before the seek, which VideoRefresh then skips.
      state_.packets[kind].Flush();
      state_.packets[kind].PutFlush();
    }
    // A byte offset says nothing about time, so the clock is set to unknown.
    state_.externalClock.Set(byBytes ? NAN : static_cast<double>(target) / AV_TIME_BASE, 0);
  }
  state_.seek.Done();
  // The flush also removed any attached picture still queued, so it is asked for again. Clearing
  // atEnd_ lets the next end of input send drain packets anew.
  state_.queueAttachmentsRequest = true;
  atEnd_ = false;
  state_.ended = false;
  // A paused movie steps one frame so that its picture can follow the seek.
  if (state_.paused) MovieStepToNextFrame(state_);
}

void TReader::QueueAttachments() {
  state_.queueAttachmentsRequest = false;
  const AVStream* video = state_.stream[kMovieVideo];
  if (!video || !(video->disposition & AV_DISPOSITION_ATTACHED_PIC)) return;
  // Put takes the packet's data away, so it gets a clone and the stream keeps its picture for the
  // next request.
  AVPacket* copy = av_packet_clone(&video->attached_pic);
  if (!copy) return;
  state_.packets[kMovieVideo].Put(copy);
  av_packet_free(&copy);
  // No more packets follow the still picture; the drain packet makes the decoder give it out at
  // once.
  state_.packets[kMovieVideo].PutDrain(state_.streamIndex[kMovieVideo]);
}

bool TReader::HasEnoughPackets(int kind) const {
  // A stream that is absent or stopped must count as satisfied, or QueuesFull could not become
  // true through packet counts.
  if (state_.streamIndex[kind] < 0 || state_.packets[kind].IsAborted()) return true;
  const AVStream* stream = state_.stream[kind];
  if (kind == kMovieVideo && stream && (stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) return true;
  return state_.packets[kind].GetCount() > kEnoughPackets;
}

bool TReader::QueuesFull() const {
  int64_t bytes = 0;
  for (const TMoviePacketQueue& queue : state_.packets) bytes += queue.GetByteSize();
  // The byte limit holds even while one queue is starving: 16 MiB of video stops the reading
  // although no sound is queued.
  if (bytes > kMaxQueuedBytes) return true;
  return HasEnoughPackets(kMovieVideo) && HasEnoughPackets(kMovieAudio) && HasEnoughPackets(kMovieSubtitle);
}

/// At the end of the input: loop, or end the movie once every stream has drained.
void TReader::ReachEnd() {
  // Run comes back here on each round while the decoders drain, and the pause keeps it from
  // spinning.
  Sleep(2);
  if (!MovieStreamsDrained(state_) || state_.paused || state_.abortRequest) return;
  if (state_.loop) {
    SeekToStart();
    atEnd_ = false;
    return;
  }
  state_.ended = true;
  while (!state_.abortRequest && !state_.paused && !state_.loop && !state_.seek.IsPending()) Sleep(1);
  // The wait also ends for a pause, a seek or an abort, and those are left to Run; only looping
  // restarts the movie here.
  if (state_.loop && !state_.abortRequest) {
    SeekToStart();
    atEnd_ = false;
  }
}

void TReader::Queue(AVPacket* packet) {
  int index = packet->stream_index;
  // Demuxed packets of an attached picture match no branch, since QueueAttachments supplies that
  // picture.
  const AVStream* video = state_.stream[kMovieVideo];
  if (index == state_.streamIndex[kMovieAudio]) {
    state_.packets[kMovieAudio].Put(packet);
  } else if (index == state_.streamIndex[kMovieVideo] && !(video->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    state_.packets[kMovieVideo].Put(packet);
  } else if (index == state_.streamIndex[kMovieSubtitle]) {
    state_.packets[kMovieSubtitle].Put(packet);
  }
  // Put has already emptied a packet it was given, so this frees only the data of packets that no
  // queue took.
  av_packet_unref(packet);
}

void TReader::Run() {
  AVPacket* packet = av_packet_alloc();
  if (!packet) return;
  while (!state_.abortRequest) {
    FollowPause();
    // Seeking comes before the attachments because Seek requests them, and they are then queued in
    // the same round.
    if (state_.seek.IsPending()) Seek();
    if (state_.queueAttachmentsRequest) QueueAttachments();
    if (!state_.infiniteBuffer && QueuesFull()) {
      WaitForWakeUp(state_, 10);
      continue;
    }
    if (!state_.paused && state_.loop && !state_.seek.IsPending() && MovieStreamsDrained(state_)) {
      SeekToStart();
      continue;
    }
    int result = av_read_frame(format_, packet);
    if (result >= 0) {
      atEnd_ = false;
      state_.ended = false;
      Queue(packet);
      continue;
    }
    // Some demuxers report another error at the end, hence the second test. atEnd_ limits the
    // drain packets to one per stream for each end reached.
    if ((result == AVERROR_EOF || avio_feof(format_->pb)) && !atEnd_) {
      for (int kind = 0; kind < kMovieStreamKinds; ++kind)
        if (state_.streamIndex[kind] >= 0) state_.packets[kind].PutDrain(state_.streamIndex[kind]);
      atEnd_ = true;
    }
    // An error elsewhere in the file is not final: the loop waits up to 10 ms and tries again.
    if (atEnd_) ReachEnd();
    else WaitForWakeUp(state_, 10);
  }
  av_packet_free(&packet);
}

}  // namespace

bool MovieStreamOpen(TMovieState& state, const std::string& fileName) {
  state.fileName = fileName.substr(0, kMaxFileNameBytes);
  // The audio clock starts without a time, under a serial that no queue gives out.
  state.audioClock.Set(NAN, -1);
  state.readThread = SDL_CreateThread(MovieReadThread, "ffmpeg Read", &state);
  if (state.readThread) return true;
  if (gLogLevel >= kLogError) LogMessage(kLogError, L"SDL_CreateThread(): %s", FromUTF8(SDL_GetError()).c_str());
  MovieStreamClose(state);
  return false;
}

int MovieReadThread(void* arg) {
  TMovieState& state = *static_cast<TMovieState*>(arg);
  bool playable = PrepareStreams(state);
  if (playable) {
    // MovieRefresh leaves the streams alone until this is set, so it must follow PrepareStreams,
    // which fills in their indices.
    state.streamsChosen = true;
    TReader(state).Run();
  }
  // Inputs can exist for an unplayable movie too, as when no codec opened. The components go first
  // because clearing the inputs closes the format they read from.
  if (!state.inputs.empty()) {
    AVFormatContext* format = state.inputs.front()->Format();
    for (int kind : {kMovieAudio, kMovieVideo, kMovieSubtitle}) MovieCloseComponent(state, format, kind);
  }
  state.inputs.clear();
  if (!playable) {
    // The quit event is pushed before the flag is set, so an owner that sees the flag can already
    // take the event.
    MoviePushEvent(state, MovieQuitEvent);
    state.streamsChosen = true;
  }
  return 0;
}
