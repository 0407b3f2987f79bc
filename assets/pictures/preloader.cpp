// A preloader thread: reads headers, waits for block space, decodes and hands pictures over.
#include <algorithm>

#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"
#include "base/clock.h"

// Runs a loading thread that takes pictures from the queue, decodes them with its own memory block
// and hands them over as done. items_ lists the pictures handed over but not yet finished; the
// queue's FinishPicture shortens it through RemovePicture. Only when the list is empty may
// WaitForBlockSpace rewind the block, since listed pictures may still have pixels there.
TPicturePreloader::TPicturePreloader(int index, TPicturePreloadQueue& queue, uint64_t blockSize)
    : index_(index), queue_(queue) {
  block_.data.reset(new uint8_t[blockSize]);
  block_.capacity = blockSize;
}

TPicturePreloader::~TPicturePreloader() = default;

void TPicturePreloader::RequestStop() {
  stopRequested_ = true;
  TMutexLocker lock(&itemsMutex_);
  items_.clear();
}

void TPicturePreloader::RemovePicture(TPictureIO* picture) {
  TMutexLocker lock(&itemsMutex_);
  auto it = std::find(items_.begin(), items_.end(), picture);
  if (it != items_.end()) items_.erase(it);
}

bool TPicturePreloader::ItemsEmpty() {
  TMutexLocker lock(&itemsMutex_);
  return items_.empty();
}

bool TPicturePreloader::WaitForBlockSpace(TPictureIO& picture) {
  while (!ItemsEmpty()) {
    if (picture.IsPreloadAborted() || stopRequested_) return false;
    SleepMs(2);
  }
  block_.used = 0;
  return true;
}

wxThread::ExitCode TPicturePreloader::Entry() {
  while (!stopRequested_) {
    queue_.WaitForJob();
    // The queue's destructor posts the signal just to wake threads, so the flag is tested again.
    if (stopRequested_) break;
    TPictureIO* picture = queue_.TakeNext();
    if (!picture) {
      SleepMs(2);
      continue;
    }
    picture->SetReadBuffer(&block_);
    picture->SetPreloader(this);
    int32_t width = 0, height = 0;
    if (picture->PreloadHeader(&width, &height)) {
      // Counts 4 bytes per texel even for 3-byte pictures: 1024 x 1024 reserves 4 MiB.
      uint64_t need = uint64_t(width) * uint64_t(height) * 4;
      if (block_.capacity - block_.used < need && !WaitForBlockSpace(*picture)) {
        picture->CloseFile();
        picture->SetPreloadState(ePreloadFinished);
        continue;
      }
      picture->PreloadDecode(index_);
      // Capped so that the unsigned subtraction for the free space cannot wrap.
      block_.used = std::min(block_.capacity, block_.used + need);
    }
    // A picture whose header failed is handed over too, so that the main thread finishes it. It is
    // listed before PushDone, because from then on it may be collected and removed.
    TMutexLocker lock(&itemsMutex_);
    items_.push_back(picture);
    queue_.PushDone(picture);
  }
  return nullptr;
}
