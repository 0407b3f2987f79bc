// The preload queue: pending and done pictures, priorities, cancelling and orphans.
#include "assets/pictures/preloadqueue.h"

#include <algorithm>

#include "assets/pictures/pictureio.h"
#include "base/clock.h"
#include "base/profile_sections.h"

namespace {

// Passes pictures from a pending list through the loading threads to a done list, which the main
// thread collects and uploads. Threads sleep on jobSignal_, take work with TakeNext and return it
// with PushDone; a picture's preload state records its stage. pendingMutex_ and doneMutex_ guard
// one list each. A picture whose owner lets go while a thread is reading it becomes an orphan,
// kept alive until CollectDone or the destructor deletes it.
template <typename Queue, typename T>
bool EraseFirst(Queue& queue, const T& item) {
  auto it = std::find(queue.begin(), queue.end(), item);
  if (it == queue.end()) return false;
  queue.erase(it);
  return true;
}

}  // namespace

TPicturePreloadQueue::~TPicturePreloadQueue() {
  // All flags are set before the posts, so a thread woken from WaitForJob finds its flag and
  // leaves. One post per thread is enough to wake them all before the joins.
  for (auto& thread : threads_) thread->RequestStop();
  for (size_t i = 0; i < threads_.size(); ++i) jobSignal_.Post();
  for (auto& thread : threads_) thread->Wait();
  // Orphans still name their preloader and its block: they go while the threads' objects exist.
  orphans_.clear();
  threads_.clear();
  threadCount_ = 0;
}

void TPicturePreloadQueue::StartThreads(int count, uint64_t blockSize) {
  for (int index = count - 1; index >= 0; --index) {
    auto thread = std::make_unique<TPicturePreloader>(index, *this, blockSize);
    // A thread that does not start is dropped uncounted, so HasThreads stays false if none runs.
    if (!thread->Run()) continue;
    threads_.push_back(std::move(thread));
    ++threadCount_;
  }
}

void TPicturePreloadQueue::Enqueue(TPictureIO* picture) {
  picture->SetPreloadQueue(this);
  // A texture already cached under the same key spares the decoding; the picture never enters the
  // list.
  if (picture->AdoptCachedTexture()) return;
  TMutexLocker lock(&pendingMutex_);
  // Set under the lock and before the push, so it cannot overwrite the loading state that TakeNext
  // sets.
  picture->SetPreloadState(ePreloadQueued);
  pending_.push_back(picture);
  jobSignal_.Post();
}

void TPicturePreloadQueue::EnqueueBatch(const std::vector<TPictureIO*>& pictures) {
  for (TPictureIO* picture : pictures) {
    // The lowest number goes first, so a batch yields to pictures with a priority below 999.
    picture->SetPreloadPriority(999);
    Enqueue(picture);
  }
}

void TPicturePreloadQueue::Prioritise(TPictureIO* picture) {
  TMutexLocker lock(&pendingMutex_);
  // A picture that a thread has already taken, or that was never queued, is left as it is.
  if (!EraseFirst(pending_, picture)) return;
  picture->SetPreloadPriority(-2);
  pending_.push_front(picture);
  // The list has not grown, so this post can wake a thread for nothing; TakeNext then returns
  // null.
  jobSignal_.Post();
}

bool TPicturePreloadQueue::RemovePending(TPictureIO* picture) {
  TMutexLocker lock(&pendingMutex_);
  return EraseFirst(pending_, picture);
}

bool TPicturePreloadQueue::SetPendingPriority(TPictureIO* picture, int32_t priority) {
  TMutexLocker lock(&pendingMutex_);
  if (std::find(pending_.begin(), pending_.end(), picture) == pending_.end()) return false;
  picture->SetPreloadPriority(priority);
  return true;
}

TPictureIO* TPicturePreloadQueue::TakeNext() {
  if (stopped_) return nullptr;
  TMutexLocker lock(&pendingMutex_);
  if (pending_.empty()) return nullptr;
  auto chosen = pending_.begin();
  // A front picture with priority -1 is taken without a search. Otherwise the lowest number wins
  // and the earliest among equals: 5, 999, 2, 2 gives the third.
  if (pending_.front()->GetPreloadPriority() != -1) {
    int32_t lowest = 9999999;
    for (auto it = pending_.begin(); it != pending_.end(); ++it)
      if ((*it)->GetPreloadPriority() < lowest) lowest = (*it)->GetPreloadPriority(), chosen = it;
  }
  TPictureIO* picture = *chosen;
  pending_.erase(chosen);
  // Changed under the same lock as the removal, so DetachPictures sees the picture either queued
  // and listed or loading and unlisted.
  picture->SetPreloadState(ePreloadLoading);
  return picture;
}

