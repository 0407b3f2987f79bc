// One decoding thread of a movie stream: its codec, the packet queue it takes from, and the
// serial it has drained.
#pragma once

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVSubtitle;
struct SDL_Thread;
struct TMovieState;
class TMoviePacketQueue;

struct TMovieDecoder {
  AVCodecContext* codec = nullptr;
  TMoviePacketQueue* queue = nullptr;
  TMovieState* state = nullptr;
  AVPacket* packet = nullptr;
  bool packetPending = false;
  std::atomic<int> packetSerial{-1};
  /// The packet serial at which the decoder drained; 0 while decoding.
  std::atomic<int> finished{0};
  int64_t startPts = INT64_MIN;
  AVRational startPtsTimeBase{0, 1};
  int64_t nextPts = INT64_MIN;
  AVRational nextPtsTimeBase{0, 1};
  SDL_Thread* thread = nullptr;
};

using TMovieDecoderBody = int (*)(void* decoder);

/// Takes over the codec context; the queue stays the state's. False without memory.
bool MovieDecoderInit(TMovieDecoder& decoder, AVCodecContext* codec, TMoviePacketQueue& queue, TMovieState& state);
/// Starts the queue and the thread "ffmpeg Decoder"; false when the thread cannot start.
bool MovieDecoderStart(TMovieDecoder& decoder, TMovieDecoderBody body);
/// Aborts the queue, wakes the frame queue, joins the thread and empties the queue.
void MovieDecoderAbort(TMovieDecoder& decoder);
/// Frees the codec context and the packet.
void MovieDecoderDestroy(TMovieDecoder& decoder);

/// The next frame (or subtitle) of the current serial: 1 for one, 0 when the stream drained,
/// -1 when the queue was aborted.
int MovieDecodeFrame(TMovieDecoder& decoder, AVFrame* frame, AVSubtitle* subtitle);

/// The bodies of the three decoding threads.
int MovieVideoDecodeThread(void* decoder);
int MovieAudioDecodeThread(void* decoder);
int MovieSubtitleDecodeThread(void* decoder);
