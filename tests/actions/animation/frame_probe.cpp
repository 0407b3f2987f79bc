/*
 * Reads priorities and preload states straight from an animation's frames, in frame order, and
 * builds queues whose threads are started but not resumed, so a test can inspect waiting frames
 * before calling Resume.
 */
#include "frame_probe.h"

#include "actions/animation/running_animations.h"
#include "assets/pictures/pictureio.h"
#include "assets/pictures/preloadqueue.h"

namespace animationtest {

std::vector<int32_t> FramePriorities(const TGAnimation& animation) {
  std::vector<int32_t> out;
  for (const auto& frame : animation.GetFrames()) out.push_back(frame->GetPreloadPriority());
  return out;
}

bool IsPreloadFinished(const TPictureIO& frame) { return frame.GetPreloadState() == ePreloadFinished; }

std::unique_ptr<TPicturePreloadQueue> MakePreloadQueue(int threads, uint64_t blockSize) {
  auto queue = std::make_unique<TPicturePreloadQueue>();
  queue->StartThreads(threads, blockSize);
  return queue;
}

}  // namespace animationtest