void TPicturePreloadQueue::PushDone(TPictureIO* picture) {
  TMutexLocker lock(&doneMutex_);
  // The state changes just before the push, but under the lock. Cancel may see it at once, yet its
  // RemoveDone has to wait for the lock and so finds the picture in the list.
  picture->SetPreloadState(ePreloadLoaded);
  done_.push_back(picture);
}

bool TPicturePreloadQueue::RemoveDone(TPictureIO* picture) {
  TMutexLocker lock(&doneMutex_);
  return picture->GetPreloadState() == ePreloadLoaded && EraseFirst(done_, picture);
}

void TPicturePreloadQueue::Cancel(TPictureIO* picture) {
  if (!picture) return;
  int32_t state = picture->GetPreloadState();
  if (state == ePreloadQueued) {
    TMutexLocker lock(&pendingMutex_);
    // A thread may have taken it meanwhile: then it is in state 2 and handled below.
    if (EraseFirst(pending_, picture)) {
      picture->SetPreloadState(ePreloadFinished);
      return;
    }
  }
  if (picture->GetPreloadState() == ePreloadLoading) {
    // The abort lets a thread waiting for block space give up. The loop ends when the thread hands
    // the picture over or marks it finished.
    picture->AbortPreload();
    while (picture->GetPreloadState() == ePreloadLoading) SleepMs(5);
  }
  // An abandoned picture is already finished and was never in the done list, so only a loaded one
  // needs finishing here.
  if (RemoveDone(picture)) FinishPicture(picture);
}

void TPicturePreloadQueue::FinishPicture(TPictureIO* picture) {
  // Until the picture is off this list, its preloader cannot rewind the block.
  if (TPicturePreloader* preloader = picture->GetPreloader()) preloader->RemovePicture(picture);
  picture->SetPreloadState(ePreloadFinished);
}

void TPicturePreloadQueue::DetachPictures(std::vector<std::unique_ptr<TPictureIO>>& pictures) {
  {
    TMutexLocker lock(&pendingMutex_);
    // The range covers queued, loading and loaded; with none of these there is nothing to detach.
    bool busy = std::any_of(pictures.begin(), pictures.end(), [](const auto& p) {
      int32_t state = p->GetPreloadState();
      return state >= ePreloadQueued && state <= ePreloadLoaded;
    });
    if (!busy) return;
    for (auto& picture : pictures)
      if (picture->GetPreloadState() == ePreloadQueued && EraseFirst(pending_, picture.get()))
        picture->SetPreloadState(ePreloadFinished);
  }
  for (auto it = pictures.begin(); it != pictures.end();) {
    if ((*it)->GetPreloadState() == ePreloadLoading) {
      // Moving the unique_ptr leaves the picture at its address, so the thread's raw pointer stays
      // valid.
      orphans_.push_back(std::move(*it));
      it = pictures.erase(it);
    } else {
      ++it;
    }
  }
}

std::vector<TPictureIO*> TPicturePreloadQueue::CollectDone() {
  std::vector<TPictureIO*> collected;
  {
    TMutexLocker lock(&doneMutex_);
    collected.assign(done_.begin(), done_.end());
    done_.clear();
    // Under the lock, so that RemoveDone no longer takes a collected picture for one in the list.
    for (TPictureIO* picture : collected) picture->SetPreloadState(ePreloadCollected);
  }
  for (auto it = collected.begin(); it != collected.end();) {
    auto orphan = std::find_if(orphans_.begin(), orphans_.end(),
                               [&](const auto& owned) { return owned.get() == *it; });
    if (orphan == orphans_.end()) {
      ++it;
      continue;
    }
    // Must come before the deletion: the preloader's list still holds the raw pointer, and a stale
    // entry would keep its block from being rewound.
    FinishPicture(*it);
    orphans_.erase(orphan);  // deletes it
    it = collected.erase(it);
  }
  return collected;
}

int TPicturePreloadQueue::TakeDone() {
  std::vector<TPictureIO*> collected = CollectDone();
  for (TPictureIO* picture : collected) {
    TProfileSectionScope section(pcLoading, ("create " + std::string(picture->GetPath().CStr())).c_str(), -1);
    // Uploading without keeping the pixels releases the buffer and finishes the preload, which
    // takes the picture off its preloader's list.
    picture->Upload(false);
  }
  // Pictures whose upload failed are counted too.
  return int(collected.size());
}
