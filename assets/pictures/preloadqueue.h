// TPicturePreloadQueue: pictures read and decoded ahead of time on preloader threads, handed
// back to the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "assets/pictures/picturemem.h"
#include "base/semaphore.h"
#include "base/thread.h"

class TPictureIO;
class TPicturePreloadQueue;

/// One loading thread; decodes into its own block, rewound once the main thread has taken
/// every picture decoded into it.
class TPicturePreloader : public wxThread {
public:
  TPicturePreloader(int index, TPicturePreloadQueue& queue, uint64_t blockSize);
  ~TPicturePreloader() override;
  void RequestStop();
  void RemovePicture(TPictureIO* picture);
  int GetIndex() const { return index_; }

protected:
  ExitCode Entry() override;

private:
  bool ItemsEmpty();
  /// Waits until every picture in the block is taken; false when the picture is abandoned.
  bool WaitForBlockSpace(TPictureIO& picture);

  int index_;
  TPicturePreloadQueue& queue_;
  std::atomic<bool> stopRequested_{false};
  TMemoryBlock block_;
  TMutex itemsMutex_;
  std::vector<TPictureIO*> items_;
};

class TPicturePreloadQueue {
public:
  TPicturePreloadQueue() = default;
  /// Stops and joins the threads.
  ~TPicturePreloadQueue();
  TPicturePreloadQueue(const TPicturePreloadQueue&) = delete;
  TPicturePreloadQueue& operator=(const TPicturePreloadQueue&) = delete;

  /// Threads with indices count - 1 down to 0, each with a block of blockSize bytes.
  void StartThreads(int count, uint64_t blockSize);
  /// Any thread may ask.
  bool HasThreads() const { return threadCount_ > 0; }
  /// While stopped no thread takes a job; a new queue is stopped.
  void Stop() { stopped_ = true; }
  void Resume() { stopped_ = false; }

  void Enqueue(TPictureIO* picture);
  /// The same with priority 999 for each.
  void EnqueueBatch(const std::vector<TPictureIO*>& pictures);
  /// A pending picture goes to the front with priority -2.
  void Prioritise(TPictureIO* picture);
  bool RemovePending(TPictureIO* picture);
  /// Changes the priority of a picture that still waits, under the queue's lock.
  bool SetPendingPriority(TPictureIO* picture, int32_t priority);
  /// Takes the picture out of the pipeline at whatever stage it is; waits for a thread that
  /// is reading it.
  void Cancel(TPictureIO* picture);
  /// Takes the picture off its preloader's list and finishes it (state 5).
  void FinishPicture(TPictureIO* picture);
  /// Pictures that a thread is reading move from the owner's list to the queue, which deletes
  /// them when the thread hands them over.
  void DetachPictures(std::vector<std::unique_ptr<TPictureIO>>& pictures);
  /// The decoded pictures, in state 4; orphans among them are deleted here.
  std::vector<TPictureIO*> CollectDone();
  /// Collects and uploads every decoded picture; the count collected.
  int TakeDone();

  // The preloader threads' side.
  TPictureIO* TakeNext();
  void PushDone(TPictureIO* picture);
  void WaitForJob() { jobSignal_.Wait(); }

private:
  bool RemoveDone(TPictureIO* picture);

  std::deque<TPictureIO*> pending_;
  std::deque<TPictureIO*> done_;
  std::deque<std::unique_ptr<TPictureIO>> orphans_;  // main thread only
  TMutex pendingMutex_;
  TMutex doneMutex_;
  std::vector<std::unique_ptr<TPicturePreloader>> threads_;
  TSemaphore jobSignal_;
  std::atomic<bool> stopped_{true};
  std::atomic<int> threadCount_{0};
};
