// The frame queues between a movie's decoding threads and its owner's and audio threads: a
// ring of decoded pictures, samples or subtitles.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

class TMoviePacketQueue;

/// One decoded frame and what the player keeps of it.
struct TMovieQueueFrame {
  AVFrame* frame = nullptr;  ///< samples of an audio frame
  AVSubtitle subtitle{};
  bool hasSubtitle = false;
  int serial = 0;
  double pts = 0;  ///< seconds; NaN when unknown
  double duration = 0;
  int64_t position = -1;
  /// A picture: planar YUV 4:2:0 planes one after the other, or packed 24-bit RGB.
  std::vector<uint8_t> picture;
  bool yuv = false;
  int width = 0;
  int height = 0;
  AVRational sampleAspectRatio{0, 1};
};

class TMovieFrameQueue {
public:
  /// keepLast: the last shown frame stays for redrawing until the next one is shown.
  TMovieFrameQueue(TMoviePacketQueue& packets, int capacity, bool keepLast);
  ~TMovieFrameQueue();
  TMovieFrameQueue(const TMovieFrameQueue&) = delete;
  TMovieFrameQueue& operator=(const TMovieFrameQueue&) = delete;

  /// The slot to fill next, once there is room; null when the packet queue is aborted.
  TMovieQueueFrame* PeekWritable();
  void Push();
  /// The next frame to show, the one after it, and the last shown (or the first) one.
  TMovieQueueFrame* Peek();
  TMovieQueueFrame* PeekNext();
  TMovieQueueFrame* PeekLast();
  /// Waits for a frame to show in steps of waitMs; null when aborted or timed out.
  TMovieQueueFrame* PeekReadable(int waitMs);
  void Next();
  /// Frames not yet shown.
  int Remaining() const;
  bool IsLastShown() const;
  /// Wakes the waiting decoder, as when its queue is aborted.
  void Signal();
  std::mutex& Mutex() { return mutex_; }
  /// Drops every frame (the queues are emptied when the movie closes).
  void Clear();

private:
  static void Release(TMovieQueueFrame& slot);

  TMoviePacketQueue& packets_;
  std::vector<TMovieQueueFrame> slots_;
  int readIndex_ = 0;
  int writeIndex_ = 0;
  int size_ = 0;
  const bool keepLast_;
  int shown_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable cond_;
};
