// The frame queues.
#include "sound/movie/movieframequeue.h"

#include <chrono>

#include "sound/movie/moviepacketqueue.h"

// A fixed ring of slots carries decoded frames from a writer, who calls PeekWritable and then
// Push, to a reader, who calls a peek and then Next. The peeks return pointers into the ring and
// drop the lock, so the order of calls protects a slot: fill it before Push, and finish with it
// before Next. size_ also counts a kept shown frame, and shown_ moves the reading position past
// it.
TMovieFrameQueue::TMovieFrameQueue(TMoviePacketQueue& packets, int capacity, bool keepLast)
    : packets_(packets), slots_(static_cast<size_t>(capacity)), keepLast_(keepLast) {
  for (TMovieQueueFrame& slot : slots_) slot.frame = av_frame_alloc();
}

TMovieFrameQueue::~TMovieFrameQueue() {
  for (TMovieQueueFrame& slot : slots_) {
    Release(slot);
    av_frame_free(&slot.frame);
  }
}

void TMovieFrameQueue::Release(TMovieQueueFrame& slot) {
  // Unreferencing drops the samples but keeps the AVFrame itself, which the slot reuses until the
  // destructor.
  if (slot.frame) av_frame_unref(slot.frame);
  if (slot.hasSubtitle) avsubtitle_free(&slot.subtitle);
  slot.hasSubtitle = false;
}

TMovieQueueFrame* TMovieFrameQueue::PeekWritable() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Aborting the packet queue does not notify this condition, so without a Signal the abort is
  // noticed at the next one-second timeout.
  while (size_ >= static_cast<int>(slots_.size()) && !packets_.IsAborted())
    cond_.wait_for(lock, std::chrono::milliseconds(1000));
  if (packets_.IsAborted()) return nullptr;
  return &slots_[static_cast<size_t>(writeIndex_)];
}

void TMovieFrameQueue::Push() {
  std::lock_guard<std::mutex> lock(mutex_);
  writeIndex_ = (writeIndex_ + 1) % static_cast<int>(slots_.size());
  ++size_;
  cond_.notify_all();
}

TMovieQueueFrame* TMovieFrameQueue::Peek() {
  std::lock_guard<std::mutex> lock(mutex_);
  return &slots_[static_cast<size_t>((readIndex_ + shown_) % static_cast<int>(slots_.size()))];
}

TMovieQueueFrame* TMovieFrameQueue::PeekNext() {
  std::lock_guard<std::mutex> lock(mutex_);
  return &slots_[static_cast<size_t>((readIndex_ + shown_ + 1) % static_cast<int>(slots_.size()))];
}

TMovieQueueFrame* TMovieFrameQueue::PeekLast() {
  std::lock_guard<std::mutex> lock(mutex_);
  return &slots_[static_cast<size_t>(readIndex_)];
}

TMovieQueueFrame* TMovieFrameQueue::PeekReadable(int waitMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  // A single wait without a loop: another wake-up can end it early, giving null before waitMs has
  // passed.
  if (size_ - shown_ <= 0 && !packets_.IsAborted()) cond_.wait_for(lock, std::chrono::milliseconds(waitMs));
  if (packets_.IsAborted() || size_ - shown_ <= 0) return nullptr;
  return &slots_[static_cast<size_t>((readIndex_ + shown_) % static_cast<int>(slots_.size()))];
}

void TMovieFrameQueue::Next() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (size_ == 0) return;
  // With A and B queued, the first Next only marks A as shown: PeekLast gives A, Peek gives B and
  // Remaining is 1. The second releases A, and B becomes the kept frame.
  if (keepLast_ && !shown_) {
    shown_ = 1;
    return;
  }
  Release(slots_[static_cast<size_t>(readIndex_)]);
  readIndex_ = (readIndex_ + 1) % static_cast<int>(slots_.size());
  --size_;
  cond_.notify_all();
}

int TMovieFrameQueue::Remaining() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return size_ - shown_;
}

bool TMovieFrameQueue::IsLastShown() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return shown_ != 0;
}

void TMovieFrameQueue::Signal() {
  std::lock_guard<std::mutex> lock(mutex_);
  cond_.notify_all();
}

void TMovieFrameQueue::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (TMovieQueueFrame& slot : slots_) Release(slot);
  readIndex_ = writeIndex_ = size_ = shown_ = 0;
  cond_.notify_all();
}
