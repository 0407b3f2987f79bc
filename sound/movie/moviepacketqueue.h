// The packet queues between a movie's read thread and its decoding threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

struct AVPacket;

/// The one flush packet: its data points at itself, so no demuxed packet can look like it.
/// Putting it into a queue starts a new serial there.
const AVPacket* MovieFlushPacket();
bool IsMovieFlushPacket(const AVPacket* packet);
/// An empty packet (no data): it tells a decoder to drain.
bool IsMovieDrainPacket(const AVPacket* packet);

class TMoviePacketQueue {
public:
  TMoviePacketQueue() = default;
  ~TMoviePacketQueue();
  TMoviePacketQueue(const TMoviePacketQueue&) = delete;
  TMoviePacketQueue& operator=(const TMoviePacketQueue&) = delete;

  /// Takes over the packet's data (the packet is left empty); the flush packet is only marked.
  /// False when the queue is aborted or the packet could not be kept.
  bool Put(AVPacket* packet);
  bool PutFlush();
  /// An empty packet of the stream, for a decoder to drain at the end of the input.
  bool PutDrain(int streamIndex);
  /// Blocks until a packet comes (1, with the serial it was put under) or the queue is
  /// aborted (-1). The flush packet comes out as a packet whose data is the flush marker.
  int Get(AVPacket* out, int* serial);
  void Flush();
  /// Wakes every waiting Get; later Puts are dropped.
  void Abort();
  /// Clears the abort flag and puts the flush packet.
  void Start();

  int GetCount() const;
  /// Data bytes plus one entry's bookkeeping per packet.
  int64_t GetByteSize() const;
  bool IsAborted() const;
  /// Changes under the queue's lock; readable from any thread.
  const std::atomic<int>& Serial() const { return serial_; }
  /// Demuxed packets this queue accepted since it was made (not the flush or drain ones).
  int64_t GetReceivedPackets() const;

private:
  struct Entry {
    AVPacket* packet;  // null for the flush packet
    int serial;
  };
  bool PutLocked(AVPacket* owned);

  mutable std::mutex mutex_;
  std::condition_variable cond_;
  std::deque<Entry> entries_;
  int64_t bytes_ = 0;
  bool abort_ = true;
  std::atomic<int> serial_{0};
  int64_t received_ = 0;
};
