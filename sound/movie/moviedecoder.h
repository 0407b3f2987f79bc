// One decoding thread of a movie stream: its codec, the packet queue it takes from, and the
// serial it has drained.
#pragma once

#include <atomic>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecContext;
struct SDL_Thread;
struct TMovieState;
class TMoviePacketQueue;

struct TMovieDecoder {
  AVCodecContext* codec = nullptr;
  TMoviePacketQueue* queue = nullptr;
  TMovieState* state = nullptr;
  std::atomic<int> packetSerial{-1};
  /// The packet serial at which the decoder drained; 0 while decoding.
  std::atomic<int> finished{0};
  int64_t startPts = INT64_MIN;
  AVRational startPtsTimeBase{0, 1};
  SDL_Thread* thread = nullptr;
};

using TMovieDecoderBody = int (*)(void* decoder);

/// Takes over the codec context; the queue stays the state's.
void MovieDecoderInit(TMovieDecoder& decoder, AVCodecContext* codec, TMoviePacketQueue& queue, TMovieState& state);
/// Starts the queue and the thread "ffmpeg Decoder"; false when the thread cannot start.
bool MovieDecoderStart(TMovieDecoder& decoder, TMovieDecoderBody body);
/// Aborts the queue, joins the thread and empties the queue.
void MovieDecoderAbort(TMovieDecoder& decoder);
/// Frees the codec context.
void MovieDecoderDestroy(TMovieDecoder& decoder);

/// The body every stream runs until its frames are decoded: takes the packets in order and
/// marks the serial drained at a drain packet, so that the read thread sees the movie play out.
int MovieDrainPacketsThread(void* decoder);
